// Double clicks and presses on labels, as the operator's mouse gives them.
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/scripted/form_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::toolkit;
using kv::winsys::MouseButton;

class Mouse : public test::FormFixture {
protected:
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
    list.OnDblClick = [&](TListBox& l, Point at) { doubleClicks.emplace_back(l.ItemIndex(), at); };
    Form.Show();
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
    EXPECT_EQ(pressed[0], (Point{7, 4}));
}

} // namespace
