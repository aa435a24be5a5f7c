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
        box.SetCaption("&Услуги"_w);
        first.TabStop = true;
    }
    void Alt(char c) {
        screen.typeAlt(c);
        screen.deliverInput();
    }
    TEdit& outside = Place<TEdit>(form, 10, 10, 100, 20, "outside");
    TGroupBox& box = Place<TGroupBox>(form, 10, 40, 200, 120, "box");
    TLabel& note = Place<TLabel>(box, 6, 16, 100, 16, "note");
    TListBox& first = Place<TListBox>(box, 6, 36, 180, 40, "first");
    TEdit& second = Place<TEdit>(box, 6, 86, 180, 20, "second");
};

TEST_F(GroupBox, AltWithItsCaptionFocusesTheFirstChildThatTakesTheKeyboard) {
    form.Show();
    ASSERT_EQ(form.ActiveControl(), &outside);
    const char u = "у"_w[0];
    Alt(u);
    EXPECT_EQ(form.ActiveControl(), &first) << "the label before it takes no keyboard";

    // A child that cannot take the keyboard is passed over; none left, no move.
    outside.SetFocus();
    first.SetEnabled(false);
    Alt(u);
    EXPECT_EQ(form.ActiveControl(), &second);
    outside.SetFocus();
    second.SetVisible(false);
    Alt(u);
    EXPECT_EQ(form.ActiveControl(), &outside);

    // A disabled box reaches nothing inside, even an enabled child.
    first.SetEnabled(true);
    box.SetEnabled(false);
    Alt(u);
    EXPECT_EQ(form.ActiveControl(), &outside);
}

} // namespace
