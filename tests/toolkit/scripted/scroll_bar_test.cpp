// Scroll bars as the operator works them: the wheel, the arrows, the track
// beside the thumb and the thumb dragged move the view and nothing else; the
// thumb's size and place follow what is shown; the keys still scroll.
#include "toolkit/list_box.h"
#include "toolkit/memo.h"
#include "toolkit/rich_edit.h"
#include "toolkit/scripted/form_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace kv::toolkit;
namespace keys = kv::winsys::keys;
namespace shift = kv::winsys::shift;
using kv::winsys::kWheelNotch;

// Works scroll bars with scripted mouse and keys and compares the view's position with the bar's.
// Each control is placed with sizes that make the expected pixels and rows easy to count. The bars
// are brought up to date by painting, so tests call Look after a change and before they read a bar
// or aim at its thumb. Positions count lines or items down, and the rich text box's offset across.
class ScrollBars : public test::FormFixture {
protected:
    // Taller than the shared fixture's 200, so that the memo placed from 120 to 220 lies wholly
    // inside.
    ScrollBars() { Form.SetClientSize(300, 240); }

    // Takes a bar as well as a list or a memo, since a bar is a control with its own place on the
    // form.
    Point OnScreen(const TControl& control, Point at) {
        const Rect r = control.FormRect();
        return Form.ClientToScreen({r.left + at.x, r.top + at.y});
    }
    // Ten rows of 16 pixels inside the two-pixel border.
    TListBox& List(int items) {
        // 164 is ten rows of 16 and a border of 2 above and below; the tests' figures rest on
        // this.
        TListBox& list = Place<TListBox>(Form, 10, 10, 150, 164, "lbItems");
        list.SetItems(test::NumberedItems(items));
        return list;
    }
    // What is shown is painted before the operator acts on it.
    void Look() { (void)Form.Picture(); }
    // Moves by way of the midpoint, so the control sees a drag and not one jump. The end may lie
    // outside the control, which is how the tests pull a thumb past its track.
    void Drag(const TControl& control, Point from, Point to) {
        Screen.mouseDown(OnScreen(control, from));
        Screen.mouseMove(OnScreen(control, {(from.x + to.x) / 2, (from.y + to.y) / 2}));
        Screen.mouseMove(OnScreen(control, to));
        Screen.mouseUp(OnScreen(control, to));
        Screen.deliverInput();
    }
};

TEST_F(ScrollBars, AListShowsItsBarOnlyWithMoreItemsThanRowsAndItsThumbFollowsTheView) {
    TListBox& list = List(10);
    Form.Show();
    Look();
    const TScrollBar& bar = list.ScrollArea().Vertical();
    EXPECT_FALSE(bar.Showing()) << "ten items in ten rows";
    // 150 less the border of 2: with no bar the rows take the full width.
    EXPECT_EQ(list.ItemRect(0).right, 148);

    list.SetItems(test::NumberedItems(30));
    Look();
    ASSERT_TRUE(bar.Showing());
    // The bar is 16 wide inside the border, from 148 back to 132, and 160 high.
    EXPECT_EQ(bar.BoundsRect(), (Rect{132, 2, 148, 162}));
    EXPECT_EQ(list.ItemRect(0).right, 132) << "the rows end at the bar";
    // The track is the bar less its two arrows: 128 pixels, a third of them the thumb's.
    EXPECT_EQ(bar.ThumbRect(), (Rect{0, 16, 16, 16 + 128 / 3}));
    // 20 is the last top item that still fills the page: 30 items less 10 in view.
    list.SetTopIndex(20);
    Look();
    EXPECT_EQ(bar.ThumbRect().bottom, 160 - 16) << "the last page: the thumb at the track's end";
    list.SetItems(test::NumberedItems(100));
    Look();
    // 10 of 100 items give a tenth of the 128 pixel track, 12 once rounded down.
    EXPECT_EQ(bar.ThumbRect().height(), 128 / 10) << "a tenth of the items in view";
}

