// Double clicks, presses on labels and right clicks, as the operator's mouse gives them.
#include "toolkit/button.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/panel.h"
#include "toolkit/popup_menu.h"
#include "toolkit/scripted/form_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::toolkit;
using kv::winsys::MouseButton;

// Scripts clicks at points inside a control and checks what its handlers are told, and that a
// right click goes to a menu before the control. Points are given in the control's own
// coordinates, turned into screen ones for the desktop, and expected back in the control's.
// Handlers are set before the input is delivered and count or collect into locals of the test.
class Mouse : public test::FormFixture {
protected:
    // Goes by way of the form: the control's place on it plus the point, then the form's place on
    // the screen. Unlike Click it sends nothing, so it serves double and right clicks too.
    Point OnScreen(const TControl& control, Point at) {
        const Rect r = control.FormRect();
        return Form.ClientToScreen({r.left + at.x, r.top + at.y});
    }
};

TEST_F(Mouse, ADoubleClickSelectsFirstAndThenTellsTheList) {
    TListBox& list = Place<TListBox>(Form, 10, 10, 150, 100, "lbChoices");
    list.Items = {"one", "two", "three"};
    std::vector<std::pair<int, Point>> doubleClicks;
    int clicks = 0;
    list.OnClick = [&](TListBox&) { ++clicks; };
    // The selected row is read inside the handler, which shows that the selection is made before
    // the double click is told.
    list.OnDblClick = [&](TListBox& l, Point at) { doubleClicks.emplace_back(l.ItemIndex(), at); };
    Form.Show();
    // Taken from the list's own row, three pixels below its top, so no row height is assumed.
    const Point secondRow{20, list.ItemRect(1).top + 3};
    Screen.doubleClick(OnScreen(list, secondRow));
    Screen.deliverInput();
    ASSERT_EQ(doubleClicks.size(), 1u);
    EXPECT_EQ(doubleClicks[0].first, 1);
    EXPECT_EQ(doubleClicks[0].second, secondRow);
    EXPECT_EQ(clicks, 2) << "both presses select, as single clicks do";
    // A right double click is not the list's.
    Screen.doubleClick(OnScreen(list, secondRow), MouseButton::Right);
    Screen.deliverInput();
    EXPECT_EQ(doubleClicks.size(), 1u);
}

// Both presses count, so an operator clicking fast loses none of them.
TEST_F(Mouse, ADoubleClickOnAButtonClicksItTwice) {
    TButton& button = Place<TButton>(Form, 10, 10, 80, 25, "btnGo");
    int clicked = 0;
    button.OnClick = [&](TButton&) { ++clicked; };
    Form.Show();
    Screen.doubleClick(OnScreen(button, {5, 5}));
    Screen.deliverInput();
    EXPECT_EQ(clicked, 2);
}

TEST_F(Mouse, ALabelTellsOfAPressOnIt) {
    TLabel& label = Place<TLabel>(Form, 10, 10, 120, 20, "lblTitle");
    std::vector<Point> pressed;
    label.OnMouseDown = [&](TLabel&, Point at, MouseButton button) {
        if (button == MouseButton::Left) pressed.push_back(at);
    };
    Form.Show();
    Click(label, {7, 4});
    ASSERT_EQ(pressed.size(), 1u);
    // The label stands at 10, 10 on the form, so a point in form coordinates would read 17, 14.
    EXPECT_EQ(pressed[0], (Point{7, 4}));
}

// A control without a menu of its own shows its parent's, up to the form's;
// one with its own shows that. The press opens it and is not the control's.
TEST_F(Mouse, ARightClickOpensTheNearestMenuUpToTheForms) {
    TPopupMenu formMenu;
    TPopupMenu editMenu;
    TPopupMenu panelMenu;
    formMenu.Add("form");
    editMenu.Add("edit");
    panelMenu.Add("panel");
    std::string opened;
    for (TPopupMenu* menu : {&formMenu, &editMenu, &panelMenu})
        menu->OnPopup = [&](TPopupMenu& m) { opened += m.Items(0).Caption + " "; };
    Form.PopupMenu = &formMenu;
    TPanel& panel = Place<TPanel>(Form, 0, 0, 300, 200, "MainPanel");
    TLabel& label = Place<TLabel>(panel, 10, 10, 100, 20, "lblTitle");
    TListBox& list = Place<TListBox>(panel, 10, 40, 100, 60, "lbChoices");
    list.Items = {"one", "two"};
    TPanel& inner = Place<TPanel>(panel, 150, 10, 140, 100, "pnlInner");
    TEdit& edit = Place<TEdit>(inner, 10, 10, 100, 21, "edOwn");
    TLabel& innerLabel = Place<TLabel>(inner, 10, 50, 100, 20, "lblInner");
    edit.PopupMenu = &editMenu;
    inner.PopupMenu = &panelMenu;
    int pressed = 0;
    label.OnMouseDown = [&](TLabel&, Point, MouseButton) { ++pressed; };
    Form.Show();
    // The label, the list and the outer panel have no menu and fall back to the form's; innerLabel
    // finds its panel's before reaching the form's. The point 5, 5 is clear of the children of
    // both panels, which start at 10 or further in.
    const struct {
        const TControl* On;
        const char* Opens;
    } cases[] = {{&label, "form "}, {&list, "form "},        {&panel, "form "},
                 {&edit, "edit "},  {&innerLabel, "panel "}, {&inner, "panel "}};
    for (const auto& c : cases) {
        opened.clear();
        Screen.click(OnScreen(*c.On, {5, 5}), MouseButton::Right);
        // Queued before delivery, so it is already waiting when the menu opens.
        Screen.pressKey(kv::winsys::keys::kEscape); // closes the menu
        Screen.deliverInput();
        EXPECT_EQ(opened, c.Opens) << c.On->Name();
    }
    EXPECT_EQ(pressed, 0) << "the press was the menu's";
    // The click fell on the list's rows, yet nothing was selected.
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_NE(Form.ActiveControl(), &edit) << "a right click moves no focus";

    // The label's way up is the outer panel, which has no menu, and then the form, which now has
    // none. No Esc is needed, as nothing opens.
    Form.PopupMenu = nullptr;
    inner.PopupMenu = nullptr;
    opened.clear();
    Screen.click(OnScreen(label, {5, 5}), MouseButton::Right);
    Screen.deliverInput();
    EXPECT_EQ(opened, "");
    EXPECT_EQ(pressed, 1) << "with no menu the press is the control's";
}

} // namespace
