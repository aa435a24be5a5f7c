// Timers and nested loops through the desktop interface, on either system:
// virtual time on the headless desktop, the system's own timers on Windows.
#include "winsys/desktop.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::winsys;
using std::chrono::milliseconds;

TEST(DesktopLoop, EndsWhenTheTimerSaysSoAndNestsInsideATick) {
    const std::unique_ptr<Desktop> screen = makeDesktop();
    std::vector<std::string> order;
    int outer_ticks = 0;
    bool outer_done = false;
    timer_id outer = 0;
    outer = screen->startTimer(milliseconds(10), [&] {
        ++outer_ticks;
        screen->stopTimer(outer);
        int inner_ticks = 0;
        const timer_id inner = screen->startTimer(milliseconds(5), [&] { ++inner_ticks; });
        order.emplace_back("inner loop");
        EXPECT_EQ(screen->runLoop([&] { return inner_ticks == 3; }), LoopEnd::done);
        screen->stopTimer(inner);
        order.emplace_back("inner done");
        outer_done = true;
    });
    EXPECT_EQ(screen->runLoop([&] { return outer_done; }), LoopEnd::done);
    EXPECT_EQ(order, (std::vector<std::string>{"inner loop", "inner done"}));
    EXPECT_EQ(outer_ticks, 1) << "a stopped timer fires no more, even with a loop running inside its tick";
    screen->stopTimer(outer); // stopped already: nothing happens
}

} // namespace
