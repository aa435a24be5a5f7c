// Rich text as drawn: a bold line carries more ink than a plain one of the same text.
#include "rtl/cp1251.h"
#include "toolkit/rich_edit.h"
#include "toolkit/scripted/form_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::toolkit;
using namespace kv::literals;

// The same six letters are written once bold and once plain, and the dark pixels of the two rows
// are compared in the form's picture.
class RichEditPicture : public test::FormFixture {};

TEST_F(RichEditPicture, BoldLinesAreDrawnHeavierThanPlainOnes) {
    TRichEdit& pair = Place<TRichEdit>(Form, 10, 80, 250, 60);
    pair.AppendLine("ЖЖЖЖЖЖ"_w, true);
    pair.AppendLine("ЖЖЖЖЖЖ"_w, false);
    Form.Show();
    const kv::winsys::Image shot = Form.Picture();
    const auto ink = [&](int row) {
        int dark = 0;
        const Point origin = Form.Handle()->clientToScreen({});
        const Rect window = Form.Handle()->bounds();
        const int y0 = origin.y - window.top + pair.FormRect().top + 2 + row * pair.LineHeight();
        // The band runs across the whole picture, so what lies beside the field is counted for
        // both rows.
        for (int y = y0; y < y0 + pair.LineHeight(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                dark += shot.pixel(x, y).red() < 100 ? 1 : 0;
        return dark;
    };
    // Bold must carry over a quarter more ink: with 100 dark pixels in the plain row, the bold one
    // needs at least 126.
    EXPECT_GT(ink(0), ink(1) * 5 / 4);
}

} // namespace
