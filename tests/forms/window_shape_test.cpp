#include "forms/window_shape.h"

#include <gtest/gtest.h>

namespace kv::forms {
namespace {

TEST(ShadowedShape, CutsCaptionAndFrameAndShiftsTheShadowByItsSize) {
    winsys::ScreenInfo screen;
    screen.frameWidth = 3;
    screen.frameHeight = 3;
    screen.captionHeight = 19;
    // A client of 439 by 522 in a dialog frame.
    const winsys::Region shape = ShadowedShape(screen, {445, 547}, 8, 10);
    ASSERT_EQ(shape.rects.size(), 2u);
    EXPECT_EQ(shape.rects[0], (winsys::Rect{11, 32, 442, 544}));
    EXPECT_EQ(shape.rects[1], (winsys::Rect{3, 22, 435, 535}));
    EXPECT_FALSE(shape.contains({1, 1}));    // the frame
    EXPECT_FALSE(shape.contains({100, 10})); // the caption bar
    EXPECT_TRUE(shape.contains({3, 22}));    // the client's corner
    EXPECT_FALSE(shape.contains({5, 540}));  // left of the bottom shadow
    EXPECT_TRUE(shape.contains({20, 540}));  // the bottom shadow
    EXPECT_FALSE(shape.contains({440, 25})); // above the right shadow
}

} // namespace
} // namespace kv::forms
