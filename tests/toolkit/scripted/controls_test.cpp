// Lists, menus, memos, rich text, pages and tabs, used as an operator would.
#include "rtl/cp1251.h"
#include "toolkit/edit.h"
#include "toolkit/list_box.h"
#include "toolkit/memo.h"
#include "toolkit/page_control.h"
#include "toolkit/popup_menu.h"
#include "toolkit/rich_edit.h"
#include "toolkit/scripted/form_fixture.h"
#include "toolkit/tab_set.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::toolkit;
using namespace kv::literals;
namespace keys = kv::winsys::keys;
namespace shift = kv::winsys::shift;

// Drives lists, a popup menu, memos, rich text and page controls with queued keys and clicks, then
// reads back their state. Tests place their controls on the fixture's form, show it when input is
// needed, send input and check selection, text, scrolling or focus after it. Click points are
// written as border plus rows times row height plus a small offset, so they depend on the
// control's border and on 16-pixel list rows. Steps within a test build on each other: a later
// check starts from the selection or caret the earlier one left.
class Controls : public test::FormFixture {
protected:
    // Space as the keyboard sends it: the key and the blank it types.
    void PressSpace() {
        // The calls queue input and deliverInput hands it over, so the control gets the key, the
        // blank and the release in that order.
        screen.keyDown(keys::space);
        screen.type(" ");
        screen.keyUp(keys::space);
        screen.deliverInput();
    }
};

TEST_F(Controls, CheckListTickedBySpaceAndByAClickOnTheBox) {
    TCheckListBox& notes = Place<TCheckListBox>(form, 10, 10, 200, 100, "lbxSLNotes");
    notes.Items = {std::string("Срочно"_w), std::string("Повторно"_w), std::string("Льгота"_w)};
    std::vector<int> clicked;
    // Collects the indexes in the order the ticks change, to be compared as a whole at the end.
    notes.OnClickCheck = [&](TCheckListBox&, int index) { clicked.push_back(index); };
    form.Show();
    // Nothing is selected at first, so the first Down goes to item 0 and the second to item 1.
    Press(keys::down);
    Press(keys::down);
    PressSpace();
    EXPECT_EQ(notes.ItemIndex(), 1);
    EXPECT_TRUE(notes.Checked(1));
    // 5 pixels inside the border is on the tick box of row 0; the click both selects the item and
    // ticks it.
    Click(notes, {2 + 5, 2 + 5});
    EXPECT_EQ(notes.ItemIndex(), 0);
    EXPECT_TRUE(notes.Checked(0));
    // 60 pixels in is past the box, and 2 + 32 + 5 = 39 falls in row 2.
    Click(notes, {2 + 60, 2 + 16 * 2 + 5});
    EXPECT_EQ(notes.ItemIndex(), 2) << "a click on the text selects";
    EXPECT_FALSE(notes.Checked(2)) << "but does not tick";
    // The first blank ticks item 2 and the second clears it; both report to OnClickCheck.
    PressSpace();
    PressSpace();
    EXPECT_FALSE(notes.Checked(2));
    // Item 1 by the keyboard, item 0 by its box, item 2 twice by the keyboard; the click on the
    // text added nothing.
    EXPECT_EQ(clicked, (std::vector<int>{1, 0, 2, 2}));
}

TEST_F(Controls, ListSelectionByKeysScrollsToKeepItInView) {
    // Two pixels of border above and below leave room for exactly four rows.
    TListBox& list = Place<TListBox>(form, 10, 10, 200, 4 + 16 * 4);
    for (int i = 0; i < 10; ++i)
        list.Items.push_back("item " + std::to_string(i));
    form.Show();
    Press(keys::end);
    EXPECT_EQ(list.ItemIndex(), 9);
    // With item 9 in the last of four rows, the top one is 9 - 3 = 6.
    EXPECT_EQ(list.TopIndex(), 6);
    // A page is one row less than the view, so the selection goes from 9 to 6.
    Press(keys::page_up);
    EXPECT_EQ(list.ItemIndex(), 6);
    Press(keys::home);
    EXPECT_EQ(list.TopIndex(), 0);
    // 2 + 48 + 1 = 51 is the first pixel below the start of row 3; the list is back at the top, so
    // that row is item 3.
    Click(list, {20, 2 + 16 * 3 + 1});
    EXPECT_EQ(list.ItemIndex(), 3);
    Click(list, {20, 2 + 16 * 3 + 1});
    // The items are emptied directly, then an index that was valid before is asked for; it is
    // judged by the items there now.
    list.Items.clear();
    list.SetItemIndex(3);
    EXPECT_EQ(list.ItemIndex(), -1) << "no item, no selection";
}

