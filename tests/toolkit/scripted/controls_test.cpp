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

class Controls : public test::FormFixture, public ::testing::Test {
protected:
    // Space as the keyboard sends it: the key and the blank it types.
    void PressSpace() {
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
    notes.OnClickCheck = [&](TCheckListBox&, int index) { clicked.push_back(index); };
    form.Show();
    Press(keys::down);
    Press(keys::down);
    PressSpace();
    EXPECT_EQ(notes.ItemIndex(), 1);
    EXPECT_TRUE(notes.Checked(1));
    Click(notes, {2 + 5, 2 + 5});
    EXPECT_EQ(notes.ItemIndex(), 0);
    EXPECT_TRUE(notes.Checked(0));
    Click(notes, {2 + 60, 2 + 16 * 2 + 5});
    EXPECT_EQ(notes.ItemIndex(), 2) << "a click on the text selects";
    EXPECT_FALSE(notes.Checked(2)) << "but does not tick";
    PressSpace();
    PressSpace();
    EXPECT_FALSE(notes.Checked(2));
    EXPECT_EQ(clicked, (std::vector<int>{1, 0, 2, 2}));
}

TEST_F(Controls, ListSelectionByKeysScrollsToKeepItInView) {
    TListBox& list = Place<TListBox>(form, 10, 10, 200, 4 + 16 * 4);
    for (int i = 0; i < 10; ++i)
        list.Items.push_back("item " + std::to_string(i));
    form.Show();
    Press(keys::end);
    EXPECT_EQ(list.ItemIndex(), 9);
    EXPECT_EQ(list.TopIndex(), 6);
    Press(keys::page_up);
    EXPECT_EQ(list.ItemIndex(), 6);
    Press(keys::home);
    EXPECT_EQ(list.TopIndex(), 0);
    Click(list, {20, 2 + 16 * 3 + 1});
    EXPECT_EQ(list.ItemIndex(), 3);
    Click(list, {20, 2 + 16 * 3 + 1});
    list.Items.clear();
    list.SetItemIndex(3);
    EXPECT_EQ(list.ItemIndex(), -1) << "no item, no selection";
}

TEST_F(Controls, PopupMenuByKeyboardAndMouseSkipsSeparatorsAndDisabledItems) {
    TPopupMenu menu;
    std::string ran;
    menu.Add("Открыть"_w, {}, [&](TMenuItem&) { ran += "open "; });
    menu.AddSeparator();
    TMenuItem& locked = menu.Add("Удалить"_w, {keys::del}, [&](TMenuItem&) { ran += "delete "; });
    locked.Enabled = false;
    menu.Add("Печать"_w, {}, [&](TMenuItem&) { ran += "print "; });
    form.PopupMenu = &menu;
    form.Show();

    // Down, Down, Down: the first item, the disabled one (the separator skipped), the last.
    for (int i = 0; i < 3; ++i)
        screen.pressKey(keys::down);
    screen.pressKey(keys::enter);
    EXPECT_EQ(menu.Popup(form, form.ClientToScreen({10, 10})), &menu.Items(3));
    EXPECT_EQ(ran, "print ");

    screen.pressKey(keys::down);
    screen.pressKey(keys::down);
    screen.pressKey(keys::enter); // the disabled item: nothing
    screen.pressKey(keys::escape);
    EXPECT_EQ(menu.Popup(form, form.ClientToScreen({10, 10})), nullptr);
    EXPECT_EQ(ran, "print ");

    const Point at = form.ClientToScreen({10, 10});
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
    Press(keys::enter);
    Type("c");
    EXPECT_EQ(notes.Text(), "a\tb\r\nc");
    EXPECT_EQ(notes.Lines(), (std::vector<std::string>{"a\tb", "c"}));
    EXPECT_TRUE(notes.Focused());
    notes.WantTabs = false;
    Press(keys::tab);
    EXPECT_TRUE(after.Focused()) << "Tab moves on from a memo that does not want it";
}

TEST_F(Controls, RichTextKeepsBoldColouredLinesAndScrollsAfterTheUpdate) {
    TRichEdit& history = Place<TRichEdit>(form, 10, 10, 250, 60);
    form.Show();
    history.BeginUpdate();
    for (int i = 0; i < 10; ++i)
        history.AppendLine("10:1" + std::to_string(i) + std::string(" Принят"_w), i % 2 == 0, {0x800000});
    EXPECT_EQ(history.TopLine(), 0) << "no scrolling while updating";
    history.EndUpdate();
    EXPECT_EQ(history.TopLine(), 10 - history.VisibleLines());
    EXPECT_TRUE(history.Lines()[0].Bold);
    EXPECT_FALSE(history.Lines()[1].Bold);

    // Bold lines are drawn heavier than plain ones of the same text.
    TRichEdit& pair = Place<TRichEdit>(form, 10, 80, 250, 60);
    pair.AppendLine("ЖЖЖЖЖЖ"_w, true);
    pair.AppendLine("ЖЖЖЖЖЖ"_w, false);
    const kv::winsys::Image shot = form.Picture();
    const auto ink = [&](int row) {
        int dark = 0;
        const Point origin = form.Handle()->clientToScreen({});
        const Rect window = form.Handle()->bounds();
        const int y0 = origin.y - window.top + pair.FormRect().top + 2 + row * pair.LineHeight();
        for (int y = y0; y < y0 + pair.LineHeight(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                dark += shot.pixel(x, y).red() < 100 ? 1 : 0;
        return dark;
    };
    EXPECT_GT(ink(0), ink(1) * 5 / 4);
}

TEST_F(Controls, PageControlWithHiddenTabsAndATabSetThatWraps) {
    TPageControl& pages = Place<TPageControl>(form, 0, 0, 300, 170, "pcPages");
    TTabSheet& main = pages.AddPage("Осн."_w, "tsMainFields");
    TTabSheet& extra = pages.AddPage("Доп."_w, "tsAddFields");
    main.TabVisible = extra.TabVisible = false;
    pages.LayoutPages();
    TEdit& first = Place<TEdit>(main, 10, 10, 100, 21);
    TEdit& second = Place<TEdit>(extra, 10, 10, 100, 21);
    TTabSet& tabs = Place<TTabSet>(form, 0, 175, 300, 25, "tbsPages");
    tabs.Tabs = {std::string("Осн.поля"_w), std::string("Доп.поля"_w)};
    tabs.SetTabIndex(0);
    tabs.OnChange = [&](TTabSet& t) { pages.SetActivePage(&pages.Pages(t.TabIndex())); };
    form.Show();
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
    EXPECT_FALSE(tabs.SetTabIndex(2));
    Click(tabs, {10, 10});
    EXPECT_EQ(pages.ActivePage(), &main);
}

} // namespace
