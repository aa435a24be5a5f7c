/*
 * Drives the headless desktop without a display: windows are stacked and activated, input is
 * queued and then delivered, and time is virtual. RecordingWindow listeners turn notices into
 * lines that are compared in order. Clicks and keys wait in a queue until deliverInput or a
 * running loop hands them out. Timers fire when advance or a loop moves the clock, and a loop ends
 * as Done when its condition holds or as Starved when nothing more can happen.
 */
#include "platform/clock.h"
#include "rtl/cp1251.h"
#include "winsys/headless/recording_window.h"
#include "winsys/posix/headless_desktop.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::winsys;
using namespace kv::literals;
using kv::winsys::testing::RecordingWindow;
using Seen = std::vector<std::string>;
using std::chrono::milliseconds;

class HeadlessScreen : public ::testing::Test {
protected:
    // The listener is held by reference and has to outlive the window. Showing also activates, so
    // each call leaves notices that a test may need to Take before its own step.
    std::unique_ptr<Window> Open(RecordingWindow& events, Rect bounds, Window* owner = nullptr) {
        auto created = Screen.createWindow({"caption", Border::Dialog, bounds, owner}, events);
        created->show();
        return created;
    }

    HeadlessDesktop Screen;
    // Windows are locals of the test bodies, so they close before these listeners and the desktop
    // go.
    RecordingWindow A{"a"}, B{"b"}, C{"c"};
};

TEST_F(HeadlessScreen, ShowingActivatesAndRaisesBringToTopOnlyRaises) {
    auto wa = Open(A, {0, 0, 100, 100});
    auto wb = Open(B, {50, 50, 150, 150});
    auto wc = Open(C, {80, 80, 200, 200});
    EXPECT_EQ(Screen.zOrder(), (std::vector<Window*>{wc.get(), wb.get(), wa.get()}));
    EXPECT_EQ(Screen.activeWindow(), wc.get());
    EXPECT_EQ(Screen.focusWindow(), wc.get());
    // The notices mirror each other: activation comes before focus on the way in, and focus goes
    // before activation on the way out.
    EXPECT_EQ(A.Take(), (Seen{"a: activated", "a: focus", "a: no focus", "a: deactivated"}));
    B.Take();
    C.Take();

    // Raising changes only the stacking: c stays active and a hears nothing.
    wa->bringToTop();
    EXPECT_EQ(Screen.zOrder(), (std::vector<Window*>{wa.get(), wc.get(), wb.get()}));
    EXPECT_EQ(Screen.activeWindow(), wc.get());
    EXPECT_TRUE(A.Take().empty());

    // Shown without activation: on top, but the active window stays.
    wb->hide();
    wb->show(false);
    EXPECT_EQ(Screen.zOrder().front(), wb.get());
    EXPECT_TRUE(wc->active());
    EXPECT_FALSE(wb->active());
}

TEST_F(HeadlessScreen, LeavingActivationGoesToTheOwnerElseTheTopmostEnabledWindow) {
    auto wa = Open(A, {0, 0, 100, 100});
    auto wb = Open(B, {0, 0, 100, 100});
    auto dialog = Open(C, {0, 0, 50, 50}, wa.get());
    dialog->hide();
    EXPECT_EQ(Screen.activeWindow(), wa.get()) << "the owner, though b is above it";

    // The dialog is hidden already, so b is the only visible window left to take over.
    wa->hide();
    EXPECT_EQ(Screen.activeWindow(), wb.get());

    wb->setEnabled(false);
    wb->activate();
    EXPECT_TRUE(wb->active()) << "still active: disabling takes only the input";
    wb.reset();
    EXPECT_EQ(Screen.activeWindow(), nullptr) << "no visible Window was left to activate";
    // Disabled before it is shown, so that showing, which would otherwise activate it, has to pass
    // it over.
    wa->setEnabled(false);
    wa->show();
    EXPECT_EQ(Screen.activeWindow(), nullptr) << "a disabled Window cannot be activated";
}