TEST_F(Controls, NewItemsComeUnselectedAndUnticked) {
    TCheckListBox& notes = Place<TCheckListBox>(form, 10, 10, 200, 4 + 16 * 2, "lbxSLNotes");
    notes.SetItems({"a", "b", "c", "d"});
    notes.SetItemIndex(3);
    notes.SetChecked(3, true);
    // Two rows fit, so selecting item 3 scrolled the list to item 2. Without this the later check
    // for 0 would prove nothing.
    ASSERT_EQ(notes.TopIndex(), 2);
    // The new list is longer than the old one, so index 3 still exists and a selection or tick
    // left over there would show.
    notes.SetItems({"e", "f", "g", "h", "i"});
    EXPECT_EQ(notes.ItemIndex(), -1);
    EXPECT_EQ(notes.TopIndex(), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(notes.Checked(i)) << i;
}

TEST_F(Controls, ListMouseDownComesAfterThePressSelectedTheItemUnderIt) {
    TListBox& list = Place<TListBox>(form, 10, 10, 200, 2 + 16 * 5);
    list.Border = true;
    list.Flat = true; // a one-pixel frame: the rows start one pixel in
    list.SetItems({"first", "second"});
    std::vector<std::pair<int, Point>> seen;
    // The index is read inside the handler, which shows whether the press had already selected its
    // item when the event came.
    list.OnMouseDown = [&](TListBox& box, Point at, kv::winsys::MouseButton button) {
        if (button == kv::winsys::MouseButton::left) seen.emplace_back(box.ItemIndex(), at);
    };
    form.Show();
    // 1 + 16 + 2 = 19, so the press is in row 1 and the handler gets y as 19, counted from the
    // list's own corner.
    Click(list, {20, 1 + 16 + 2});
    Click(list, {20, 1 + 16 * 4}); // below the items: the selection stays
    Click(list, {20, 1 + 2}, kv::winsys::MouseButton::right);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(1, Point{20, 19}));
    EXPECT_EQ(seen[1].first, 1);
    EXPECT_EQ(list.ItemIndex(), 1) << "the right button selects nothing";
}

TEST_F(Controls, ItemTabsAdvanceToTheListsTabStops) {
    TListBox& list = Place<TListBox>(form, 10, 10, 200, 100);
    // In a fixed-width font three letters and five blanks are as wide as eight characters, which
    // lets the last item stand for the default tab stop.
    list.Font = {"Courier New", 13, kv::winsys::FontUnit::pixels};
    list.ParentFont = false;
    list.SetItems({"abc", "X", "abc\tX", "\tX", "abc\t\tX", "abc     X"});
    const int abc = list.ItemTextWidth(0);
    const int x = list.ItemTextWidth(1);
    ASSERT_GT(abc, 0);
    EXPECT_EQ(list.ItemTextWidth(2), list.ItemTextWidth(5)) << "by default every eight characters";
    // TabWidth is in pixels. Stops are then at 100 and 200, so one tab after "abc" puts X at 100
    // and two put it at 200.
    list.TabWidth = 100;
    EXPECT_EQ(list.ItemTextWidth(2), 100 + x);
    EXPECT_EQ(list.ItemTextWidth(3), 100 + x) << "a tab at the start goes to the first stop";
    EXPECT_EQ(list.ItemTextWidth(4), 200 + x);
    // The text's end is itself on a stop when stops are one pixel apart; a tab must still move on,
    // to abc + 1.
    list.TabWidth = 1;
    EXPECT_EQ(list.ItemTextWidth(2), abc + 1 + x) << "a one-pixel stop: the next pixel";
    list.TabWidth = 0;
    // The six items have indexes 0 to 5, so 6 is just past the end and measures as 0.
    EXPECT_EQ(list.ItemTextWidth(6), 0) << "no such item";
}

