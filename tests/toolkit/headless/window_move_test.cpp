// Moving a window by a press on it: the window follows the mouse while the
// button is held and stays where it was released.
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "winsys/posix/headless_desktop.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::toolkit;

TEST(WindowMove, TheWindowFollowsTheMouseUntilTheButtonIsReleased) {
    kv::winsys::HeadlessDesktop screen;
    TApplication app{screen};
    TForm form{app};
    form.SetClientSize(200, 100);
    form.SetScreenPosition({100, 100});
    TLabel& handle = form.Make<TLabel>();
    handle.SetBounds(0, 0, 200, 20);
    TLabel& other = form.Make<TLabel>();
    other.SetBounds(0, 50, 200, 20);
    handle.OnMouseDown = [&](TLabel&, Point, kv::winsys::MouseButton) { form.BeginWindowMove(); };
    form.Show();
    const Rect before = form.Handle()->bounds();
    const Point grip = form.ClientToScreen({10, 5});

    screen.mouseDown(grip);
    screen.mouseMove({grip.x + 30, grip.y + 10});
    screen.mouseMove({grip.x + 50, grip.y + 40});
    screen.mouseUp({grip.x + 60, grip.y + 45});
    screen.mouseMove({grip.x + 200, grip.y + 200});
    screen.deliverInput();
    EXPECT_EQ(form.Handle()->bounds(), before.offset(60, 45));

    // A press elsewhere moves nothing.
    const Rect moved = form.Handle()->bounds();
    const Point elsewhere = form.ClientToScreen({10, 55});
    screen.mouseDown(elsewhere);
    screen.mouseMove({elsewhere.x + 30, elsewhere.y + 30});
    screen.mouseUp({elsewhere.x + 30, elsewhere.y + 30});
    screen.deliverInput();
    EXPECT_EQ(form.Handle()->bounds(), moved);
}

} // namespace
