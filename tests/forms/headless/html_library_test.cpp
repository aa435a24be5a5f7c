// Loading the drawing library where only a Linux system's own libraries can
// stand in for one without the entry point.
#include "forms/html_library.h"
#include "winsys/posix/headless_desktop.h"

#include <gtest/gtest.h>

namespace kv::forms {
namespace {

TEST(THtmlLibrary, ALibraryWithoutTheEntryPointDrawsNothing) {
    winsys::HeadlessDesktop desktop;
    const THtmlLibrary without("libm.so.6", desktop);
    EXPECT_FALSE(without.CanDraw());
    EXPECT_FALSE(without.DrawHTMLEx("<b>x</b>", 0, 1, {0, 0, 10, 10}));
    const THtmlLibrary missing("/nonexistent/Pirvex.so", desktop);
    EXPECT_FALSE(missing.CanDraw());
    EXPECT_TRUE(THtmlLibrary::LoadBesideModule(desktop)->CanDraw());
}

} // namespace
} // namespace kv::forms
