#include "platform/clock.h"
#include "rtl/cp1251.h"
#include "winsys/headless/recording_window.h"
#include "winsys/posix/headless_desktop.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::winsys;
using namespace kv::literals;
using kv::winsys::testing::recording_window;
using Seen = std::vector<std::string>;
using std::chrono::milliseconds;

class HeadlessDesktop : public ::testing::Test {
protected:
    std::unique_ptr<window> Open(recording_window& events, rect bounds, window* owner = nullptr) {
        auto created = screen.create_window({"caption", border::dialog, bounds, owner}, events);
        created->show();
        return created;
    }

    headless_desktop screen;
    recording_window a{"a"}, b{"b"}, c{"c"};
};

TEST_F(HeadlessDesktop, ShowingActivatesAndRaisesBringToTopOnlyRaises) {
    auto wa = Open(a, {0, 0, 100, 100});
    auto wb = Open(b, {50, 50, 150, 150});
    auto wc = Open(c, {80, 80, 200, 200});
    EXPECT_EQ(screen.z_order(), (std::vector<window*>{wc.get(), wb.get(), wa.get()}));
    EXPECT_EQ(screen.active_window(), wc.get());
    EXPECT_EQ(screen.focus_window(), wc.get());
    EXPECT_EQ(a.take(), (Seen{"a: activated", "a: focus", "a: no focus", "a: deactivated"}));
    b.take();
    c.take();

    wa->bring_to_top();
    EXPECT_EQ(screen.z_order(), (std::vector<window*>{wa.get(), wc.get(), wb.get()}));
    EXPECT_EQ(screen.active_window(), wc.get());
    EXPECT_TRUE(a.take().empty());

    // Shown without activation: on top, but the active window stays.
    wb->hide();
    wb->show(false);
    EXPECT_EQ(screen.z_order().front(), wb.get());
    EXPECT_TRUE(wc->active());
    EXPECT_FALSE(wb->active());
}

TEST_F(HeadlessDesktop, LeavingActivationGoesToTheOwnerElseTheTopmostEnabledWindow) {
    auto wa = Open(a, {0, 0, 100, 100});
    auto wb = Open(b, {0, 0, 100, 100});
    auto dialog = Open(c, {0, 0, 50, 50}, wa.get());
    dialog->hide();
    EXPECT_EQ(screen.active_window(), wa.get()) << "the owner, though b is above it";

    wa->hide();
    EXPECT_EQ(screen.active_window(), wb.get());

    wb->set_enabled(false);
    wb->activate();
    EXPECT_TRUE(wb->active()) << "still active: disabling takes only the input";
    wb.reset();
    EXPECT_EQ(screen.active_window(), nullptr) << "no visible window was left to activate";
    wa->set_enabled(false);
    wa->show();
    EXPECT_EQ(screen.active_window(), nullptr) << "a disabled window cannot be activated";
}

TEST_F(HeadlessDesktop, TheOwnerWindowIsReplacedAndRestored) {
    EXPECT_EQ(screen.set_owner(0x1234), 0u);
    EXPECT_EQ(screen.set_owner(0x5678), 0x1234u);
    EXPECT_EQ(screen.owner(), 0x5678u);
    EXPECT_EQ(screen.set_owner(0x1234), 0x5678u);
}

TEST_F(HeadlessDesktop, KeysAndCharactersGoToTheFocusWindowWithTheirShiftState) {
    auto wa = Open(a, {0, 0, 100, 100});
    auto wb = Open(b, {0, 0, 100, 100});
    a.take();
    b.take();
    screen.press_key(keys::insert);
    screen.press_key(keys::page_up, shift::ctrl);
    screen.press_key(keys::enter, shift::shift);
    screen.press_key('A', shift::ctrl);
    screen.type("Ок1"_w);
    screen.type_alt("д"_w[0]);
    screen.press_key(keys::escape);
    screen.press_key(keys::f4, shift::alt);
    screen.deliver_input();
    EXPECT_EQ(
        b.take(),
        (Seen{"b: down 45",  "b: up 45",        "b: down 33 +ctrl", "b: up 33 +ctrl",  "b: down 13 +shift",
              "b: char 13",  "b: up 13 +shift", "b: down 65 +ctrl", "b: char 1",       "b: up 65 +ctrl",
              "b: char 206", "b: char 234",     "b: char 49",       "b: alt char 228", "b: down 27",
              "b: char 27",  "b: up 27",        "b: down 115 +alt", "b: close",        "b: up 115 +alt"}));
    EXPECT_TRUE(a.take().empty());

    wb->set_enabled(false);
    screen.type("x");
    screen.deliver_input();
    EXPECT_TRUE(b.take().empty()) << "a disabled window takes no keys";
    EXPECT_EQ(screen.pending_input(), 0u);
}

