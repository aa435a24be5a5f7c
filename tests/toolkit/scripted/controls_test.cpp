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

#include <functional>
#include <gtest/gtest.h>

namespace {

using namespace kv::toolkit;
using namespace kv::literals;
namespace keys = kv::winsys::keys;
namespace shift = kv::winsys::shift;

// Drives list boxes, a popup menu, memos, a rich edit, pages and a tab set with scripted keys and
// clicks, and checks the selection, scroll position, caret, text and focus that result. A test
// places its controls on the fixture's Form, shows it where input is needed, sends keys with Press
// and Type or the mouse with Click, and reads the state back. Keys go to the focused control, so
// the one placed first gets them until a test moves the focus. State carries over from one step to
// the next within a test, so steps can't be reordered or dropped without reworking the numbers
// after them.
class Controls : public test::FormFixture {
protected:
    // Space as the keyboard sends it: the key and the blank it types.
    void PressSpace() {
        // The key and its blank are two separate events, queued together and delivered at the end.
        // A control that acted on both would toggle twice, and its tick would look unchanged.
        Screen.keyDown(keys::kSpace);
        Screen.type(" ");
        Screen.keyUp(keys::kSpace);
        Screen.deliverInput();
    }
};

TEST_F(Controls, CheckListTickedBySpaceAndByAClickOnTheBox) {
    TCheckListBox& notes = Place<TCheckListBox>(Form, 10, 10, 200, 100, "lbxSLNotes");
    notes.Items = {std::string("Срочно"_w), std::string("Повторно"_w), std::string("Льгота"_w)};
    std::vector<int> clicked;
    notes.OnClickCheck = [&](TCheckListBox&, int index) { clicked.push_back(index); };
    Form.Show();
    // The list starts with nothing selected: the first Down takes item 0, the second item 1.
    Press(keys::kDown);
    Press(keys::kDown);
    PressSpace();
    EXPECT_EQ(notes.ItemIndex(), 1);
    EXPECT_TRUE(notes.Checked(1));
    // Two pixels of frame and five more into the first row, which lands on its tick box.
    Click(notes, {2 + 5, 2 + 5});
    EXPECT_EQ(notes.ItemIndex(), 0);
    EXPECT_TRUE(notes.Checked(0));
    // Rows are 16 high, so y is 2 + 32 + 5 = 39, in the third row; x at 62 is well right of the
    // box.
    Click(notes, {2 + 60, 2 + 16 * 2 + 5});
    EXPECT_EQ(notes.ItemIndex(), 2) << "a click on the text selects";
    EXPECT_FALSE(notes.Checked(2)) << "but does not tick";
    // Ticks item 2 and unticks it again. Both changes reach OnClickCheck, hence the two 2s that
    // end the expected list.
    PressSpace();
    PressSpace();
    EXPECT_FALSE(notes.Checked(2));
    EXPECT_EQ(clicked, (std::vector<int>{1, 0, 2, 2}));
}

TEST_F(Controls, ListSelectionByKeysScrollsToKeepItInView) {
    // Two pixels of frame above and below, and exactly four rows of 16. With ten items the last
    // top index is 10 - 4 = 6.
    TListBox& list = Place<TListBox>(Form, 10, 10, 200, 4 + 16 * 4);
    for (int i = 0; i < 10; ++i)
        list.Items.push_back("item " + std::to_string(i));
    Form.Show();
    Press(keys::kEnd);
    EXPECT_EQ(list.ItemIndex(), 9);
    EXPECT_EQ(list.TopIndex(), 6);
    // From the last item, PgUp goes to the first row in view, which is item 6.
    Press(keys::kPageUp);
    EXPECT_EQ(list.ItemIndex(), 6);
    Press(keys::kHome);
    EXPECT_EQ(list.TopIndex(), 0);
    // y is 51, in the fourth row; Home brought the top back to 0, so that row is item 3.
    Click(list, {20, 2 + 16 * 3 + 1});
    EXPECT_EQ(list.ItemIndex(), 3);
    Click(list, {20, 2 + 16 * 3 + 1});
    // The items are emptied directly, not through SetItems, and the index then set is the one
    // already selected. It has to be checked against the present count even though the number
    // hasn't changed.
    list.Items.clear();
    list.SetItemIndex(3);
    EXPECT_EQ(list.ItemIndex(), -1) << "no item, no selection";
}

TEST_F(Controls, ListNeverScrollsPastItsLastFullRows) {
    // Four whole rows and a part of a fifth: the last top index is 10 - 4.
    TListBox& list = Place<TListBox>(Form, 10, 10, 200, 4 + 16 * 4 + 10);
    for (int i = 0; i < 10; ++i)
        list.Items.push_back("item " + std::to_string(i));
    Form.Show();
    // The tops in the table below all rest on four rows; if the part row counted as a fifth, every
    // step after would mislead.
    ASSERT_EQ(list.VisibleRows(), 4);
    struct Step {
        const char* What;
        std::function<void()> Act;
        int Item;
        int Top;
    };
    // The steps run in order on one list, each starting where the last one ended. PgDn goes to the
    // last row in view, or, when already there, on by three, so that one row stays in sight: item
    // 3 with top 0, item 6 with top 3, item 9 with top 6. An item of -1 means no selection.
    const Step steps[] = {
        {"a top index past the end", [&] { list.SetTopIndex(9); }, -1, 6},
        {"one past the last top", [&] { list.SetTopIndex(7); }, -1, 6},
        {"before the start", [&] { list.SetTopIndex(-3); }, -1, 0},
        {"PgDn", [&] { Press(keys::kPageDown); }, 3, 0},
        {"PgDn again", [&] { Press(keys::kPageDown); }, 6, 3},
        {"PgDn to the last", [&] { Press(keys::kPageDown); }, 9, 6},
        {"PgDn at the last", [&] { Press(keys::kPageDown); }, 9, 6},
        {"Up inside the view", [&] { Press(keys::kUp); }, 8, 6},
        {"Home", [&] { Press(keys::kHome); }, 0, 0},
        {"End", [&] { Press(keys::kEnd); }, 9, 6},
        {"Down at the last", [&] { Press(keys::kDown); }, 9, 6},
        {"the last item selected into view",
         [&] {
             // Back at the top, rows 0 to 3 are in view and item 9 is not, so it is the selection
             // that must scroll: 9 - 4 + 1 = 6.
             list.SetTopIndex(0);
             list.SetItemIndex(9);
         },
         9, 6},
        {"fewer items than rows",
         [&] {
             // New items drop the selection of 9. Three items in four rows leave nothing to
             // scroll, so the top stays 0 in the steps that follow too.
             list.SetItems({"a", "b", "c"});
         },
         -1, 0},
        {"End among them", [&] { Press(keys::kEnd); }, 2, 0},
        {"a top index among them", [&] { list.SetTopIndex(1); }, 2, 0},
    };
    for (const Step& s : steps) {
        s.Act();
        EXPECT_EQ(list.ItemIndex(), s.Item) << s.What;
        EXPECT_EQ(list.TopIndex(), s.Top) << s.What;
    }
}

TEST_F(Controls, NewItemsComeUnselectedAndUnticked) {
    TCheckListBox& notes = Place<TCheckListBox>(Form, 10, 10, 200, 4 + 16 * 2, "lbxSLNotes");
    notes.SetItems({"a", "b", "c", "d"});
    // Only two rows fit, so selecting item 3 scrolls the top to 2. Selection, tick and scroll all
    // differ from their starting values before the items are replaced.
    notes.SetItemIndex(3);
    notes.SetChecked(3, true);
    ASSERT_EQ(notes.TopIndex(), 2);
    notes.SetItems({"e", "f", "g", "h", "i"});
    EXPECT_EQ(notes.ItemIndex(), -1);
    EXPECT_EQ(notes.TopIndex(), 0);
    // Goes past the old four items: index 3 was ticked before, and index 4 did not exist.
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(notes.Checked(i)) << i;
}

TEST_F(Controls, ListMouseDownComesAfterThePressSelectedTheItemUnderIt) {
    TListBox& list = Place<TListBox>(Form, 10, 10, 200, 2 + 16 * 5);
    list.Border = true;
    list.Flat = true; // a one-pixel frame: the rows start one pixel in
    list.SetItems({"first", "second"});
    std::vector<std::pair<int, Point>> seen;
    // The handler reads the selection itself, so each pair shows what was selected at the moment
    // of the event, not after the click was over.
    list.OnMouseDown = [&](TListBox& box, Point at, kv::winsys::MouseButton button) {
        if (button == kv::winsys::MouseButton::Left) seen.emplace_back(box.ItemIndex(), at);
    };
    Form.Show();
    Click(list, {20, 1 + 16 + 2});
    // y is 65, in the fifth row, where there is no item. The event still comes, with item 1
    // selected as before.
    Click(list, {20, 1 + 16 * 4}); // below the items: the selection stays
    // Over item 0 while item 1 is selected, so a selection by the right button would show in the
    // last check. The handler's filter keeps this press out of the list.
    Click(list, {20, 1 + 2}, kv::winsys::MouseButton::Right);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(1, Point{20, 19}));
    EXPECT_EQ(seen[1].first, 1);
    EXPECT_EQ(list.ItemIndex(), 1) << "the right button selects nothing";
}

