// A window's own state through the interface, on either system.
#include "rtl/cp1251.h"
#include "winsys/desktop.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::winsys;
using namespace kv::literals;

TEST(Window, KeepsCaptionBoundsVisibilityAndEnabling) {
    const std::unique_ptr<Desktop> screen = makeDesktop();
    WindowEvents quiet;
    const std::unique_ptr<Window> w = screen->createWindow(
        {std::string("Спр.Кредит"_w), Border::Dialog, {100, 50, 400, 350}, nullptr}, quiet);
    if (w->bounds().empty()) GTEST_SKIP() << "no display to make windows on";

    EXPECT_EQ(w->caption(), "Спр.Кредит"_w) << "Cyrillic survives the system's own text encoding";
    w->setCaption("Подтвердите .."_w);
    EXPECT_EQ(w->caption(), "Подтвердите .."_w);

    EXPECT_FALSE(w->visible());
    w->show();
    EXPECT_TRUE(w->visible());
    w->setBounds({10, 20, 210, 170});
    EXPECT_EQ(w->bounds(), (Rect{10, 20, 210, 170}));
    const ScreenInfo metrics = screen->screen();
    EXPECT_EQ(w->clientSize(),
              (Size{200 - 2 * metrics.frameWidth, 150 - 2 * metrics.frameHeight - metrics.captionHeight}));
    EXPECT_EQ(w->clientToScreen({0, 0}),
              (Point{10 + metrics.frameWidth, 20 + metrics.frameHeight + metrics.captionHeight}));

    w->setEnabled(false);
    EXPECT_FALSE(w->enabled());
    w->setEnabled(true);
    EXPECT_TRUE(w->enabled());
    w->hide();
    EXPECT_FALSE(w->visible());
}

TEST(Window, HasANativeHandleOfItsOwnForItsWholeLife) {
    const std::unique_ptr<Desktop> screen = makeDesktop();
    WindowEvents quiet;
    const std::unique_ptr<Window> a =
        screen->createWindow({"a", Border::Dialog, {0, 0, 100, 80}, nullptr}, quiet);
    const std::unique_ptr<Window> b =
        screen->createWindow({"b", Border::None, {0, 0, 100, 80}, nullptr}, quiet);
    if (a->bounds().empty()) GTEST_SKIP() << "no display to make windows on";
    const std::uintptr_t first = a->nativeHandle();
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, b->nativeHandle());
    a->show();
    a->setCaption("c");
    a->hide();
    EXPECT_EQ(a->nativeHandle(), first);
}

TEST(Window, TheDesktopsOwnerIsReplacedAndRestored) {
    const std::unique_ptr<Desktop> screen = makeDesktop();
    const std::uintptr_t original = screen->owner();
    // setOwner returns the owner it replaces, so a caller can keep that value and hand it back
    // later. The second call therefore returns the 0 set here, and the first owner is in place
    // again.
    const std::uintptr_t replaced = screen->setOwner(0);
    EXPECT_EQ(replaced, original);
    EXPECT_EQ(screen->setOwner(replaced), 0u);
    EXPECT_EQ(screen->owner(), original);
}

} // namespace
