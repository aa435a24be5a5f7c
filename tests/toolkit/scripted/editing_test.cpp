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

// Types into plain and masked edits through the scripted keyboard, and clicks into a long text,
// checking the text, selection and caret after each stage. The tests place edits on the fixture's
// Form, show it, and send input with Type, Press and Click to the focused edit, at first the one
// placed first. Later stages build on the text and caret left by earlier ones, so their order
// matters.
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
    // One change is reported for each character typed, not one for the whole word.
    EXPECT_EQ(changes, 6);

    Press(keys::kHome);
    Press(keys::kRight, shift::kShift);
    Press(keys::kRight, shift::kShift);
    EXPECT_EQ(ed.SelText(), "Ив"_w);
    Type("П"_w);
    EXPECT_EQ(ed.Text(), "Панов"_w) << "typing replaces the selection";
    Press(keys::kEnd);
    // Backspace takes the last letter and leaves "Пано"; Left then puts the caret before the "о",
    // which Delete removes.
    Press(keys::kBack);
    Press(keys::kLeft);
    Press(keys::kDel);
    EXPECT_EQ(ed.Text(), "Пан"_w);
    // Three letters are there and six are typed, so the first five fit the limit of eight and the
    // last is dropped.
    Type("ЁЖЗЭЮЯ"_w);
    EXPECT_EQ(ed.Text(), "ПанЁЖЗЭЮ"_w) << "the ninth character is refused";
    EXPECT_EQ(ed.CaretPos(), 8);
}

TEST_F(Editing, ShiftWithLeftAndRightExtendsAndShrinksTheSelection) {
    TEdit& ed = Place<TEdit>(Form, 10, 10, 200, 21);
    ed.SetText("abcdef");
    Form.Show();
    struct Step {
        int Key;
        kv::winsys::ShiftState Held;
        const char* Selected;
        int Caret;
        const char* Why;
    };
    // One end of the selection stays fixed while Shift moves the caret, and a plain move drops it.
    // Near the end of the table the fixed end is 2: the caret goes to 1, then 0, and a further
    // Shift+Left at the start must not disturb it, or the Shift+Right after it would not give "b".
    for (const Step& s : {
             Step{keys::kEnd, shift::kNone, "", 6, "at the end"},
             Step{keys::kLeft, shift::kShift, "f", 5, "Shift+Left selects leftwards"},
             Step{keys::kLeft, shift::kShift, "ef", 4, "and extends"},
             Step{keys::kRight, shift::kShift, "f", 5, "Shift+Right shrinks it back"},
             Step{keys::kHome, shift::kNone, "", 0, "at the start"},
             Step{keys::kLeft, shift::kShift, "", 0, "nothing left of the start to select"},
             Step{keys::kRight, shift::kShift, "a", 1, "rightwards"},
             Step{keys::kRight, shift::kShift, "ab", 2, ""},
             Step{keys::kRight, shift::kShift, "abc", 3, ""},
             Step{keys::kLeft, shift::kShift, "ab", 2, "Shift+Left shrinks a rightward selection"},
             Step{keys::kLeft, shift::kShift, "a", 1, ""},
             Step{keys::kLeft, shift::kShift, "", 0, "down to nothing at the start"},
             Step{keys::kRight, shift::kNone, "", 1, ""},
             Step{keys::kRight, shift::kNone, "", 2, ""},
             Step{keys::kLeft, shift::kShift, "b", 1, ""},
             Step{keys::kLeft, shift::kShift, "ab", 0, "a leftward selection reaching the start"},
             Step{keys::kLeft, shift::kShift, "ab", 0, "kept at the start"},
             Step{keys::kRight, shift::kShift, "b", 1, "and shrunk from there"},
         }) {
        Press(s.Key, s.Held);
        EXPECT_EQ(ed.SelText(), s.Selected) << s.Why;
        EXPECT_EQ(ed.CaretPos(), s.Caret) << s.Why;
    }
    EXPECT_EQ(ed.Text(), "abcdef") << "selecting changed nothing";
}

TEST_F(Editing, ReadOnlyAndUpperCase) {
    TEdit& ro = Place<TEdit>(Form, 10, 10, 200, 21);
    TEdit& up = Place<TEdit>(Form, 10, 40, 200, 21);
    ro.SetReadOnly(true);
    // Read-only stops the keyboard, not the program: this text is taken, and setting it does not
    // count as a modification.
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

    // The digits that get through are 15, 12 and 2026. The refused letters use up no place in the
    // mask, and the dots are never typed.
    Type("15a1Я22026"_w);
    EXPECT_EQ(date.Text(), "15.12.2026") << "letters are refused; literals are stepped over";
    EXPECT_TRUE(date.IsComplete());

    time.SetFocus();
    // The 5 goes into a two-digit field; the colon closes that field early, and the 5 moves right
    // behind a blank.
    Type("5:07");
    EXPECT_EQ(time.Text(), " 5:07") << "a separator typed ends the field, its digits right-aligned";
    // A masked text keeps its length: the digit turns back into a blank, and that blank makes the
    // edit incomplete.
    Press(keys::kBack);
    EXPECT_EQ(time.Text(), " 5:0 ");
    EXPECT_FALSE(time.IsComplete());

    dur.SetFocus();
    // A letter that is a literal of the mask ends a field just as the colon does: "12" is moved
    // right in its three places, and 30 fills the next two.
    Type("12м30"_w);
    EXPECT_EQ(dur.Text(), " 12м.30с."_w);
    dur.SetText("");
    // Emptied, the edit still shows its literals, with a blank for each digit.
    EXPECT_EQ(dur.EditText(), "   м.  с."_w);
}

} // namespace

// A click puts the caret at the place nearest to it, the first of two as
// near; the text past the field's edge does not change where that is.
TEST_F(Editing, AClickPutsTheCaretAtTheNearestPlaceOfALongText) {
    TEdit& ed = Place<TEdit>(Form, 10, 10, 120, 21, "edPhones");
    std::string text;
    while (text.size() < 2000)
        text += "4951234567, AVAW ";
    ed.SetText(text);
    Form.Show();
    // Measures the whole text before a place, not a sum of single letters, so pairs drawn closer
    // together, as in "AVAW", are counted as drawn. The 1 is the field's left edge.
    const auto offset = [&](std::size_t place) {
        return 1 + Form.TextExtent(ed.EffectiveFont(), std::string_view(text).substr(0, place)).width;
    };
    for (const int x : {0, 1, 2, 5, 9, 14, 30, 57, 80, 110, 119}) {
        std::size_t nearest = 0;
        // Works out the answer independently of the edit. Forty places are enough only while they
        // reach past the field's 120 pixels; a wider field would need more.
        for (std::size_t place = 0; place <= 40; ++place)
            if (std::abs(offset(place) - x) < std::abs(offset(nearest) - x)) nearest = place;
        Click(ed, {x, 10});
        EXPECT_EQ(ed.CaretPos(), static_cast<int>(nearest)) << "at x " << x;
        EXPECT_EQ(ed.SelLength(), 0);
    }
}