TEST_F(Controls, ItemTabsAdvanceToTheListsTabStops) {
    TListBox& list = Place<TListBox>(Form, 10, 10, 200, 100);
    // A fixed-width font, so that widths can be compared by counting characters.
    list.SetFont({"Courier New", 13, kv::winsys::FontUnit::Pixels});
    list.ParentFont = false;
    list.SetItems({"abc", "X", "abc\tX", "\tX", "abc\t\tX", "abc     X"});
    const int abc = list.ItemTextWidth(0);
    const int x = list.ItemTextWidth(1);
    // Were the text measured as nothing, several of the comparisons below would hold without
    // proving anything.
    ASSERT_GT(abc, 0);
    // Three letters and a tab reach column eight, as do three letters and five blanks; the X
    // follows in both.
    EXPECT_EQ(list.ItemTextWidth(2), list.ItemTextWidth(5)) << "by default every eight characters";
    list.TabWidth = 100;
    EXPECT_EQ(list.ItemTextWidth(2), 100 + x);
    EXPECT_EQ(list.ItemTextWidth(3), 100 + x) << "a tab at the start goes to the first stop";
    // The first tab reaches the stop at 100, the second moves on to the one at 200.
    EXPECT_EQ(list.ItemTextWidth(4), 200 + x);
    // With a stop at every pixel the text already ends on one, yet the tab still advances by a
    // pixel instead of taking no room.
    list.TabWidth = 1;
    EXPECT_EQ(list.ItemTextWidth(2), abc + 1 + x) << "a one-pixel stop: the next pixel";
    list.TabWidth = 0;
    EXPECT_EQ(list.ItemTextWidth(6), 0) << "no such item";
}

