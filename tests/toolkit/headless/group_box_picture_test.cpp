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
    GroupBoxPicture() { box.SetCaption("&Услуги"_w); }
    TGroupBox& box = Place<TGroupBox>(form, 10, 40, 200, 120, "box");
};

TEST_F(GroupBoxPicture, TheFrameRunsThroughTheCaptionAndAShapeDrawsItsOutline) {
    form.SetColor(kv::winsys::Color{0xFFFFE0});
    TShape& line = Place<TShape>(form, 10, 170, 150, 1, "line");
    line.PenColor = kv::winsys::Color{0x808080};
    form.Show();
    const kv::winsys::Image shot = form.Picture();
    const Point origin = form.Handle()->clientToScreen({});
    const Rect window = form.Handle()->bounds();
    const auto at = [&](int x, int y) {
        return shot.pixel(origin.x - window.left + x, origin.y - window.top + y);
    };
    // The frame's left edge, below the caption: the etched shadow line.
    EXPECT_EQ(at(10, 100), kv::winsys::colors::shadow);
    // The top line is broken where the caption is written, on the box's colour.
    const int lineY = 40 + form.TextExtent(box.EffectiveFont(), "Услуги"_w).height / 2;
    EXPECT_EQ(at(12, lineY), kv::winsys::colors::shadow);
    bool gap = false;
    for (int x = 20; x < 60 && !gap; ++x)
        gap = at(x, lineY) != kv::winsys::colors::shadow;
    EXPECT_TRUE(gap) << "the caption interrupts the frame";
    // A one-pixel-high shape is a line of its pen's colour.
    EXPECT_EQ(at(10, 170), (kv::winsys::Color{0x808080}));
    EXPECT_EQ(at(159, 170), (kv::winsys::Color{0x808080}));
    EXPECT_EQ(at(80, 171), (kv::winsys::Color{0xFFFFE0}));
}

} // namespace
