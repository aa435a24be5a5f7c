// The pick list next to a field: where it opens and how big, and what the
// operator's keys and clicks make of it.
#include "forms/show_list_form.h"
#include "rtl/cp1251.h"
#include "toolkit/edit.h"
#include "toolkit/panel.h"
#include "toolkit/scripted/form_fixture.h"

#include <gtest/gtest.h>

namespace kv::forms {
namespace {

using namespace kv::literals;
using toolkit::TEdit;
using winsys::Point;
using winsys::Rect;
namespace keys = winsys::keys;
namespace size_rule = list_size;

// Numbers the items from zero, so the number in an item's text is the index the pick functions
// return for it. A count of 0 gives an empty list.
StringList Items(int count) {
    StringList items;
    for (int i = 0; i < count; ++i)
        items.add(std::string("Пункт "_w) + std::to_string(i));
    return items;
}

// Puts a form with a single edit field at a known place, so the pop-up's expected rectangles can
// be worked out from the field's corner. The field is 150 wide and 21 high, at (30, 40) in the
// form's client area.
class ShowList : public toolkit::test::FormFixture {
protected:
    ShowList() {
        Form.SetScreenPosition({100, 80});
        Form.SetClientSize(400, 300);
        Field = &Place<TEdit>(Form, 30, 40, 150, 21, "edDestPlace");
    }
    // The base set-up may skip the test, but a skip there doesn't stop this override, so it has to
    // ask before it shows the form.
    void SetUp() override {
        FormFixture::SetUp();
        if (IsSkipped()) return;
        Form.Show();
    }
    // Goes from the field's place in the form to the screen through ClientToScreen, because an
    // anchored pop-up is compared in screen coordinates. `within` is counted from the field's top
    // left corner.
    Point FieldOnScreen(Point within = {}) const {
        const Rect r = Field->FormRect();
        return Form.ClientToScreen({r.left + within.x, r.top + within.y});
    }
    // The pop-up placed as the functions place it, without showing it.
    Rect Placed(TShowListForm& popup, const TListPlacement& placement, const StringList& items) {
        popup.Place(placement, items);
        return Rect::fromSize(popup.ClientToScreen({}), {popup.Width(), popup.Height()});
    }
    // Takes a fresh pop-up for each placement, so no size or item list left from an earlier one
    // can affect the result. Tests that need the text widths afterwards keep their own pop-up and
    // use the other overload.
    Rect Placed(const TListPlacement& placement, const StringList& items) {
        TShowListForm popup(App);
        return Placed(popup, placement, items);
    }
    // Sends the key and its character as separate events, as a real keyboard does. Together they
    // have to change a tick once: a second change would undo the first.
    void PressSpace() {
        Screen.keyDown(keys::kSpace);
        Screen.type(" ");
        Screen.keyUp(keys::kSpace);
    }
    // A left press on a row of the pop-up that opens at `origin`.
    void ClickRow(Point origin, int row, int x = 30) {
        // Aims at the middle of a row: one pixel down, then 16 for each row above, then half a
        // row. Row 2 is pressed at origin.y + 1 + 32 + 8 = origin.y + 41.
        Screen.click({origin.x + x, origin.y + 1 + 16 * row + 8});
    }