TEST_F(Controls, PopupMenuByKeyboardAndMouseSkipsSeparatorsAndDisabledItems) {
    TPopupMenu menu;
    std::string ran;
    menu.Add("Открыть"_w, {}, [&](TMenuItem&) { ran += "open "; });
    menu.AddSeparator();
    TMenuItem& locked = menu.Add("Удалить"_w, {keys::kDel}, [&](TMenuItem&) { ran += "delete "; });
    locked.SetEnabled(false);
    TMenuItem& print = menu.Add("Печать"_w, {}, [&](TMenuItem&) { ran += "print "; });
    // Hidden until OnPopup shows it. Choosing it below proves that the handler runs before the
    // menu settles which items can be reached.
    print.SetVisible(false);
    menu.OnPopup = [&](TPopupMenu&) { print.SetVisible(true); }; // set up before it shows
    Form.PopupMenu = &menu;
    Form.Show();

    // Down, Down, Down: the first item, the disabled one (the separator skipped), the last.
    for (int i = 0; i < 3; ++i)
        Screen.pressKey(keys::kDown);
    // Popup returns the chosen item, so it does not come back until the menu closes. Its input has
    // to be queued before the call.
    Screen.pressKey(keys::kEnter);
    // Index 3 counts the separator and the disabled item: they keep their places in Items.
    EXPECT_EQ(menu.Popup(Form, Form.ClientToScreen({10, 10})), &menu.Items(3));
    EXPECT_EQ(ran, "print ");

    Screen.pressKey(keys::kDown);
    Screen.pressKey(keys::kDown);
    Screen.pressKey(keys::kEnter); // the disabled item: nothing
    // Closes the menu with nothing chosen, which Popup reports as null.
    Screen.pressKey(keys::kEscape);
    EXPECT_EQ(menu.Popup(Form, Form.ClientToScreen({10, 10})), nullptr);
    EXPECT_EQ(ran, "print ");

    const Point at = Form.ClientToScreen({10, 10});
    Screen.click({at.x + 30, at.y + 2 + 5}); // the first row
    EXPECT_EQ(menu.Popup(Form, at), &menu.Items(0));
    EXPECT_EQ(ran, "print open ");
}

