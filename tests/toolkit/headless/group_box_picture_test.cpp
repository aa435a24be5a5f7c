// A group box's etched frame broken by its caption, and a one-pixel shape
// drawn as a line in its pen's colour.
#include "rtl/cp1251.h"
#include "toolkit/group_box.h"
#include "toolkit/scripted/form_fixture.h"
#include "toolkit/shape.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::toolkit;
using namespace kv::literals;

class GroupBoxPicture : public test::FormFixture {
protected:
    GroupBoxPicture() { Box.SetCaption("&Услуги"_w); }
    TGroupBox& Box = Place<TGroupBox>(Form, 10, 40, 200, 120, "box");
};

TEST_F(GroupBoxPicture, TheFrameRunsThroughTheCaptionAndAShapeDrawsItsOutline) {
    Form.SetColor(kv::winsys::Color{0xFFFFE0});
    TShape& line = Place<TShape>(Form, 10, 170, 150, 1, "line");
    line.PenColor = kv::winsys::Color{0x808080};
    Form.Show();
    const kv::winsys::Image shot = Form.Picture();
    const Point origin = Form.Handle()->clientToScreen({});
    const Rect window = Form.Handle()->bounds();
    const auto at = [&](int x, int y) {
        return shot.pixel(origin.x - window.left + x, origin.y - window.top + y);
    };
    // The frame's left edge, below the caption: the etched shadow line.
    EXPECT_EQ(at(10, 100), kv::winsys::colors::kShadow);
    // The top line is broken where the caption is written, on the box's colour.
    const int lineY = 40 + Form.TextExtent(Box.EffectiveFont(), "Услуги"_w).height / 2;
    EXPECT_EQ(at(12, lineY), kv::winsys::colors::kShadow);
    bool gap = false;
    for (int x = 20; x < 60 && !gap; ++x)
        gap = at(x, lineY) != kv::winsys::colors::kShadow;
    EXPECT_TRUE(gap) << "the caption interrupts the frame";
    // A one-pixel-high shape is a line of its pen's colour.
    EXPECT_EQ(at(10, 170), (kv::winsys::Color{0x808080}));
    EXPECT_EQ(at(159, 170), (kv::winsys::Color{0x808080}));
    EXPECT_EQ(at(80, 171), (kv::winsys::Color{0xFFFFE0}));
}

} // namespace
