/*
 * Checks the editing rules of a field with a list of phone numbers, whose first Kept characters
 * typing and Backspace may not change. Entering trims the text, makes sure that a non-empty one
 * ends in a comma and sets the kept length; editing then works after that part, and leaving takes
 * one separator off again. The tests either enter a field or construct one in a given state: text,
 * kept length, caret, selection length and modified flag.
 */
#include "forms/phone_list_field.h"
#include "rtl/cp1251.h"

#include <gtest/gtest.h>
#include <string>

namespace kv::forms {
namespace {

using namespace kv::literals;

// A field entered with `text`: as the form finds it when the operator arrives.
tPhoneListField Entered(std::string text) {
    tPhoneListField field(std::move(text), 0, 0, 0, false);
    field.Enter();
    return field;
}

TEST(PhoneListField, EnteringLeavesRoomForOneMoreNumber) {
    struct Case {
        const char* Text;
        const char* Shown;
        std::int32_t Kept;
    };
    // The kept length stops before the last comma but counts a blank in front of it, so the fourth
    // text keeps 9 of its 10 characters. An empty text gets no comma.
    for (const Case c :
         {Case{"123", "123,", 3}, Case{"  123 ", "123,", 3}, Case{"123,", "123,", 3},
          Case{"123, 456 ,", "123, 456 ,", 9}, Case{"", "", 0}, Case{"   ", "", 0}, Case{",", ",", 0}}) {
        const tPhoneListField field = Entered(c.Text);
        EXPECT_EQ(field.Text(), c.Shown) << c.Text;
        EXPECT_EQ(field.Kept(), c.Kept) << c.Text;
        EXPECT_EQ(field.SelStart(), static_cast<int>(field.Text().size())) << "caret at the end";
        EXPECT_EQ(field.SelLength(), 0);
        EXPECT_FALSE(field.Modified()) << "entering changes nothing the operator typed";
    }
}

TEST(PhoneListField, ReadOnlyTypingOnlyAddsAfterTheKeptNumbers) {
    tPhoneListField field = Entered("123");
    // The caret stands right after the kept 123 and before the comma, where only a separator may
    // go.
    tPhoneListField atKept("123,", 3, 3, 0, false);
    EXPECT_FALSE(atKept.Type('4')) << "a digit right after 123 would change the kept number";
    EXPECT_EQ(atKept.Text(), "123,");
    EXPECT_FALSE(atKept.Modified());
    EXPECT_TRUE(atKept.Type(' ')) << "a blank separates";
    EXPECT_EQ(atKept.Text(), "123 ,");
    EXPECT_EQ(atKept.SelStart(), 4);
    EXPECT_TRUE(atKept.Modified());

    for (const char c : std::string("45-6.7_aZ ,"))
        EXPECT_TRUE(field.Type(c)) << c;
    EXPECT_TRUE(field.Type("Я"_w[0]));
    EXPECT_EQ(field.Text(), std::string("123,45-6.7_aZ ,Я"_w));
    EXPECT_TRUE(field.Modified());
    for (const char c : {'+', ';', '#', '\t', '"', '\x7F', '\xB8' /* ё is below 192 */})
        EXPECT_FALSE(field.Type(c)) << int(c);

    tPhoneListField inside("123,45", 3, 1, 0, false);
    EXPECT_FALSE(inside.Type(',')) << "nothing goes inside the kept part";
    EXPECT_FALSE(inside.Type('9'));
    EXPECT_EQ(inside.Text(), "123,45");
}

TEST(PhoneListField, TypingReplacesTheSelectionAndKeepsAtMostAHundredAfterIt) {
    // Caret 5 with 2 selected covers the 5 and the 6; the 9 takes their place, giving 123,497 with
    // the caret at 6.
    tPhoneListField field("123,4567", 3, 5, 2, false);
    ASSERT_TRUE(field.Type('9'));
    EXPECT_EQ(field.Text(), "123,497");
    EXPECT_EQ(field.SelStart(), 6);
    EXPECT_EQ(field.SelLength(), 0);

    const std::string tail(150, '5');
    // Only the text after the caret is cut: of the 150 fives 100 stay, so the result has 4 + 1 +
    // 100 = 105 characters.
    tPhoneListField longTail("123," + tail, 3, 4, 0, false);
    ASSERT_TRUE(longTail.Type('1'));
    EXPECT_EQ(longTail.Text(), "123,1" + std::string(100, '5'));
}

TEST(PhoneListField, BackspaceNeverReachesTheKeptPartOrItsSeparator) {
    // Two erasures bring the caret from 6 to 4, which is the kept 3 plus the separator; from there
    // Backspace is refused.
    tPhoneListField field("123,45", 3, 6, 0, false);
    field.EraseBack();
    EXPECT_EQ(field.Text(), "123,4");
    EXPECT_EQ(field.SelStart(), 5);
    EXPECT_TRUE(field.Modified());
    field.EraseBack();
    EXPECT_EQ(field.Text(), "123,");
    EXPECT_FALSE(field.Modified()) << "back to what it showed on entry";
    field.EraseBack();
    EXPECT_EQ(field.Text(), "123,") << "the separator after the kept part stays";
    EXPECT_EQ(field.SelStart(), 4);

    tPhoneListField typedThenRefused("123,45", 3, 4, 0, true);
    typedThenRefused.EraseBack();
    EXPECT_EQ(typedThenRefused.Text(), "123,45");
    EXPECT_TRUE(typedThenRefused.Modified()) << "a refused Backspace keeps what was typed counted";

    tPhoneListField stale("12", 30, 2, 0, false);
    stale.EraseBack();
    EXPECT_EQ(stale.Text(), "12") << "a kept length beyond the text erases nothing";
    EXPECT_FALSE(stale.Type('5'));
}

TEST(PhoneListField, LeavingDropsOneTrailingSeparatorAndKeepsTheFlag) {
    struct Case {
        const char* Text;
        const char* Left;
        bool Changed;
    };
    for (const Case c : {Case{"123,", "123", true}, Case{" 123, ", "123", true}, Case{"123,,", "123,", true},
                         Case{"123,45", "123,45", false}, Case{"", "", false}, Case{",", "", true}}) {
        // Leave's answer tells whether it changed the text, while the modified flag, passed in as
        // true, stays set either way.
        tPhoneListField field(c.Text, 3, 0, 0, true);
        EXPECT_EQ(field.Leave(), c.Changed) << c.Text;
        EXPECT_EQ(field.Text(), c.Left) << c.Text;
        EXPECT_EQ(field.Kept(), static_cast<std::int32_t>(field.Text().size()));
        EXPECT_EQ(field.SelStart(), static_cast<int>(field.Text().size()));
        EXPECT_TRUE(field.Modified());
    }
}

// The order shortened the numbers while the field had the keyboard: what is
// left is all kept, and a separator may still follow it.
TEST(PhoneListField, AKeptLengthBeyondTheTextKeepsTheWholeText) {
    // The kept length 5 acts as 2, the length of the text. The 3 is refused directly after it, but
    // fits once the comma stands between.
    tPhoneListField field("12", 5, 2, 0, false);
    EXPECT_FALSE(field.Type('3'));
    EXPECT_TRUE(field.Type(','));
    EXPECT_TRUE(field.Type('3'));
    EXPECT_EQ(field.Text(), "12,3");
}

TEST(PhoneListField, OutsidePositionsAreClamped) {
    // A caret of 40 becomes 3, the end of the text, which leaves nothing to select, so the length
    // 9 becomes 0.
    const tPhoneListField field("123", -5, 40, 9, false);
    EXPECT_EQ(field.SelStart(), 3);
    EXPECT_EQ(field.SelLength(), 0);
    tPhoneListField negative("123", 0, -2, -1, false);
    EXPECT_EQ(negative.SelStart(), 0);
    EXPECT_EQ(negative.SelLength(), 0);
}

} // namespace
} // namespace kv::forms
