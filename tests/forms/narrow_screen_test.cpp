// A dialog laid out for the design screen keeps its size on a screen as wide
// or wider, and shrinks with a narrower one.
#include "forms/narrow_screen.h"
#include "toolkit/panel.h"

#include <gtest/gtest.h>
#include <memory>

namespace kv::forms {
namespace {

TEST(NarrowScreen, OnlyANarrowerScreenScalesTheDialog) {
    const std::unique_ptr<winsys::Desktop> desktop = winsys::makeDesktop();
    toolkit::TApplication application{*desktop};
    const struct {
        int ScreenWidth;
        winsys::Rect Panel;
    } cases[] = {
        {800, {78, 39, 234, 117}},
        {1023, {99, 49, 299, 149}},
        {kDesignScreenWidth, {100, 50, 300, 150}},
        {1600, {100, 50, 300, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ScreenWidth);
        toolkit::TForm form{application};
        form.SetClientSize(400, 200);
        toolkit::TPanel& panel = form.Make<toolkit::TPanel>();
        panel.SetBounds(100, 50, 200, 100);
        winsys::ScreenInfo screen;
        screen.width = c.ScreenWidth;
        FitToNarrowScreen(form, screen);
        EXPECT_EQ(panel.BoundsRect(), c.Panel);
    }
}

} // namespace
} // namespace kv::forms