// Each way of scrolling from the middle of thirty items, ten in view.
TEST_F(ScrollBars, TheWheelArrowsTrackAndThumbMoveTheListsViewOnly) {
    TListBox& list = List(30);
    const TScrollBar& bar = list.ScrollArea().Vertical();
    Form.Show();
    const auto click = [&](Point at) {
        Screen.click(OnScreen(bar, at));
        Screen.deliverInput();
    };
    const auto wheel = [&](int delta) {
        Screen.mouseWheel(OnScreen(list, {40, 40}), delta);
        Screen.deliverInput();
    };
    // Read when a case runs, after Look has put the thumb in place, and not when the table is
    // built.
    const auto thumbTop = [&] { return bar.ThumbRect().top; };
    const struct {
        const char* Action;
        std::function<void()> Act;
        int Top;
    } cases[] = {
        {"the wheel toward the operator", [&] { wheel(-kWheelNotch); }, 13},
        {"the wheel away", [&] { wheel(kWheelNotch); }, 7},
        {"the wheel over the bar",
         [&] {
             // Here the pointer is on the bar and not the rows; the wheel moves the same three
             // rows.
             Screen.mouseWheel(OnScreen(bar, {8, 80}), -kWheelNotch), Screen.deliverInput();
         },
         13},
        {"the down arrow",
         [&] {
             // The down arrow is the bar's last 16 pixels, 144 to 160, and one click moves one
             // row.
             click({8, 155});
         },
         11},
        {"the up arrow",
         [&] {
             click({8, 4});
         },
         9},
        {"the track below the thumb",
         [&] {
             // At item 10 of 20 the thumb is halfway, about 59 to 101, so 132 is track below it
             // and above the arrow. A page of ten rows leads to 20.
             click({8, 150 - 16 - 2});
         },
         20},
        {"the track above the thumb",
         [&] {
             // Just under the up arrow, which ends at 16, and above the thumb: a page back from 10
             // is 0.
             click({8, 18});
         },
         0},
        {"the thumb to the bottom",
         [&] {
             // Gripped three pixels into the thumb and let go far below the bar; the view stops at
             // its last page.
             Drag(bar, {8, thumbTop() + 3}, {8, 300});
         },
         20},
        {"the thumb to the top",
         [&] {
             Drag(bar, {8, thumbTop() + 3}, {8, -50});
         },
         0},
        {"the thumb a quarter down",
         [&] {
             // The thumb is 42 high and can travel 86 pixels for 20 positions. A quarter of that
             // is 21 pixels, or 4.9 rows, so 10 becomes 14.9 and is rounded to 15.
             Drag(bar, {8, thumbTop() + 3}, {8, thumbTop() + 3 + (128 - 128 / 3) / 4});
         },
         15},
    };
    for (const auto& c : cases) {
        // Each case starts again from the middle, so none depends on where the last one ended.
        list.SetTopIndex(10);
        Look();
        c.Act();
        EXPECT_EQ(list.TopIndex(), c.Top) << c.Action;
        EXPECT_EQ(list.ItemIndex(), -1) << c.Action << ": nothing selected";
        Look();
        // Compared after painting again, when the bar has taken over the list's new position.
        EXPECT_EQ(bar.Position(), list.TopIndex()) << c.Action;
    }
}

TEST_F(ScrollBars, TheKeysStillScrollAndTheBarFollows) {
    TListBox& list = List(30);
    Form.Show();
    list.SetFocus();
    // The last of 30 items comes into view as the bottom row, so the top one is 20.
    Press(keys::kEnd);
    Look();
    EXPECT_EQ(list.TopIndex(), 20);
    EXPECT_EQ(list.ScrollArea().Vertical().Position(), 20);
    Press(keys::kHome);
    Look();
    EXPECT_EQ(list.ScrollArea().Vertical().Position(), 0);
}

