// A window's notice or a timer's tick that fails is stopped at the desktop's
// dispatch and reported; the window goes on getting what follows. On either
// system: on Windows the failures cross the window and timer procedures.
#include "winsys/desktop.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace kv::winsys;
using std::chrono::milliseconds;

// Fails the first time it is told of a key, a press or a paint.
class FailingOnce : public WindowEvents {
public:
    int KeysDown = 0;
    int KeysUp = 0;
    int Presses = 0;
    int Releases = 0;
    int Paints = 0;

    void onKeyDown(const KeyEvent&) override {
        if (++KeysDown == 1) throw std::runtime_error("key");
    }
    void onKeyUp(const KeyEvent&) override { ++KeysUp; }
    void onMouseDown(const MouseEvent&) override {
        if (++Presses == 1) throw std::runtime_error("press");
    }
    void onMouseUp(const MouseEvent&) override { ++Releases; }
    void onPaint(Canvas&) override {
        if (++Paints == 1) throw std::runtime_error("paint");
    }
};

TEST(EventFailures, StopAtTheDispatchAreReportedAndTheWindowGoesOn) {
    const std::unique_ptr<Desktop> screen = makeDesktop();
    std::vector<std::string> reports;
    screen->setFailureReport([&reports](std::string_view what) { reports.emplace_back(what); });
    FailingOnce events;
    const std::unique_ptr<Window> w =
        screen->createWindow({"failing", Border::Dialog, {100, 100, 300, 250}, nullptr}, events);
    if (w->bounds().empty()) GTEST_SKIP() << "no display to make windows on";
    w->show();
    w->update();
    ScriptedInput& input = screen->scriptedInput();

    input.pressKey('A');
    input.pressKey('B');
    input.click(w->clientToScreen({50, 50}));
    input.click(w->clientToScreen({50, 50}));
    ASSERT_NO_THROW(input.deliverInput());
    EXPECT_EQ(events.KeysDown, 2);
    EXPECT_EQ(events.KeysUp, 2);
    EXPECT_EQ(events.Presses, 2);
    EXPECT_EQ(events.Releases, 2);

    w->invalidate();
    ASSERT_NO_THROW(w->update());
    EXPECT_GE(events.Paints, 2) << "painted again after a paint failed";

    int ticks = 0;
    const TimerId timer = screen->startTimer(milliseconds(5), [&ticks] {
        ++ticks;
        throw std::logic_error("tick");
    });
    LoopEnd end = LoopEnd::Starved;
    ASSERT_NO_THROW(end = screen->runLoop([&ticks] { return ticks == 2; }));
    screen->stopTimer(timer);
    EXPECT_EQ(end, LoopEnd::Done);

    EXPECT_EQ(reports, (std::vector<std::string>{"paint", "key", "press", "tick", "tick"}));

    // With nothing to report to, a failure is dropped all the same.
    screen->setFailureReport(nullptr);
    events.KeysDown = 0;
    input.pressKey('C');
    ASSERT_NO_THROW(input.deliverInput());
    EXPECT_EQ(events.KeysDown, 1);
}

} // namespace