TEST_F(Controls, MemoKeepsTabsAndReturnsOnlyWhenItWantsThem) {
    TMemo& notes = Place<TMemo>(Form, 10, 10, 200, 80, "mmNotes");
    TEdit& after = Place<TEdit>(Form, 10, 100, 200, 21);
    notes.WantTabs = true;
    Form.Show();
    Type("a");
    Press(keys::kTab);
    Type("b");
    Press(keys::kEnter);
    Type("c");
    // Enter puts in CR and LF, two characters of Text; Lines gives the same text without them.
    EXPECT_EQ(notes.Text(), "a\tb\r\nc");
    EXPECT_EQ(notes.Lines(), (std::vector<std::string>{"a\tb", "c"}));
    EXPECT_TRUE(notes.Focused());
    notes.WantTabs = false;
    Press(keys::kTab);
    EXPECT_TRUE(after.Focused()) << "Tab moves on from a memo that does not want it";
}

TEST_F(Controls, MemoCaretCrossesLinesKeepingItsColumn) {
    TMemo& memo = Place<TMemo>(Form, 10, 10, 200, 80);
    Form.Show();
    Type("Первая строка"_w);
    Press(keys::kEnter);
    Type("ab");
    Press(keys::kEnter);
    Type("third line");
    // Column first, then line, both counted from zero.
    EXPECT_EQ(memo.CaretPos(), (Point{10, 2}));

    struct Step {
        int Key;
        kv::winsys::ShiftState Held;
        Point Caret;
        const char* Why;
    };
    // Up and Down aim for a remembered column, not the one the caret was cut back to: from column
    // 10 a two-letter line gives 2, and the line beyond it 10 again. Moves along the line set a
    // new column to remember.
    for (const Step& s : {
             Step{keys::kUp, shift::kNone, {2, 1}, "a shorter line: its end"},
             Step{keys::kUp, shift::kNone, {10, 0}, "the column is kept across the short line"},
             Step{keys::kDown, shift::kNone, {2, 1}, "down again"},
             Step{keys::kDown, shift::kNone, {10, 2}, "and back where it started"},
             Step{keys::kDown, shift::kNone, {10, 2}, "no line below: it stays"},
             Step{keys::kHome, shift::kNone, {0, 2}, "Home keeps to the line"},
             Step{keys::kLeft, shift::kNone, {2, 1}, "Left at a line's start: the end of the one above"},
             Step{keys::kRight, shift::kNone, {0, 2}, "Right at a line's end: the start of the next"},
             Step{keys::kUp, shift::kNone, {0, 1}, "Home's column is kept"},
             Step{keys::kEnd, shift::kNone, {2, 1}, "End keeps to the line"},
             Step{keys::kHome, shift::kCtrl, {0, 0}, "Ctrl+Home: the text's start"},
             Step{keys::kUp, shift::kNone, {0, 0}, "no line above"},
             Step{keys::kEnd, shift::kCtrl, {10, 2}, "Ctrl+End: the text's end"},
         }) {
        Press(s.Key, s.Held);
        EXPECT_EQ(memo.CaretPos(), s.Caret) << s.Why;
    }
    EXPECT_EQ(memo.Text(), "Первая строка\r\nab\r\nthird line"_w) << "moving changed nothing";

    // The caret is at the end of the text, its column 10. Two lines up that is after "Первая стр",
    // so the selection begins with the last three letters of the first line.
    Press(keys::kUp, shift::kShift);
    Press(keys::kUp, shift::kShift);
    EXPECT_EQ(memo.SelText(), "ока\r\nab\r\nthird line"_w) << "Shift with Up selects across lines";
    // Replacing the selection takes both line breaks with it, and one line is left.
    Type("!");
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{std::string("Первая стр!"_w)}));
}

