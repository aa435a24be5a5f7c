// A modal form on the headless desktop's virtual clock: a timer ends it at
// the virtual time it falls due, and a loop nothing can end gives up.
#include "toolkit/form.h"
#include "toolkit/timer.h"
#include "winsys/posix/headless_desktop.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::toolkit;

TEST(ModalClock, ATimerEndsItOnTimeAndAStarvedLoopAnswersNone) {
    kv::winsys::HeadlessDesktop screen;
    TApplication app{screen};
    TForm form{app};
    form.SetClientSize(200, 100);
    TTimer timer(app);
    timer.SetInterval(500);
    timer.OnTimer = [&](TTimer& t) {
        form.ModalResult = mrYes;
        t.SetEnabled(false);
    };
    timer.SetEnabled(true);
    EXPECT_EQ(form.ShowModal(), mrYes);
    EXPECT_EQ(screen.elapsed().count(), 500);
    EXPECT_EQ(form.ShowModal(), mrNone) << "no input and no timer: the loop cannot end on the form's say";
}

} // namespace