TEST_F(HeadlessScreen, TheOwnerWindowIsReplacedAndRestored) {
    // Each call answers the owner it replaces, 0 when there was none, so a caller can put the
    // former one back.
    EXPECT_EQ(Screen.setOwner(0x1234), 0u);
    EXPECT_EQ(Screen.setOwner(0x5678), 0x1234u);
    EXPECT_EQ(Screen.owner(), 0x5678u);
    EXPECT_EQ(Screen.setOwner(0x1234), 0x5678u);
}

TEST_F(HeadlessScreen, AClickRaisesTheWindowItActivates) {
    auto wa = Open(A, {0, 0, 200, 200});
    auto wb = Open(B, {100, 100, 300, 300});
    A.Take();
    B.Take();
    // Screen point 50,50 reaches the window as 47,28: 3 is taken off across for the frame, and 3 +
    // 19 off down for frame and caption.
    Screen.click({50, 50});
    Screen.deliverInput();
    EXPECT_EQ(A.Take(), (Seen{"a: activated", "a: focus", "a: press 47,28", "a: release 47,28"}))
        << "client areas start inside the 3-pixel frame and the 19-pixel caption";
    EXPECT_EQ(B.Take(), (Seen{"b: no focus", "b: deactivated"}));
    EXPECT_EQ(Screen.zOrder().front(), wa.get());
    // The point lies in both windows, so the answer shows that hit testing follows the new
    // stacking.
    EXPECT_EQ(Screen.windowAt({150, 150}), wa.get());
}

TEST(HeadlessTimers, FireInTheOrderTheyFallDueOnTheVirtualClock) {
    // Given to the desktop below, which moves it together with its own virtual time.
    kv::platform::ScopedClockOverride clock(45000.0);
    HeadlessDesktop screen(&clock);
    Seen fired;
    const auto note = [&](const char* name) {
        fired.push_back(std::string(name) + "@" + std::to_string(screen.elapsed().count()));
    };
    screen.startTimer(milliseconds(300), [&] { note("fast"); });
    TimerId slow = 0;
    // The variable is declared first because the callback captures it by reference and reads the
    // number only when it fires.
    slow = screen.startTimer(milliseconds(500), [&] {
        note("slow");
        screen.stopTimer(slow); // a timer may stop itself
    });
    screen.advance(milliseconds(1000));
    // The 300 ms timer is due at 300, 600 and 900. The other is due at 500 and, having stopped
    // itself, is absent at 1000.
    EXPECT_EQ(fired, (Seen{"fast@300", "slow@500", "fast@600", "fast@900"}));
    EXPECT_EQ(screen.elapsed(), milliseconds(1000));
    // The clock counts in days, so the difference is multiplied by the 86,400,000 milliseconds of
    // a day; the tolerance covers rounding in the double.
    EXPECT_NEAR((clock.time() - 45000.0) * 86'400'000.0, 1000.0, 1e-3) << "the module's clock moved along";
    screen.stopTimer(12345); // unknown: nothing happens
}

TEST(HeadlessLoops, EndOnTheWindowsSayByInputOrTimerAndFailCleanlyWhenStarved) {
    HeadlessDesktop screen;
    struct ClosingWindow : WindowEvents {
        bool Done = false;
        // Set anew by every key, so a later key would clear it. The loop has to test its condition
        // after each event.
        void onKeyDown(const KeyEvent& key) override { Done = key.key == keys::kEscape; }
    } events;
    auto dialog = screen.createWindow({"dialog", Border::Dialog, {0, 0, 100, 100}, nullptr}, events);
    dialog->show();

    screen.type("abc");
    screen.pressKey(keys::kEscape);
    screen.type("left for the caller");
    EXPECT_EQ(screen.runLoop([&] { return events.Done; }), LoopEnd::Done);
    // Escape's character and key-up, and the text typed after it.
    EXPECT_EQ(screen.pendingInput(), 2u + 19u) << "the loop stops as soon as its Window is done";

    // A countdown: three ticks of a second end the loop.
    int countdown = 3;
    const TimerId tick = screen.startTimer(milliseconds(1000), [&] { --countdown; });
    // Empties the queue of what the first loop left, so the next one runs on the timer alone.
    screen.deliverInput();
    EXPECT_EQ(screen.runLoop([&] { return countdown == 0; }), LoopEnd::Done);
    EXPECT_EQ(screen.elapsed(), milliseconds(3000));
    screen.stopTimer(tick);

    // No timer and no input remain, so the condition can never come true and the loop gives up
    // instead of hanging.
    EXPECT_EQ(screen.runLoop([] { return false; }), LoopEnd::Starved);
}