    TEdit* Field = nullptr;
};

TEST_F(ShowList, RowsFollowTheItemsWithThreeAtLeast) {
    struct Case {
        int Items;
        int Rows;
    };
    // The height is one row more than the items, but at least three rows: 2 items give 3 rows or
    // 48 pixels, 3 items give 4 rows or 64.
    for (const Case c : {Case{0, 3}, Case{1, 3}, Case{2, 3}, Case{3, 4}, Case{10, 11}}) {
        TShowListForm popup(App);
        const StringList items = Items(c.Items);
        popup.SetItems(&items);
        EXPECT_EQ(popup.Height(), 16 * c.Rows) << c.Items << " items";
        EXPECT_EQ(popup.lbItems.Height(), popup.Height()) << "the list fills the pop-up";
        // The same pop-up is switched over and filled again, since the items given before went to
        // the plain list. The height rule must be the same for both lists.
        popup.UseCheckList();
        popup.SetItems(&items);
        EXPECT_EQ(popup.Height(), 16 * c.Rows) << c.Items << " items, check list";
        EXPECT_EQ(popup.clbItems.Items.size(), static_cast<std::size_t>(c.Items));
    }
    TShowListForm popup(App);
    const StringList three = Items(3);
    // Filled first, so that the null list that follows has something to empty.
    popup.SetItems(&three);
    popup.SetItems(nullptr);
    EXPECT_TRUE(popup.lbItems.Items.empty()) << "no items given: emptied";
    // With the plain list hidden and the check list never switched on, SetItems has no list to
    // fill, and the selected index is -1.
    popup.lbItems.SetVisible(false);
    popup.SetItems(&three);
    EXPECT_TRUE(popup.lbItems.Items.empty()) << "no list visible: nothing happens";
    EXPECT_EQ(popup.GetSelectedIndex(), -1);
}

TEST_F(ShowList, OpensAtTheAnchorPointBySizeRules) {
    const StringList five = Items(5);
    // The field is 21 high, so a top offset of 23 leaves a gap of two pixels under it.
    const Point below = FieldOnScreen({0, 23});
    EXPECT_EQ(Placed({Field, 23, 0, size_rule::kAnchorSize, 0, nullptr}, five),
              Rect::fromSize(below, {150, 16 * 6}))
        << "below the field, as wide as it, as high as the items ask";
    // A height of 500 doesn't stretch the pop-up: five items still get 6 rows, 96 pixels.
    EXPECT_EQ(Placed({Field, 23, 0, 200, 500, nullptr}, five), Rect::fromSize(below, {200, 16 * 6}));
    // Both rules for opening above put the top at corner.y - 96 - 2, so the pop-up ends two pixels
    // above the field's corner.
    const Point corner = FieldOnScreen();
    for (const int above : {size_rule::kAbove, size_rule::kAnchorSizeAbove})
        EXPECT_EQ(Placed({Field, 0, 0, 120, above, nullptr}, five),
                  Rect::fromSize({corner.x, corner.y - 16 * 6 - 2}, {120, 16 * 6}))
            << "its bottom edge two pixels above the point, rule " << above;
    // The top comes before the left in a placement: 300 and 250 become the point (250, 300). With
    // no anchor the rule for opening above is ignored too, so the top stays at 300.
    EXPECT_EQ(Placed({nullptr, 300, 250, size_rule::kAnchorSize, size_rule::kAbove, nullptr}, five),
              Rect::fromSize({250, 300}, {269, 16 * 6}))
        << "without an anchor: screen coordinates, and the anchor's rules do nothing";

    TShowListForm popup(App);
    StringList columns;
    columns.add(std::string("Иванов      \t Садовая 5"_w));
    columns.add(std::string("Петров"_w));
    // The pop-up is kept after placing because the expected width comes from its own text measure,
    // not from a number fixed here.
    const Rect fitted = Placed(popup, {Field, 23, 0, size_rule::kFitWidest, 0, nullptr}, columns);
    EXPECT_EQ(fitted.width(), popup.lbItems.ItemTextWidth(0) + 10) << "the widest item's text and a margin";
    EXPECT_GT(popup.lbItems.ItemTextWidth(0), popup.lbItems.ItemTextWidth(1));

    TShowListForm ticks(App);
    ticks.UseCheckList();
    const Rect ticksFitted = Placed(ticks, {Field, 23, 0, size_rule::kFitWidest, 0, nullptr}, columns);
    EXPECT_EQ(ticksFitted.width(), ticks.clbItems.ItemTextWidth(0) + 16 + 10) << "and the tick boxes' column";
}

TEST_F(ShowList, ShrunkIntoTheScreenOrTheBoundsButNeverMovedUpOrLeft) {
    const winsys::ScreenInfo desk = App.Desktop().screen();
    // Ten items ask for 11 rows, 176 pixels, but only 50 are left above the screen's bottom edge,
    // so the height becomes 50 and the top stays.
    EXPECT_EQ(Placed({nullptr, desk.height - 50, 10, 100, 0, nullptr}, Items(10)),
              (Rect{10, desk.height - 50, 110, desk.height}))
        << "ten items near the bottom: shortened, not moved up";
    // The right and bottom edges stay where the full size would put them: -20 + 100 = 80 and -30 +
    // 176 = 146. Only the part outside the screen is lost.
    EXPECT_EQ(Placed({nullptr, -30, -20, 100, 0, nullptr}, Items(10)), (Rect{0, 0, 80, 16 * 11 - 30}))
        << "cut at the top and left: moved down and right by as much";
    EXPECT_EQ(Placed({nullptr, 10, desk.width - 40, 100, 0, nullptr}, Items(1)),
              (Rect{desk.width - 40, 10, desk.width, 10 + 48}));

    toolkit::TPanel& panel = Place<toolkit::TPanel>(Form, 20, 100, 200, 100, "pnlBounds");
    const Point panelAt = Form.ClientToScreen({20, 100});
    // The panel serves as both anchor and bounds. From (150, 50) inside its 200 by 100 area only
    // 50 pixels remain each way, so the width of 100 and the height of 176 are both cut to 50.
    EXPECT_EQ(Placed({&panel, 50, 150, 100, 0, &panel}, Items(10)),
              (Rect{panelAt.x + 150, panelAt.y + 50, panelAt.x + 200, panelAt.y + 100}));
}

TEST_F(ShowList, EnterPicksTheSelectionAndEscCancels) {
    const StringList five = Items(5);
    const TListPlacement below{Field, 23, 0, size_rule::kAnchorSize, 0, nullptr};
    // The keys are queued before the call, because ShowPickList returns only when the pop-up has
    // closed. The same order is needed for each call below.
    Screen.pressKey(keys::kEnter);
    EXPECT_EQ(ShowPickList(App, below, five, 3), 3) << "the preselected item";
    Screen.pressKey(keys::kDown);
    Screen.pressKey(keys::kEnter);
    EXPECT_EQ(ShowPickList(App, below, five, -1), 1) << "the first is selected on opening";
    // 5 is the first index past the end of five items. Like -1, an index outside the list falls
    // back to the first item.
    for (const int outside : {5, 99, -7}) {
        Screen.pressKey(keys::kEnter);
        EXPECT_EQ(ShowPickList(App, below, five, outside), 0) << outside;
    }
    Screen.pressKey(keys::kDown);
    Screen.pressKey(keys::kEscape);
    EXPECT_EQ(ShowPickList(App, below, five, 0), -1);
    Screen.pressKey(keys::kEnter);
    EXPECT_EQ(ShowPickList(App, below, StringList(), 0), -1) << "Enter on an empty list cancels";
    // Counted after all the calls above, picked and cancelled alike: only the fixture's own form
    // may remain.
    EXPECT_EQ(App.Forms().size(), 1u) << "the pop-up is freed";
}

TEST_F(ShowList, ALeftPressOnAnItemPicksIt) {
    const StringList five = Items(5);
    const TListPlacement below{Field, 23, 0, size_rule::kAnchorSize, 0, nullptr};
    const Point origin = FieldOnScreen({0, 23});
    // The press alone closes the list with its row; no Enter follows.
    ClickRow(origin, 2);
    EXPECT_EQ(ShowPickList(App, below, five, 0), 2);
    // Five items get six rows, so row 5 is the spare one: 89 pixels down in a pop-up 96 high,
    // inside it but on no item. Had either press picked something, the call would not have
    // returned -1.
    ClickRow(origin, 5); // below the last item
    Screen.click({origin.x + 30, origin.y + 1 + 8}, winsys::MouseButton::Right);
    Screen.pressKey(keys::kEscape);
    EXPECT_EQ(ShowPickList(App, below, five, 4), -1)
        << "a press beside the items or a right press picks nothing";
}

TEST_F(ShowList, CheckListTicksBySpaceAndClicksAndAnswersTheFlags) {
    StringList services = Items(4);
    // The integer beside an item is its tick, and only 1 counts as ticked. The 7 opens unticked
    // and is cleared on confirming, like the other items left without a tick.
    services.setInteger(3, 1);
    services.setInteger(1, 7); // not a tick
    const Point origin = FieldOnScreen({0, 23});
    const TListPlacement below{Field, 23, 0, 200, 0, nullptr};
    PressSpace();               // ticks the first, selected on opening
    ClickRow(origin, 2, 1 + 5); // a click on the box ticks it and keeps the list open
    ClickRow(origin, 3, 1 + 5); // and unticks one ticked before
    Screen.pressKey(keys::kEnter);
    ASSERT_TRUE(ShowCheckList(App, below, services));
    // Item 0 was ticked by Space and item 2 by the click, while item 3 lost the tick it came with.
    // An unticked item ends with no integer at all rather than with 0.
    for (std::size_t i = 0; i < services.count(); ++i)
        EXPECT_EQ(services.integer(i), (i == 0 || i == 2) ? std::optional<std::int64_t>(1) : std::nullopt)
            << i;

    // The first item is ticked by now, so Space takes its tick away in the list. After Esc its
    // flag must still be 1.
    PressSpace();
    Screen.pressKey(keys::kEscape);
    EXPECT_FALSE(ShowCheckList(App, below, services));
    EXPECT_EQ(services.integer(0), 1) << "cancelled: the flags stay";
    EXPECT_EQ(services.integer(1), std::nullopt);

    StringList none;
    Screen.pressKey(keys::kEnter);
    EXPECT_FALSE(ShowCheckList(App, below, none)) << "an empty list confirmed counts as cancelled";
}

} // namespace
} // namespace kv::forms