TEST_F(Controls, PopupMenuByKeyboardAndMouseSkipsSeparatorsAndDisabledItems) {
    TPopupMenu menu;
    std::string ran;
    menu.Add("Открыть"_w, {}, [&](TMenuItem&) { ran += "open "; });
    menu.AddSeparator();
    TMenuItem& locked = menu.Add("Удалить"_w, {keys::del}, [&](TMenuItem&) { ran += "delete "; });
    locked.Enabled = false;
    TMenuItem& print = menu.Add("Печать"_w, {}, [&](TMenuItem&) { ran += "print "; });
    print.Visible = false;
    // The item is hidden until the menu opens. The third Down below can reach it because this
    // handler has run by then.
    menu.OnPopup = [&](TPopupMenu&) { print.Visible = true; }; // set up before it shows
    form.PopupMenu = &menu;
    form.Show();

    // Down, Down, Down: the first item, the disabled one (the separator skipped), the last.
    for (int i = 0; i < 3; ++i)
        screen.pressKey(keys::down);
    screen.pressKey(keys::enter);
    // Keys are queued before the call because Popup returns once the menu has closed. Index 3 is
    // the last item, since the separator counts as an item too.
    EXPECT_EQ(menu.Popup(form, form.ClientToScreen({10, 10})), &menu.Items(3));
    EXPECT_EQ(ran, "print ");

    screen.pressKey(keys::down);
    screen.pressKey(keys::down);
    screen.pressKey(keys::enter); // the disabled item: nothing
    // Enter on the disabled item leaves the menu open, so Escape is needed to close it, and Popup
    // then answers null.
    screen.pressKey(keys::escape);
    EXPECT_EQ(menu.Popup(form, form.ClientToScreen({10, 10})), nullptr);
    EXPECT_EQ(ran, "print ");

    const Point at = form.ClientToScreen({10, 10});
    // The menu opens with its corner at this point, so 2 pixels of border and 5 more land in the
    // first row.
    screen.click({at.x + 30, at.y + 2 + 5}); // the first row
    EXPECT_EQ(menu.Popup(form, at), &menu.Items(0));
    EXPECT_EQ(ran, "print open ");
}

TEST_F(Controls, MemoKeepsTabsAndReturnsOnlyWhenItWantsThem) {
    TMemo& notes = Place<TMemo>(form, 10, 10, 200, 80, "mmNotes");
    TEdit& after = Place<TEdit>(form, 10, 100, 200, 21);
    notes.WantTabs = true;
    form.Show();
    Type("a");
    Press(keys::tab);
    Type("b");
    // WantReturns is left as made, and Enter puts a CR and LF into the text.
    Press(keys::enter);
    Type("c");
    EXPECT_EQ(notes.Text(), "a\tb\r\nc");
    EXPECT_EQ(notes.Lines(), (std::vector<std::string>{"a\tb", "c"}));
    EXPECT_TRUE(notes.Focused());
    notes.WantTabs = false;
    Press(keys::tab);
    EXPECT_TRUE(after.Focused()) << "Tab moves on from a memo that does not want it";
}