TEST(HeadlessLoops, NestInsideATickAndStarveUnderAPerpetualTimer) {
    HeadlessDesktop screen;
    // Bounds a loop that only timers keep going. The caret timer below would otherwise feed the
    // last loop without end.
    screen.setIdleLimit(milliseconds(60'000));
    Seen order;
    bool innerDone = false;
    bool outerDone = false;
    screen.startTimer(milliseconds(100), [&] {}); // a caret that blinks for ever
    const TimerId opener = screen.startTimer(milliseconds(1000), [&] {
        order.push_back("open inner");
        const TimerId closer = screen.startTimer(milliseconds(500), [&] { innerDone = true; });
        EXPECT_EQ(screen.runLoop([&] { return innerDone; }), LoopEnd::Done);
        screen.stopTimer(closer);
        order.push_back("inner done at " + std::to_string(screen.elapsed().count()));
        outerDone = true;
    });
    EXPECT_EQ(screen.runLoop([&] { return outerDone; }), LoopEnd::Done);
    // Left running, the opener would start another inner loop at each further second.
    screen.stopTimer(opener);
    // The opener fires at 1000 and the closer 500 later, so the inner loop ends at 1500.
    EXPECT_EQ(order, (Seen{"open inner", "inner done at 1500"}));

    EXPECT_EQ(screen.runLoop([] { return false; }), LoopEnd::Starved);
    EXPECT_LE(screen.elapsed(), milliseconds(1500 + 60'000));
}

// A loop with no input left asks its source for the program's next step,
// before any timer; what a step queues is delivered by the loop one event at
// a time, so a key that ends the window leaves the rest for the caller. A
// source with nothing more ends the loop as starved, timers unfired.
TEST(HeadlessLoops, AskTheirInputSourceWhenIdleAndStarveWhenItHasNoMore) {
    HeadlessDesktop screen;
    struct ClosingWindow : WindowEvents {
        int Keys = 0;
        bool Done = false;
        void onKeyDown(const KeyEvent& key) override {
            ++Keys;
            Done = key.key == keys::kEscape;
        }
    } events;
    auto dialog = screen.createWindow({"dialog", Border::Dialog, {0, 0, 100, 100}, nullptr}, events);
    dialog->show();
    bool ticked = false;
    const TimerId timer = screen.startTimer(milliseconds(10), [&] { ticked = true; });

    Seen steps;
    screen.setInputSource([&] {
        EXPECT_TRUE(screen.askingForInput());
        EXPECT_EQ(screen.pendingInput(), 0u) << "asked only once the queue is empty";
        // The number is the count of keys already delivered: 0 at the first asking, 1 once the Tab
        // has gone through.
        steps.push_back("step " + std::to_string(events.Keys));
        if (steps.size() == 1) screen.pressKey(keys::kTab);
        if (steps.size() == 2) {
            screen.pressKey(keys::kEscape);
            screen.pressKey(keys::kTab);
        }
        // True means that the program may have more steps, so the loop goes on.
        return true;
    });
    EXPECT_EQ(screen.runLoop([&] { return events.Done; }), LoopEnd::Done);
    EXPECT_EQ(steps, (Seen{"step 0", "step 1"}));
    EXPECT_FALSE(screen.askingForInput());
    EXPECT_GT(screen.pendingInput(), 0u) << "the Tab after Esc is the caller's";
    screen.deliverInput();

    screen.setInputSource([] { return false; });
    EXPECT_EQ(screen.runLoop([] { return false; }), LoopEnd::Starved);
    EXPECT_FALSE(ticked) << "the program's steps move the clock, not the loop";
    screen.stopTimer(timer);
}

} // namespace
