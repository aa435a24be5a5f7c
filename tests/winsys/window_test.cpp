// A window's own state through the interface, on either system.
#include "rtl/cp1251.h"
#include "winsys/desktop.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::winsys;
using namespace kv::literals;

TEST(Window, KeepsCaptionBoundsVisibilityAndEnabling) {
    const std::unique_ptr<desktop> screen = make_desktop();
    window_events quiet;
    const std::unique_ptr<window> w = screen->create_window(
        {std::string("Спр.Кредит"_w), border::dialog, {100, 50, 400, 350}, nullptr}, quiet);
    if (w->bounds().empty()) GTEST_SKIP() << "no display to make windows on";

    EXPECT_EQ(w->caption(), "Спр.Кредит"_w) << "Cyrillic survives the system's own text encoding";
    w->set_caption("Подтвердите .."_w);
    EXPECT_EQ(w->caption(), "Подтвердите .."_w);

    EXPECT_FALSE(w->visible());
    w->show();
    EXPECT_TRUE(w->visible());
    w->set_bounds({10, 20, 210, 170});
    EXPECT_EQ(w->bounds(), (rect{10, 20, 210, 170}));
    const screen_info metrics = screen->screen();
    EXPECT_EQ(w->client_size(),
              (size{200 - 2 * metrics.frame_width, 150 - 2 * metrics.frame_height - metrics.caption_height}));
    EXPECT_EQ(w->client_to_screen({0, 0}),
              (point{10 + metrics.frame_width, 20 + metrics.frame_height + metrics.caption_height}));

    w->set_enabled(false);
    EXPECT_FALSE(w->enabled());
    w->set_enabled(true);
    EXPECT_TRUE(w->enabled());
    w->hide();
    EXPECT_FALSE(w->visible());
}

TEST(Window, TheDesktopsOwnerIsReplacedAndRestored) {
    const std::unique_ptr<desktop> screen = make_desktop();
    const std::uintptr_t original = screen->owner();
    const std::uintptr_t replaced = screen->set_owner(0);
    EXPECT_EQ(replaced, original);
    EXPECT_EQ(screen->set_owner(replaced), 0u);
    EXPECT_EQ(screen->owner(), original);
}

} // namespace