TEST_F(Controls, MemoCaretCrossesLinesKeepingItsColumn) {
    TMemo& memo = Place<TMemo>(form, 10, 10, 200, 80);
    form.Show();
    Type("Первая строка"_w);
    Press(keys::enter);
    Type("ab");
    Press(keys::enter);
    Type("third line");
    EXPECT_EQ(memo.CaretPos(), (Point{10, 2}));

    // One key press and the caret expected after it, as column and line. The steps form one walk,
    // each starting where the last ended, so adding or removing one changes what later ones must
    // expect.
    struct Step {
        int key;
        kv::winsys::shift_state held;
        Point caret;
        const char* why;
    };
    for (const Step& s : {
             // The walk starts at {10, 2}. "ab" has 2 characters, so the caret shows at 2 while
             // column 10 is remembered for the next line long enough to hold it.
             Step{keys::up, shift::none, {2, 1}, "a shorter line: its end"},
             Step{keys::up, shift::none, {10, 0}, "the column is kept across the short line"},
             Step{keys::down, shift::none, {2, 1}, "down again"},
             Step{keys::down, shift::none, {10, 2}, "and back where it started"},
             Step{keys::down, shift::none, {10, 2}, "no line below: it stays"},
             Step{keys::home, shift::none, {0, 2}, "Home keeps to the line"},
             Step{keys::left, shift::none, {2, 1}, "Left at a line's start: the end of the one above"},
             Step{keys::right, shift::none, {0, 2}, "Right at a line's end: the start of the next"},
             Step{keys::up, shift::none, {0, 1}, "Home's column is kept"},
             Step{keys::end, shift::none, {2, 1}, "End keeps to the line"},
             Step{keys::home, shift::ctrl, {0, 0}, "Ctrl+Home: the text's start"},
             Step{keys::up, shift::none, {0, 0}, "no line above"},
             Step{keys::end, shift::ctrl, {10, 2}, "Ctrl+End: the text's end"},
         }) {
        Press(s.key, s.held);
        EXPECT_EQ(memo.CaretPos(), s.caret) << s.why;
    }
    EXPECT_EQ(memo.Text(), "Первая строка\r\nab\r\nthird line"_w) << "moving changed nothing";

    // From {10, 2} to {10, 0}: the selection starts at the eleventh character of the first line
    // and takes in both line breaks.
    Press(keys::up, shift::shift);
    Press(keys::up, shift::shift);
    EXPECT_EQ(memo.SelText(), "ока\r\nab\r\nthird line"_w) << "Shift with Up selects across lines";
    // The typed character replaces the whole selection, breaks included, so three lines become
    // one.
    Type("!");
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{std::string("Первая стр!"_w)}));
}

TEST_F(Controls, MemoJoinsLinesByBackspaceAndDeleteAndSplitsThemByEnter) {
    TMemo& memo = Place<TMemo>(form, 10, 10, 200, 80);
    form.Show();
    memo.SetText("один\r\nдва"_w);
    Press(keys::down);
    // The caret is at the start of the second line, where Backspace removes CR and LF together and
    // leaves it after the four letters of the first.
    Press(keys::back);
    EXPECT_EQ(memo.Text(), "одиндва"_w) << "the whole line break goes";
    EXPECT_EQ(memo.CaretPos(), (Point{4, 0}));
    Press(keys::enter);
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{std::string("один"_w), std::string("два"_w)}));
    EXPECT_EQ(memo.CaretPos(), (Point{0, 1}));
    // Left goes back over the break to {4, 0}; Delete there removes the same break from its other
    // side.
    Press(keys::left);
    Press(keys::del);
    EXPECT_EQ(memo.Text(), "одиндва"_w);
    Press(keys::back);
    Press(keys::back);
    EXPECT_EQ(memo.Text(), "оддва"_w) << "elsewhere one character at a time";

    memo.SetText("ab\r\ncd");
    // The offsets are a 0, b 1, CR 2 and LF 3, so position 3 splits the pair. The typed character
    // goes in front of the CR.
    memo.SetSelection(3); // between the CR and the LF
    Type("x");
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"abx", "cd"}))
        << "typed at the line's end, the break kept";
    // The added character moved the CR to 3 and the LF to 4; from between them Right goes to the
    // start of the next line.
    memo.SetSelection(4); // between the CR and the LF again
    Press(keys::right);
    EXPECT_EQ(memo.CaretPos(), (Point{0, 1}));

    memo.WantReturns = false;
    memo.SetText("x");
    Press(keys::end);
    Press(keys::enter);
    EXPECT_EQ(memo.Text(), "x") << "a memo that wants no returns leaves Enter to the form";
}