TEST_F(Controls, MemoJoinsLinesByBackspaceAndDeleteAndSplitsThemByEnter) {
    TMemo& memo = Place<TMemo>(Form, 10, 10, 200, 80);
    Form.Show();
    memo.SetText("один\r\nдва"_w);
    // SetText left the caret at the start of the text, so Down puts it at the start of the second
    // line, right after the break.
    Press(keys::kDown);
    Press(keys::kBack);
    EXPECT_EQ(memo.Text(), "одиндва"_w) << "the whole line break goes";
    EXPECT_EQ(memo.CaretPos(), (Point{4, 0}));
    Press(keys::kEnter);
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{std::string("один"_w), std::string("два"_w)}));
    EXPECT_EQ(memo.CaretPos(), (Point{0, 1}));
    // Left crosses the break to the end of the first line, so Delete meets the same break from its
    // other side.
    Press(keys::kLeft);
    Press(keys::kDel);
    EXPECT_EQ(memo.Text(), "одиндва"_w);
    Press(keys::kBack);
    Press(keys::kBack);
    EXPECT_EQ(memo.Text(), "оддва"_w) << "elsewhere one character at a time";

    memo.SetText("ab\r\ncd");
    // Positions count CR and LF separately: a, b and CR come before 3. Text put in here would
    // split the pair, so the caret's place has to be moved off it.
    memo.SetSelection(3); // between the CR and the LF
    Type("x");
    EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"abx", "cd"}))
        << "typed at the line's end, the break kept";
    memo.SetSelection(4); // between the CR and the LF again
    // One press passes what is left of the break and lands on the next line's first column.
    Press(keys::kRight);
    EXPECT_EQ(memo.CaretPos(), (Point{0, 1}));

    memo.WantReturns = false;
    memo.SetText("x");
    Press(keys::kEnd);
    Press(keys::kEnter);
    EXPECT_EQ(memo.Text(), "x") << "a memo that wants no returns leaves Enter to the form";
}

TEST_F(Controls, MemoClickPlacesTheCaretOnTheLineUnderTheMouse) {
    TMemo& memo = Place<TMemo>(Form, 10, 10, 200, 80);
    memo.SetText("first\r\nsecond\r\nthird");
    Form.Show();
    Form.Picture(); // painted once, so the memo knows where its characters are
    // One and a half line heights below the top inset: the middle of the second line.
    Click(memo, {4, 3 + memo.LineHeight() + memo.LineHeight() / 2});
    EXPECT_EQ(memo.CaretPos(), (Point{0, 1}));
    Click(memo, {190, 3 + 2 * memo.LineHeight() + 1});
    EXPECT_EQ(memo.CaretPos(), (Point{5, 2})) << "right of the text: the line's end";
    Click(memo, {4, 75});
    EXPECT_EQ(memo.CaretPos(), (Point{0, 2})) << "below the last line: the last line";

    // A line wider than the memo scrolls sideways with the caret.
    TMemo& narrow = Place<TMemo>(Form, 10, 100, 60, 40);
    narrow.SetFocus();
    Type("abcdefghijklmnopqrstuvwxyz");
    Form.Picture();
    // The same point is clicked before and after Home, so only the sideways scroll can account for
    // the different columns.
    Click(narrow, {4, 3 + narrow.LineHeight() / 2});
    EXPECT_GT(narrow.CaretPos().x, 10) << "the line's start is scrolled out at the left";
    Press(keys::kHome);
    Form.Picture();
    Click(narrow, {4, 3 + narrow.LineHeight() / 2});
    EXPECT_EQ(narrow.CaretPos(), (Point{0, 0})) << "and comes back with the caret";
}