// A memo shows the bars its ScrollBars says, whatever its text; they and the
// wheel move the view away from the caret, which moving brings it back to.
TEST_F(ScrollBars, AMemoShowsTheBarsItsPropertySaysAndScrollsAwayFromItsCaret) {
    const struct {
        TScrollStyle Style;
        bool Vertical;
        bool Horizontal;
    } styles[] = {{TScrollStyle::ssNone, false, false},
                  {TScrollStyle::ssVertical, true, false},
                  {TScrollStyle::ssHorizontal, false, true},
                  {TScrollStyle::ssBoth, true, true}};
    for (const auto& s : styles) {
        TMemo& shown = Place<TMemo>(Form, 10, 10, 200, 100);
        // Set before the painting that lays out the bars.
        shown.ScrollBars = s.Style;
        Form.Show();
        Look();
        EXPECT_EQ(shown.ScrollArea().Vertical().Showing(), s.Vertical) << static_cast<int>(s.Style);
        EXPECT_EQ(shown.ScrollArea().Horizontal().Showing(), s.Horizontal) << static_cast<int>(s.Style);
        EXPECT_FALSE(shown.ScrollArea().Vertical().CanScroll()) << "an empty memo has nothing to scroll";
        // Hidden so that the next memo, made at the same place, is not covered by it.
        shown.SetVisible(false);
    }

    TMemo& memo = Place<TMemo>(Form, 10, 120, 200, 100, "mmNotes");
    memo.ScrollBars = TScrollStyle::ssBoth;
    memo.SetText(test::LinesWithOneWide(40, 5));
    memo.SetFocus();
    Look();
    const TScrollBar& down = memo.ScrollArea().Vertical();
    const TScrollBar& across = memo.ScrollArea().Horizontal();
    ASSERT_TRUE(down.CanScroll());
    ASSERT_TRUE(across.CanScroll());
    EXPECT_EQ(down.Range(), 41) << "the lines, the empty last one with them";
    // Taken from the bar, so the test assumes no line height; it is used below to find the last
    // page.
    const int rows = down.PageSize();

    Screen.mouseWheel(OnScreen(memo, {50, 30}), -2 * kWheelNotch);
    Screen.deliverInput();
    Look();
    // Two notches of three lines each.
    EXPECT_EQ(memo.TopLine(), 6);
    EXPECT_EQ(memo.CaretPos(), (Point{0, 0})) << "the wheel moves no caret";
    // Four pixels in from the right end is the bar's right arrow.
    Screen.click(OnScreen(across, {across.Width() - 4, 8}));
    Screen.deliverInput();
    Look();
    EXPECT_GT(across.Position(), 0);
    EXPECT_EQ(memo.TopLine(), 6) << "the view stays where the bars put it";

    Press(keys::kEnd, shift::kCtrl);
    Look();
    // The caret is on the last of 41 lines, which is then the bottom one shown.
    EXPECT_EQ(memo.TopLine(), 41 - rows) << "the caret's move brings the view to it";
    EXPECT_EQ(down.Position(), memo.TopLine());
    EXPECT_EQ(across.Position(), 0) << "the caret on the empty last line, at its start";

    Press(keys::kHome, shift::kCtrl);
    Look();
    Screen.mouseWheel(OnScreen(memo, {50, 30}), -kWheelNotch);
    Screen.deliverInput();
    Look();
    ASSERT_EQ(memo.TopLine(), 3);
    // The text is the same and the caret does not move, so setting it must bring the view back by
    // itself.
    memo.SetText(test::LinesWithOneWide(40, 5)); // the caret at the start, as it was
    Look();
    EXPECT_EQ(memo.TopLine(), 0) << "a new text shows from its start, where its caret is";
}

TEST_F(ScrollBars, ARichTextBoxScrollsSidewaysToItsWidestLine) {
    TRichEdit& box = Place<TRichEdit>(Form, 10, 10, 200, 120, "edHistory");
    box.ScrollBars = TScrollStyle::ssBoth;
    box.AppendLine("short");
    box.AppendLine("a line far wider than the box shows it, and wider still", true);
    Form.Show();
    Look();
    const TScrollBar& across = box.ScrollArea().Horizontal();
    ASSERT_TRUE(across.CanScroll());
    EXPECT_FALSE(box.ScrollArea().Vertical().CanScroll()) << "two lines fit";
    // Let go 40 pixels past the bar's end, so the offset must stop at the greatest one.
    Drag(across, {across.ThumbRect().left + 3, 8}, {across.Width() + 40, 8});
    EXPECT_EQ(box.ScrollX(), across.MaxPosition());
    // The greatest position is where the last page begins: the whole range less what is in view.
    EXPECT_EQ(across.Range() - across.PageSize(), across.MaxPosition());
    Screen.click(OnScreen(across, {4, 8}));
    Screen.deliverInput();
    // One click on the left arrow goes back from the end by a single small step.
    EXPECT_EQ(box.ScrollX(), across.MaxPosition() - across.SmallChange);
}

} // namespace
