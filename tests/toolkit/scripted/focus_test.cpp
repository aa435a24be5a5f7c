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

// Checks which control has the keyboard after Tab, hot keys and clicks. The constructor makes four
// edits, one of them inside a panel, and numbers them so that tab order differs from the order of
// making. Walk presses Tab and spells the path out of the one-letter control names, so a whole
// route is compared as one string. Tests change what is enabled, visible or a tab stop and walk
// again from wherever the keyboard was left.
class Focus : public test::FormFixture {
protected:
    // Tab orders deliberately unlike the order of making: a, c (in a panel), b, d.
    Focus()
        : panel(Place<TPanel>(form, 0, 100, 300, 60, "pnl")), a(Place<TEdit>(form, 10, 10, 100, 21, "a")),
          b(Place<TEdit>(form, 10, 40, 100, 21, "b")), c(Place<TEdit>(panel, 10, 10, 100, 21, "c")),
          d(Place<TEdit>(form, 10, 70, 100, 21, "d")) {
        a.TabOrder = 0;
        panel.TabOrder = 1;
        b.TabOrder = 2;
        d.TabOrder = 3;
    }
    std::string Walk(int steps, kv::winsys::shift_state held) {
        std::string seen;
        for (int i = 0; i < steps; ++i) {
            Press(keys::tab, held);
            // The name is added after the press, so the starting control is not in the string; a
            // dash marks a step that left no control active.
            seen += form.ActiveControl() ? form.ActiveControl()->Name : "-";
        }
        return seen;
    }
    // Members are initialised in the order they are declared, and c is placed inside the panel, so
    // the panel must stay first.
    TPanel& panel;
    TEdit &a, &b, &c, &d;
};

TEST_F(Focus, TabAndShiftTabFollowTabOrderAndWrap) {
    form.Show();
    EXPECT_EQ(form.ActiveControl(), &a) << "showing focuses the first in tab order";
    // Five steps over four edits pass d, wrap to a and end on c, where the backward walk then
    // starts: a, d, b.
    EXPECT_EQ(Walk(5, shift::none), "cbdac");
    EXPECT_EQ(Walk(3, shift::shift), "adb");
    EXPECT_EQ(a.Text(), "") << "the Tab typed reaches no edit";
}

TEST_F(Focus, DisabledHiddenAndNonTabStopControlsAreSkipped) {
    b.SetEnabled(false);
    d.SetVisible(false);
    form.Show();
    // With b and d out, the walk from a goes to c, back to a and to c again.
    EXPECT_EQ(Walk(3, shift::none), "cac");
    panel.SetEnabled(false);
    EXPECT_EQ(Walk(2, shift::none), "aa") << "a disabled panel disables its children; a is alone";
    EXPECT_FALSE(c.SetFocus());
    panel.SetEnabled(true);
    // The keyboard is on a here, and c is the one other edit that could take it; without its tab
    // stop Tab returns to a.
    c.TabStop = false;
    EXPECT_EQ(Walk(1, shift::none), "a");
    EXPECT_TRUE(c.SetFocus()) << "out of the tab order, still focusable";
}

TEST_F(Focus, AltHotKeyOfALabelReachesItsControlUnlessDisabled) {
    TLabel& lbl = Place<TLabel>(form, 150, 10, 100, 16);
    lbl.SetCaption("&1.Нас.пункт"_w);
    lbl.FocusControl = &d;
    TLabel& cyr = Place<TLabel>(panel, 150, 10, 100, 16);
    cyr.SetCaption("&Адрес"_w);
    cyr.FocusControl = &c;
    TButton& btn = Place<TButton>(form, 150, 40, 75, 23);
    btn.SetCaption("&Печать"_w);
    int clicks = 0;
    btn.OnClick = [&](TButton&) { ++clicks; };
    form.Show();

    screen.typeAlt('1');
    screen.deliverInput();
    EXPECT_EQ(form.ActiveControl(), &d);
    screen.typeAlt("а"_w[0]); // lower case finds the upper-case hot key
    screen.deliverInput();
    EXPECT_EQ(form.ActiveControl(), &c);
    // The hot key runs OnClick but leaves the keyboard in c, unlike a label's, which moves it.
    screen.typeAlt("п"_w[0]);
    screen.deliverInput();
    EXPECT_EQ(clicks, 1) << "a button's hot key clicks it";
    EXPECT_EQ(form.ActiveControl(), &c);

    d.SetEnabled(false);
    screen.typeAlt('1');
    screen.deliverInput();
    EXPECT_EQ(form.ActiveControl(), &c) << "the label's control is disabled: nothing moves";
    EXPECT_EQ(c.Text(), "") << "Alt characters never reach the control as typing";
}

TEST_F(Focus, MouseFocusesWhatItClicks) {
    form.Show();
    Click(d);
    EXPECT_EQ(form.ActiveControl(), &d);
    Click(c);
    EXPECT_EQ(form.ActiveControl(), &c) << "a control inside a panel";
    // The edit inside the panel ends at 110 across and 31 down, so this point is on the bare
    // panel.
    Click(panel, {200, 50});
    EXPECT_EQ(form.ActiveControl(), &c) << "a panel takes no focus";
}

} // namespace
