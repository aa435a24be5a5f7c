// Typing into edits and masked edits through the keyboard of the headless desktop.
#include "rtl/cp1251.h"
#include "toolkit/edit.h"
#include "toolkit/mask_edit.h"
#include "toolkit/scripted/form_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::toolkit;
using namespace kv::literals;
namespace keys = kv::winsys::keys;
namespace shift = kv::winsys::shift;

class Editing : public test::FormFixture {};

TEST_F(Editing, CyrillicTypedEditedAndLimited) {
    TEdit& ed = Place<TEdit>(Form, 10, 10, 200, 21, "edName");
    ed.MaxLength = 8;
    int changes = 0;
    ed.OnChange = [&](TEdit&) { ++changes; };
    Form.Show();
    ASSERT_TRUE(ed.Focused());

    Type("Иванов"_w);
    EXPECT_EQ(ed.Text(), "Иванов"_w);
    EXPECT_TRUE(ed.Modified);
    EXPECT_EQ(changes, 6);

    Press(keys::kHome);
    Press(keys::kRight, shift::kShift);
    Press(keys::kRight, shift::kShift);
    EXPECT_EQ(ed.SelText(), "Ив"_w);
    Type("П"_w);
    EXPECT_EQ(ed.Text(), "Панов"_w) << "typing replaces the selection";
    Press(keys::kEnd);
    Press(keys::kBack);
    Press(keys::kLeft);
    Press(keys::kDel);
    EXPECT_EQ(ed.Text(), "Пан"_w);
    Type("ЁЖЗЭЮЯ"_w);
    EXPECT_EQ(ed.Text(), "ПанЁЖЗЭЮ"_w) << "the ninth character is refused";
    EXPECT_EQ(ed.CaretPos(), 8);
}

TEST_F(Editing, ReadOnlyAndUpperCase) {
    TEdit& ro = Place<TEdit>(Form, 10, 10, 200, 21);
    TEdit& up = Place<TEdit>(Form, 10, 40, 200, 21);
    ro.SetReadOnly(true);
    ro.SetText("abc");
    up.CharCase = TEditCharCase::ecUpperCase;
    Form.Show();
    Type("x");
    Press(keys::kDel);
    EXPECT_EQ(ro.Text(), "abc");
    EXPECT_FALSE(ro.Modified);
    up.SetFocus();
    Type("москва"_w);
    EXPECT_EQ(up.Text(), "МОСКВА"_w);
}

TEST_F(Editing, MaskedEditsOverwriteSkipLiteralsAndRefuseLetters) {
    TMaskEdit& date = Place<TMaskEdit>(Form, 10, 10, 100, 21, "meOrderDate");
    TMaskEdit& time = Place<TMaskEdit>(Form, 10, 40, 100, 21, "meOrderTime");
    TMaskEdit& dur = Place<TMaskEdit>(Form, 10, 70, 100, 21, "meZakDur");
    date.SetEditMask("!99/99/9999;1; ");
    time.SetEditMask("!90:00;1; ");
    dur.SetEditMask("!999м.99с.;1; "_w);
    Form.Show();

    Type("15a1Я22026"_w);
    EXPECT_EQ(date.Text(), "15.12.2026") << "letters are refused; literals are stepped over";
    EXPECT_TRUE(date.IsComplete());

    time.SetFocus();
    Type("5:07");
    EXPECT_EQ(time.Text(), " 5:07") << "a separator typed ends the field, its digits right-aligned";
    Press(keys::kBack);
    EXPECT_EQ(time.Text(), " 5:0 ");
    EXPECT_FALSE(time.IsComplete());

    dur.SetFocus();
    Type("12м30"_w);
    EXPECT_EQ(dur.Text(), " 12м.30с."_w);
    dur.SetText("");
    EXPECT_EQ(dur.EditText(), "   м.  с."_w);
}

} // namespace