TEST_F(Controls, MemoClickPlacesTheCaretOnTheLineUnderTheMouse) {
    TMemo& memo = Place<TMemo>(form, 10, 10, 200, 80);
    memo.SetText("first\r\nsecond\r\nthird");
    form.Show();
    form.Picture(); // painted once, so the memo knows where its characters are
    // Halfway down the second row, and near enough to the left edge for the caret to go before the
    // first character.
    Click(memo, {4, 3 + memo.LineHeight() + memo.LineHeight() / 2});
    EXPECT_EQ(memo.CaretPos(), (Point{0, 1}));
    Click(memo, {190, 3 + 2 * memo.LineHeight() + 1});
    EXPECT_EQ(memo.CaretPos(), (Point{5, 2})) << "right of the text: the line's end";
    Click(memo, {4, 75});
    EXPECT_EQ(memo.CaretPos(), (Point{0, 2})) << "below the last line: the last line";

    // A line wider than the memo scrolls sideways with the caret.
    TMemo& narrow = Place<TMemo>(form, 10, 100, 60, 40);
    narrow.SetFocus();
    Type("abcdefghijklmnopqrstuvwxyz");
    // Painted again after typing, because the line has scrolled and the click is matched to
    // characters where they were last drawn.
    form.Picture();
    Click(narrow, {4, 3 + narrow.LineHeight() / 2});
    EXPECT_GT(narrow.CaretPos().x, 10) << "the line's start is scrolled out at the left";
    Press(keys::home);
    form.Picture();
    Click(narrow, {4, 3 + narrow.LineHeight() / 2});
    EXPECT_EQ(narrow.CaretPos(), (Point{0, 0})) << "and comes back with the caret";
}

TEST_F(Controls, RichTextKeepsBoldColouredLinesAndScrollsAfterTheUpdate) {
    TRichEdit& history = Place<TRichEdit>(form, 10, 10, 250, 60);
    form.Show();
    history.BeginUpdate();
    for (int i = 0; i < 10; ++i)
        history.AppendLine("10:1" + std::to_string(i) + std::string(" Принят"_w), i % 2 == 0, {0x800000});
    EXPECT_EQ(history.TopLine(), 0) << "no scrolling while updating";
    history.EndUpdate();
    // The scroll held back by the update happens at its end and puts the last line at the bottom:
    // with 4 lines visible the top would be 6.
    EXPECT_EQ(history.TopLine(), 10 - history.VisibleLines());
    EXPECT_TRUE(history.Lines()[0].Bold);
    EXPECT_FALSE(history.Lines()[1].Bold);
}

TEST_F(Controls, PageControlWithHiddenTabsAndATabSetThatWraps) {
    TPageControl& pages = Place<TPageControl>(form, 0, 0, 300, 170, "pcPages");
    TTabSheet& main = pages.AddPage("Осн."_w, "tsMainFields");
    TTabSheet& extra = pages.AddPage("Доп."_w, "tsAddFields");
    main.TabVisible = extra.TabVisible = false;
    // Called after both flags are set, so the pages are laid out with no room kept for tabs.
    pages.LayoutPages();
    TEdit& first = Place<TEdit>(main, 10, 10, 100, 21);
    TEdit& second = Place<TEdit>(extra, 10, 10, 100, 21);
    TTabSet& tabs = Place<TTabSet>(form, 0, 175, 300, 25, "tbsPages");
    tabs.Tabs = {std::string("Осн.поля"_w), std::string("Доп.поля"_w)};
    tabs.SetTabIndex(0);
    // Set after the first SetTabIndex, so it handles later changes. It uses the tab's index as the
    // page's, which needs tabs and pages in the same order.
    tabs.OnChange = [&](TTabSet& t) { pages.SetActivePage(&pages.Pages(t.TabIndex())); };
    form.Show();
    EXPECT_EQ(pages.TabHeight(), 0);
    EXPECT_EQ(extra.BoundsRect(), (Rect{0, 0, 300, 170}))
        << "with every tab hidden the page fills the control";
    EXPECT_TRUE(first.Focused());

    // The tab set changes its index, OnChange switches the page, and the page control moves the
    // keyboard to the new page's edit.
    tabs.SelectNext(true);
    EXPECT_EQ(pages.ActivePage(), &extra);
    EXPECT_TRUE(second.Focused()) << "the keyboard leaves the page no longer shown";
    tabs.SelectNext(true);
    EXPECT_EQ(tabs.TabIndex(), 0) << "wraps around";
    tabs.SelectNext(false);
    EXPECT_EQ(tabs.TabIndex(), 1);
    // Two tabs have indexes 0 and 1; an index past the end is answered with false.
    EXPECT_FALSE(tabs.SetTabIndex(2));
    Click(tabs, {10, 10});
    EXPECT_EQ(pages.ActivePage(), &main);
}

} // namespace
