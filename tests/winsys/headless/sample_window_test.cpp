// The picture of a sample window of the module, kept under the build folder
// (pictures/sample_window.png, and the whole screen as sample_desktop.png)
// for a person to look at.
#include "winsys/posix/headless_desktop.h"
#include "winsys/sample_form.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace kv::winsys;
using namespace kv::winsys::testing;

TEST(SampleWindow, CaptionlessDialogWithItsDropShadowIsPictured) {
    HeadlessDesktop screen;
    screen.setScreen({800, 600, 96, 3, 3, 19});
    SampleForm form;
    struct BackdropEvents : WindowEvents {
        void onPaint(Canvas& c) override { c.fillRect({0, 0, 1000, 1000}, colors::kWhite); }
    } backdropPaint;
    const auto backdrop = screen.createWindow({"", Border::None, {0, 0, 800, 600}, nullptr}, backdropPaint);
    backdrop->show();
    const Rect bounds = SampleBounds(screen.screen(), {150, 20});
    const auto w = screen.createWindow({"Спр.Кредит", Border::Dialog, bounds, nullptr}, form);
    w->setRegion(DropShadowRegion(screen.screen(), {bounds.width(), bounds.height()}));
    w->show();
    EXPECT_EQ(w->clientSize(), kSampleClient);

    const Image picture = w->picture();
    const Image desktop = screen.picture();
    std::filesystem::create_directories(KV_PICTURE_FOLDER);
    EXPECT_TRUE(writePicture(picture, KV_PICTURE_FOLDER "/sample_window.png"));
    EXPECT_TRUE(writePicture(desktop, KV_PICTURE_FOLDER "/sample_desktop.png"));

    // Window coordinates: the client starts at (3, 22).
    EXPECT_FALSE(picture.opaque(100, 10)) << "the caption bar is cut away";
    EXPECT_FALSE(picture.opaque(5, bounds.height() - 5)) << "left of the shadow is cut away";
    EXPECT_EQ(picture.pixel(3 + kSampleClient.width - 4, 200), colors::kBlack) << "the right shadow";
    EXPECT_EQ(picture.pixel(200, 22 + kSampleClient.height - 4), colors::kBlack) << "the bottom shadow";
    EXPECT_EQ(picture.pixel(3 + 200, 22 + 55), Color{0xFFFFE0}) << "the panel";
    // On the screen the cut-away caption shows what lies below: the white backdrop.
    EXPECT_EQ(desktop.pixel(150 + 100, 20 + 10), colors::kWhite);
    EXPECT_EQ(desktop.pixel(150 + 200, 20 + 22 + 55), Color{0xFFFFE0});
    EXPECT_EQ(screen.windowAt({150 + 100, 20 + 10}), backdrop.get()) << "clicks fall through the cut, too";
}

} // namespace
