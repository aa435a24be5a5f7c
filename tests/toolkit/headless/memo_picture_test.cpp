// A memo with a selection over two lines and the caret, pictured for a person
// to look at (pictures/toolkit_memo.png under the build folder).
#include "rtl/cp1251.h"
#include "toolkit/classic_look.h"
#include "toolkit/memo.h"
#include "toolkit/scripted/form_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace kv::toolkit;
using namespace kv::literals;
namespace keys = kv::winsys::keys;
namespace shift = kv::winsys::shift;

// Key presses build a selection in a memo, and the form's picture is then read row by row to see
// what was lit and where the caret stands. The caret's place is asserted first, because the pixel
// counts mean nothing if the keys led elsewhere. The picture is saved before the counts are
// checked, so a failed check still leaves it to look at.
class MemoPicture : public test::FormFixture {};

TEST_F(MemoPicture, SelectionCoversItsLinesAndTheCaretIsDrawnWhereItStands) {
    Form.SetClientSize(260, 100);
    TMemo& memo = Place<TMemo>(Form, 10, 10, 240, 80, "mmNotes");
    memo.SetText("Заметка оператора:\r\n\tперезвонить после 18:00\r\n"_w);
    Form.Show();
    // The text ends in a line break, so Ctrl+End lands on the empty third line. Two Shift+Up steps
    // then select both written lines and leave the caret at the very start.
    Press(keys::kEnd, shift::kCtrl);
    Press(keys::kUp, shift::kShift);
    Press(keys::kUp, shift::kShift);
    ASSERT_EQ(memo.CaretPos(), (Point{0, 0}));

    const kv::winsys::Image shot = Form.Picture();
    std::filesystem::create_directories(KV_PICTURE_FOLDER);
    EXPECT_TRUE(kv::winsys::writePicture(shot, KV_PICTURE_FOLDER "/toolkit_memo.png"));

    const Point client = Form.Handle()->clientToScreen({});
    const Rect window = Form.Handle()->bounds();
    const Rect field = memo.FormRect();
    // Pixels of the row's band: lit in the selection's colour, and nearly black.
    struct Band {
        int Lit = 0;
        int Black = 0;
    };
    const auto band = [&](int row) {
        Band counted;
        // Rows are counted from 3 pixels inside the field, which leaves its border out of both
        // counts.
        const int top = client.y - window.top + field.top + 3 + row * memo.LineHeight();
        for (int y = top; y < top + memo.LineHeight(); ++y)
            for (int x = client.x - window.left + field.left + 3;
                 x < client.x - window.left + field.right - 3; ++x) {
                const kv::winsys::Color c = shot.pixel(x, y);
                counted.Lit += c == kSelectionColor ? 1 : 0;
                counted.Black += c.red() < 40 && c.green() < 40 && c.blue() < 40 ? 1 : 0;
            }
        return counted;
    };
    EXPECT_GT(band(0).Lit, 0);
    EXPECT_GT(band(1).Lit, band(0).Lit) << "the longer line is lit further";
    EXPECT_EQ(band(2).Lit, 0) << "the empty last line is outside the selection";
    // The caret is an upright line on row 0, so it gives about one black pixel for each pixel of
    // the line's height.
    EXPECT_GE(band(0).Black, memo.LineHeight() - 1) << "the caret";
    EXPECT_LT(band(1).Black, 3) << "selected text is drawn light on the selection";
}

} // namespace
