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
    int outerTicks = 0;
    bool outerDone = false;
    TimerId outer = 0;
    outer = screen->startTimer(milliseconds(10), [&] {
        ++outerTicks;
        screen->stopTimer(outer);
        int innerTicks = 0;
        const TimerId inner = screen->startTimer(milliseconds(5), [&] { ++innerTicks; });
        order.emplace_back("inner loop");
        EXPECT_EQ(screen->runLoop([&] { return innerTicks == 3; }), LoopEnd::Done);
        screen->stopTimer(inner);
        order.emplace_back("inner done");
        outerDone = true;
    });
    EXPECT_EQ(screen->runLoop([&] { return outerDone; }), LoopEnd::Done);
    EXPECT_EQ(order, (std::vector<std::string>{"inner loop", "inner done"}));
    EXPECT_EQ(outerTicks, 1) << "a stopped timer fires no more, even with a loop running inside its tick";
    screen->stopTimer(outer); // stopped already: nothing happens
}

} // namespace
