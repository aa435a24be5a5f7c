/*
 * Checks that a number can stand for a live image canvas. The desktop supplies a source, and
 * deviceContextCanvas looks the number up there and answers a canvas drawing into the same image.
 * The number is good only while its canvas lives; afterwards the lookup answers null.
 */
#include "winsys/device_context.h"
#include "winsys/posix/headless_desktop.h"

#include <gtest/gtest.h>

namespace kv::winsys {
namespace {

TEST(DeviceContext, NamesAnImageCanvasWhileItLives) {
    HeadlessDesktop desktop;
    desktop.setScreen({1280, 1024, 120});
    const DeviceContextSource source = desktop.deviceContextSource();
    Image first(20, 10, colors::kWhite);
    Image second(20, 10, colors::kWhite);
    std::uint32_t gone = 0;
    {
        const auto canvas = desktop.imageCanvas(first);
        const auto other = desktop.imageCanvas(second);
        ASSERT_NE(canvas->deviceContext(), 0u);
        ASSERT_NE(canvas->deviceContext(), other->deviceContext());
        // Kept past the scope to ask for a canvas that has ended.
        gone = canvas->deviceContext();
        // What is drawn through the number lands in that canvas's image, at its resolution.
        const auto reached = deviceContextCanvas(canvas->deviceContext(), source);
        ASSERT_NE(reached, nullptr);
        EXPECT_EQ(reached->dotsPerInch(), 120);
        reached->fillRect({2, 2, 5, 5}, colors::kRed);
    }
    EXPECT_EQ(first.pixel(3, 3), colors::kRed);
    // The second image stays white, so the number led to its own canvas and not merely to some
    // open one.
    EXPECT_EQ(second.pixel(3, 3), colors::kWhite);
    EXPECT_EQ(deviceContextCanvas(gone, source), nullptr) << "a canvas gone is not reached";
    EXPECT_EQ(deviceContextCanvas(0, source), nullptr);
    EXPECT_EQ(deviceContextCanvas(gone, {}), nullptr);
}

} // namespace
} // namespace kv::winsys
