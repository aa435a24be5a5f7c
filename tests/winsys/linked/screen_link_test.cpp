// This program offers to look at the screen, as the office simulator does:
// every desktop it makes is handed to it through the link.
#include "platform/clock.h"
#include "platform/platform.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"
#include "winsys/desktop.h"
#include "winsys/screen_link.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>

namespace {
// Borrowed from the desktop that attached last, and null once that desktop has gone.
const KvScreenLink* Attached = nullptr;
int Attachments = 0;
} // namespace

// C linkage and default visibility keep the name plain and exported, so the lookup in the running
// program can find it. It is also called with null when the desktop ends.
extern "C" __attribute__((visibility("default"))) void KvAttachScreen(const KvScreenLink* link) {
    Attached = link;
    ++Attachments;
}

namespace kv::winsys {
namespace {

using namespace kv::literals;

struct Recorder : WindowEvents {
    std::string Typed;
    int Clicks = 0;
    void onChar(char c) override { Typed += c; }
    void onMouseDown(const MouseEvent&) override { ++Clicks; }
};

TEST(HostProgramSymbol, FindsOnlyTheProgramsOwnExports) {
    EXPECT_EQ(platform::hostProgramSymbol(kAttachScreenSymbol), reinterpret_cast<void*>(&KvAttachScreen));
    EXPECT_EQ(platform::hostProgramSymbol("malloc"), nullptr); // a library's, not the program's
    EXPECT_EQ(platform::hostProgramSymbol("NoSuchEntryPointAnywhere"), nullptr);
}

TEST(ScreenLink, HandsTheProgramTheScreenForAsLongAsItLives) {
    // The counter runs on across tests and counts the detaching calls too, so only the difference
    // is compared.
    const int before = Attachments;
    {
        auto desktop = makeDesktop();
        ASSERT_NE(Attached, nullptr);
        EXPECT_EQ(Attached->size, sizeof(KvScreenLink));
        EXPECT_EQ(Attachments, before + 1);
    }
    EXPECT_EQ(Attached, nullptr);
}

TEST(ScreenLink, TypesClicksAndDescribesWindows) {
    auto desktop = makeDesktop();
    // Declared before the window and therefore destroyed after it, as the window reports to it.
    Recorder events;
    auto window =
        desktop->createWindow({std::string("Окно"_w), Border::Dialog, {100, 100, 300, 200}, nullptr}, events);
    window->show();
    const KvScreenLink& link = *Attached;

    link.type(link.screen, "ab", 2);
    link.mouse(link.screen, 0, 150, 150, 0);
    // Kind 0 does not press and kind 1 does, so exactly one click is expected.
    link.mouse(link.screen, 1, 150, 150, 0);
    link.mouse(link.screen, 7, 150, 150, 0); // unknown kind: nothing
    link.deliver(link.screen);
    EXPECT_EQ(events.Typed, "ab");
    EXPECT_EQ(events.Clicks, 1);

    ASSERT_EQ(link.windowCount(link.screen), 1);
    // Room for two single-byte characters and the closing zero, so a four-letter caption has to be
    // cut.
    char caption[3];
    std::int32_t bounds[4] = {};
    ASSERT_EQ(link.windowInfo(link.screen, 0, caption, sizeof caption, bounds), 1);
    EXPECT_EQ(std::string(caption), "Ок"_w); // cut to fit with its zero
    EXPECT_EQ(bounds[0], 100);
    // The last number is the bottom edge, 200, not the height, which would be 100.
    EXPECT_EQ(bounds[3], 200);
    // The only window has index 0; an index past the end or below zero answers 0.
    EXPECT_EQ(link.windowInfo(link.screen, 1, caption, sizeof caption, bounds), 0);
    EXPECT_EQ(link.windowInfo(link.screen, -1, caption, sizeof caption, bounds), 0);
}

TEST(ScreenLink, MovesTheModulesClockAndItsTimers) {
    auto desktop = makeDesktop();
    const KvScreenLink& link = *Attached;
    const double noon = encodeDate(2026, 12, 14) + encodeTime(12, 0, 0, 0);
    link.setTime(link.screen, noon);
    EXPECT_DOUBLE_EQ(platform::now(), noon);

    int ticks = 0;
    desktop->startTimer(std::chrono::seconds(1), [&] { ++ticks; });
    // 3500 milliseconds hold three whole seconds, so the timer fires at 1000, 2000 and 3000, while
    // the clock moves the full 3.5 seconds.
    link.advance(link.screen, 3500);
    EXPECT_EQ(ticks, 3);
    EXPECT_NEAR(platform::now(), noon + 3.5 / 86400, 1e-9);
}

TEST(ScreenLink, SavesThePicture) {
    auto desktop = makeDesktop();
    const KvScreenLink& link = *Attached;
    const std::string path = ::testing::TempDir() + "screen_link.png";
    EXPECT_EQ(link.savePicture(link.screen, path.c_str()), 1);
    // A path that cannot be written, or a null one, is answered with 0.
    EXPECT_EQ(link.savePicture(link.screen, "/nonexistent-folder/x.png"), 0);
    EXPECT_EQ(link.savePicture(link.screen, nullptr), 0);
    std::remove(path.c_str());
}

} // namespace
} // namespace kv::winsys
