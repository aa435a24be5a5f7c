// Tab order, hot keys and the mouse moving the keyboard between controls.
#include "rtl/cp1251.h"
#include "toolkit/button.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/panel.h"
#include "toolkit/scripted/form_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::toolkit;
using namespace kv::literals;
namespace keys = kv::winsys::keys;
namespace shift = kv::winsys::shift;

// Builds one form with four edits, c inside a panel, and checks which control holds the keyboard
// after scripted input. Input is queued on Screen and takes effect at deliverInput, and the result
// is read back from Form.ActiveControl. The tests change enabled, visible and tab stop states
// before or between walks, so the order of steps within a test matters.
class Focus : public test::FormFixture {
protected:
    // Tab orders deliberately unlike the order of making: a, c (in a panel), b, d.
    Focus()
        : Panel(Place<TPanel>(Form, 0, 100, 300, 60, "pnl")), A(Place<TEdit>(Form, 10, 10, 100, 21, "a")),
          B(Place<TEdit>(Form, 10, 40, 100, 21, "b")), C(Place<TEdit>(Panel, 10, 10, 100, 21, "c")),
          D(Place<TEdit>(Form, 10, 70, 100, 21, "d")) {
        A.SetTabOrder(0);
        // The panel takes place 1 on behalf of c, its only child, so c comes between a and b.
        Panel.SetTabOrder(1);
        B.SetTabOrder(2);
        D.SetTabOrder(3);
    }
    // Adds the active control's name after each key, not before the first, so the starting control
    // is missing from the result. "-" stands for no active control.
    std::string Walk(int steps, kv::winsys::ShiftState held) {
        std::string seen;
        for (int i = 0; i < steps; ++i) {
            Press(keys::kTab, held);
            seen += Form.ActiveControl() ? Form.ActiveControl()->Name() : "-";
        }
        return seen;
    }
    TPanel& Panel;
    TEdit &A, &B, &C, &D;
};

TEST_F(Focus, TabAndShiftTabFollowTabOrderAndWrap) {
    Form.Show();
    EXPECT_EQ(Form.ActiveControl(), &A) << "showing focuses the first in tab order";
    EXPECT_EQ(Walk(5, shift::kNone), "cbdac");
    // Goes on from c, where the five steps before ended: back to a, round to d, then b.
    EXPECT_EQ(Walk(3, shift::kShift), "adb");
    EXPECT_EQ(A.Text(), "") << "the Tab typed reaches no edit";
}

TEST_F(Focus, DisabledHiddenAndNonTabStopControlsAreSkipped) {
    B.SetEnabled(false);
    D.SetVisible(false);
    Form.Show();
    // With b and d out, only a and c are left to alternate.
    EXPECT_EQ(Walk(3, shift::kNone), "cac");
    Panel.SetEnabled(false);
    EXPECT_EQ(Walk(2, shift::kNone), "aa") << "a disabled panel disables its children; a is alone";
    // C is enabled itself; its disabled panel is what makes SetFocus refuse.
    EXPECT_FALSE(C.SetFocus());
    Panel.SetEnabled(true);
    C.SetTabStop(false);
    EXPECT_EQ(Walk(1, shift::kNone), "a");
    EXPECT_TRUE(C.SetFocus()) << "out of the tab order, still focusable";
}

TEST_F(Focus, AltHotKeyOfALabelReachesItsControlUnlessDisabled) {
    TLabel& lbl = Place<TLabel>(Form, 150, 10, 100, 16);
    lbl.SetCaption("&1.Нас.пункт"_w);
    lbl.FocusControl = &D;
    TLabel& cyr = Place<TLabel>(Panel, 150, 10, 100, 16);
    cyr.SetCaption("&Адрес"_w);
    cyr.FocusControl = &C;
    TButton& btn = Place<TButton>(Form, 150, 40, 75, 23);
    btn.SetCaption("&Печать"_w);
    int clicks = 0;
    btn.OnClick = [&](TButton&) { ++clicks; };
    Form.Show();

    Screen.typeAlt('1');
    Screen.deliverInput();
    EXPECT_EQ(Form.ActiveControl(), &D);
    Screen.typeAlt("а"_w[0]); // lower case finds the upper-case hot key
    Screen.deliverInput();
    EXPECT_EQ(Form.ActiveControl(), &C);
    Screen.typeAlt("п"_w[0]);
    Screen.deliverInput();
    EXPECT_EQ(clicks, 1) << "a button's hot key clicks it";
    // The click came by key, so the keyboard stays with c.
    EXPECT_EQ(Form.ActiveControl(), &C);

    D.SetEnabled(false);
    Screen.typeAlt('1');
    Screen.deliverInput();
    EXPECT_EQ(Form.ActiveControl(), &C) << "the label's control is disabled: nothing moves";
    EXPECT_EQ(C.Text(), "") << "Alt characters never reach the control as typing";
}

TEST_F(Focus, MouseFocusesWhatItClicks) {
    Form.Show();
    Click(D);
    EXPECT_EQ(Form.ActiveControl(), &D);
    Click(C);
    EXPECT_EQ(Form.ActiveControl(), &C) << "a control inside a panel";
    Click(Panel, {200, 50});
    EXPECT_EQ(Form.ActiveControl(), &C) << "a panel takes no focus";
}

} // namespace