TEST_F(Controls, RichTextKeepsBoldColouredLinesAndScrollsAfterTheUpdate) {
    TRichEdit& history = Place<TRichEdit>(Form, 10, 10, 250, 60);
    Form.Show();
    history.BeginUpdate();
    for (int i = 0; i < 10; ++i)
        history.AppendLine("10:1" + std::to_string(i) + std::string(" Принят"_w), i % 2 == 0, {0x800000});
    EXPECT_EQ(history.TopLine(), 0) << "no scrolling while updating";
    // The scroll held back during the update happens here, once, and puts the last line at the
    // bottom of the view.
    history.EndUpdate();
    EXPECT_EQ(history.TopLine(), 10 - history.VisibleLines());
    EXPECT_TRUE(history.Lines()[0].Bold);
    EXPECT_FALSE(history.Lines()[1].Bold);
}

TEST_F(Controls, PageControlWithHiddenTabsAndATabSetThatWraps) {
    TPageControl& pages = Place<TPageControl>(Form, 0, 0, 300, 170, "pcPages");
    TTabSheet& main = pages.AddPage("Осн."_w, "tsMainFields");
    TTabSheet& extra = pages.AddPage("Доп."_w, "tsAddFields");
    main.TabVisible = extra.TabVisible = false;
    // Lays the pages out again now that no tab shows, which gives the strip's height to the page.
    pages.LayoutPages();
    TEdit& first = Place<TEdit>(main, 10, 10, 100, 21);
    TEdit& second = Place<TEdit>(extra, 10, 10, 100, 21);
    TTabSet& tabs = Place<TTabSet>(Form, 0, 175, 300, 25, "tbsPages");
    tabs.Tabs = {std::string("Осн.поля"_w), std::string("Доп.поля"_w)};
    // Set before OnChange is assigned, so the handler does not run during the set-up.
    tabs.SetTabIndex(0);
    // A tab's index is used as the page's index, so tabs and pages must be kept in the same order
    // and number.
    tabs.OnChange = [&](TTabSet& t) { pages.SetActivePage(&pages.Pages(t.TabIndex())); };
    Form.Show();
    EXPECT_EQ(pages.TabHeight(), 0);
    EXPECT_EQ(extra.BoundsRect(), (Rect{0, 0, 300, 170}))
        << "with every tab hidden the page fills the control";
    EXPECT_TRUE(first.Focused());

    tabs.SelectNext(true);
    EXPECT_EQ(pages.ActivePage(), &extra);
    EXPECT_TRUE(second.Focused()) << "the keyboard leaves the page no longer shown";
    tabs.SelectNext(true);
    EXPECT_EQ(tabs.TabIndex(), 0) << "wraps around";
    tabs.SelectNext(false);
    EXPECT_EQ(tabs.TabIndex(), 1);
    // Only 0 and 1 exist. A refused index is reported by the return value; it does not wrap as
    // SelectNext does.
    EXPECT_FALSE(tabs.SetTabIndex(2));
    // The second tab is selected at this point, so a click on the first is a real change and
    // brings the main page back.
    Click(tabs, {10, 10});
    EXPECT_EQ(pages.ActivePage(), &main);
}

} // namespace
