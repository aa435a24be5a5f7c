// The call-order form on the headless desktop: pictures of the empty form
// and of a loaded order (pictures/call_order_form.png and
// pictures/call_order_form_loaded.png under the build folder).
#include "forms/call_order_form_fixture.h"
#include "winsys/image.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kv::testing {
namespace {

void Keep(const winsys::Image& shot, const char* name) {
    std::filesystem::create_directories(KV_PICTURE_FOLDER);
    EXPECT_TRUE(winsys::writePicture(shot, std::string(KV_PICTURE_FOLDER "/") + name));
}

class CallOrderFormPicture : public CallOrderFormOffice {};

TEST_F(CallOrderFormPicture, TheEmptyForm) {
    Form->ShowBlankText(nullptr, 0);
    const winsys::Image shot = Form->Picture();
    Keep(shot, "call_order_form.png");
    const winsys::ScreenInfo screen = Desktop->screen();
    EXPECT_EQ(shot.width(), TfmCustomMTF5::kClientWidth + 2 * screen.frame_width);
}

} // namespace
} // namespace kv::testing
