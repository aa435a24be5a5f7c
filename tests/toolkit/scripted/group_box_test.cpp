// Group boxes: the "&" of the caption sends the keyboard to the first
// control inside that can take it, and nowhere when none can or the box
// itself is disabled.
#include "rtl/cp1251.h"
#include "toolkit/edit.h"
#include "toolkit/group_box.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/scripted/form_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::toolkit;
using namespace kv::literals;
namespace shift = kv::winsys::shift;

class GroupBox : public test::FormFixture {
protected:
    GroupBox() {
        Box.SetCaption("&Услуги"_w);
        First.SetTabStop(true);
    }
    void Alt(char c) {
        Screen.typeAlt(c);
        Screen.deliverInput();
    }
    TEdit& Outside = Place<TEdit>(Form, 10, 10, 100, 20, "outside");
    TGroupBox& Box = Place<TGroupBox>(Form, 10, 40, 200, 120, "box");
    TLabel& Note = Place<TLabel>(Box, 6, 16, 100, 16, "note");
    TListBox& First = Place<TListBox>(Box, 6, 36, 180, 40, "first");
    TEdit& Second = Place<TEdit>(Box, 6, 86, 180, 20, "second");
};

TEST_F(GroupBox, AltWithItsCaptionFocusesTheFirstChildThatTakesTheKeyboard) {
    Form.Show();
    ASSERT_EQ(Form.ActiveControl(), &Outside);
    const char u = "у"_w[0];
    Alt(u);
    EXPECT_EQ(Form.ActiveControl(), &First) << "the label before it takes no keyboard";

    // A child that cannot take the keyboard is passed over; none left, no move.
    Outside.SetFocus();
    First.SetEnabled(false);
    Alt(u);
    EXPECT_EQ(Form.ActiveControl(), &Second);
    Outside.SetFocus();
    Second.SetVisible(false);
    Alt(u);
    EXPECT_EQ(Form.ActiveControl(), &Outside);

    // A disabled box reaches nothing inside, even an enabled child.
    First.SetEnabled(true);
    Box.SetEnabled(false);
    Alt(u);
    EXPECT_EQ(Form.ActiveControl(), &Outside);
}

} // namespace