TEST_F(HeadlessDesktop, MouseGoesToTheTopmostWindowWhoseRegionHoldsThePoint) {
    // Client areas start inside the 3-pixel frame and the 19-pixel caption.
    auto wa = Open(a, {0, 0, 200, 200});
    auto wb = Open(b, {100, 100, 300, 300});
    a.take();
    b.take();
    screen.click({150, 150});
    screen.deliver_input();
    EXPECT_EQ(b.take(), (Seen{"b: press 47,28", "b: release 47,28"}));

    // Cut b's corner away: the point now falls through to a, which is activated and raised.
    wb->set_region({{{60, 60, 200, 200}}});
    screen.mouse_down({150, 150}, mouse_button::right);
    screen.mouse_move({160, 155});
    screen.deliver_input();
    EXPECT_EQ(a.take(), (Seen{"a: activated", "a: focus", "a: press 147,128 right", "a: move 157,133"}));
    EXPECT_EQ(b.take(), (Seen{"b: no focus", "b: deactivated"}));
    EXPECT_EQ(screen.z_order().front(), wa.get());
    EXPECT_EQ(screen.window_at({150, 150}), wa.get());

    wa->set_enabled(false);
    screen.click({10, 10});
    screen.click({500, 500});
    screen.deliver_input();
    EXPECT_TRUE(a.take().empty()) << "a disabled window, and a point on no window, take nothing";
    EXPECT_TRUE(b.take().empty());
}

TEST(HeadlessTimers, FireInTheOrderTheyFallDueOnTheVirtualClock) {
    kv::platform::ScopedClockOverride clock(45000.0);
    headless_desktop screen(&clock);
    Seen fired;
    const auto note = [&](const char* name) {
        fired.push_back(std::string(name) + "@" + std::to_string(screen.elapsed().count()));
    };
    screen.start_timer(milliseconds(300), [&] { note("fast"); });
    timer_id slow = 0;
    slow = screen.start_timer(milliseconds(500), [&] {
        note("slow");
        screen.stop_timer(slow); // a timer may stop itself
    });
    screen.advance(milliseconds(1000));
    EXPECT_EQ(fired, (Seen{"fast@300", "slow@500", "fast@600", "fast@900"}));
    EXPECT_EQ(screen.elapsed(), milliseconds(1000));
    EXPECT_NEAR((clock.time() - 45000.0) * 86'400'000.0, 1000.0, 1e-3) << "the module's clock moved along";
    screen.stop_timer(12345); // unknown: nothing happens
}

TEST(HeadlessLoops, EndOnTheWindowsSayByInputOrTimerAndFailCleanlyWhenStarved) {
    headless_desktop screen;
    struct closing_window : window_events {
        bool done = false;
        void on_key_down(const key_event& key) override { done = key.key == keys::escape; }
    } events;
    auto dialog = screen.create_window({"dialog", border::dialog, {0, 0, 100, 100}, nullptr}, events);
    dialog->show();

    screen.type("abc");
    screen.press_key(keys::escape);
    screen.type("left for the caller");
    EXPECT_EQ(screen.run_loop([&] { return events.done; }), loop_end::done);
    // Escape's character and key-up, and the text typed after it.
    EXPECT_EQ(screen.pending_input(), 2u + 19u) << "the loop stops as soon as its window is done";

    // A countdown: three ticks of a second end the loop.
    int countdown = 3;
    const timer_id tick = screen.start_timer(milliseconds(1000), [&] { --countdown; });
    screen.deliver_input();
    EXPECT_EQ(screen.run_loop([&] { return countdown == 0; }), loop_end::done);
    EXPECT_EQ(screen.elapsed(), milliseconds(3000));
    screen.stop_timer(tick);

    EXPECT_EQ(screen.run_loop([] { return false; }), loop_end::starved);
}

TEST(HeadlessLoops, NestInsideATickAndStarveUnderAPerpetualTimer) {
    headless_desktop screen;
    screen.set_idle_limit(milliseconds(60'000));
    Seen order;
    bool inner_done = false;
    bool outer_done = false;
    screen.start_timer(milliseconds(100), [&] {}); // a caret that blinks for ever
    const timer_id opener = screen.start_timer(milliseconds(1000), [&] {
        order.push_back("open inner");
        const timer_id closer = screen.start_timer(milliseconds(500), [&] { inner_done = true; });
        EXPECT_EQ(screen.run_loop([&] { return inner_done; }), loop_end::done);
        screen.stop_timer(closer);
        order.push_back("inner done at " + std::to_string(screen.elapsed().count()));
        outer_done = true;
    });
    EXPECT_EQ(screen.run_loop([&] { return outer_done; }), loop_end::done);
    screen.stop_timer(opener);
    EXPECT_EQ(order, (Seen{"open inner", "inner done at 1500"}));

    EXPECT_EQ(screen.run_loop([] { return false; }), loop_end::starved);
    EXPECT_LE(screen.elapsed(), milliseconds(1500 + 60'000));
}

} // namespace
