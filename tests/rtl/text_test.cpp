/*
 * Checks three helpers on string views: reading a 32-bit integer, trimming blanks and finding
 * where a value ends. Integer reading is strict and is tested with one table of accepted and one
 * of refused texts, while the search is tried with its end at each place of a twenty-byte text.
 */
#include "rtl/text.h"

#include <gtest/gtest.h>
#include <string>

TEST(StrToInt, AcceptsSignDecimalAndHexOnly) {
    struct Case {
        std::string_view Text;
        std::int32_t Value;
    };
    // Hexadecimal digits may fill all 32 bits, so $FFFFFFFF reads as -1 and $100000000 is one too
    // many. Decimal numbers must fit the signed range.
    const Case accepted[] = {
        {"0", 0},
        {"007", 7},
        {"+7", 7},
        {"-7", -7},
        {"$1F", 31},
        {"$1f", 31},
        {"-$10", -16},
        {"+$0", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$7FFFFFFF", 2147483647},
        {"$FFFFFFFF", -1},
        {"0x10", 16},
        {"-0X1f", -31},
        {"0000000000000000000012", 12},
    };
    for (const Case& c : accepted)
        EXPECT_EQ(kv::tryStrToInt(c.Text), c.Value) << c.Text;

    // The whole text has to be the number, so blanks and even a trailing NUL refuse it; that last
    // view needs its explicit length.
    const std::string_view refused[] = {"",    "-",          "+",           "$",
                                        "-$",  "2147483648", "-2147483649", "$100000000",
                                        " 1",  "1 ",         "1 2",         "0x",
                                        "1.0", "12a",        "--1",         "+-1",
                                        "$G",  "1e3",        "\xB3",        std::string_view("1\0", 2)};
    for (const std::string_view text : refused)
        EXPECT_FALSE(kv::tryStrToInt(text)) << text;
}

TEST(TrimBlanks, RemovesSpacesAndControlCharactersAtBothEnds) {
    // Being checked at compile time, trimBlanks has to stay constexpr.
    static_assert(kv::trimBlanks(" \t\r\n x y \x01") == "x y");
    EXPECT_EQ(kv::trimBlanks(std::string_view("\0a\0", 3)), "a");
    EXPECT_EQ(kv::trimBlanks("   "), "");
    EXPECT_EQ(kv::trimBlanks("\xA0x\xA0"), "\xA0x\xA0"); // a no-break space is text
}

// The scan goes eight bytes a step: a break or NUL at any place of a step,
// next to bytes just above CR or with the top bit set, ends the value there.
TEST(ValueEnd, FindsTheFirstBreakOrNulAtEveryPlace) {
    for (const char end : {'\r', '\n', '\0'}) {
        // Twenty bytes make two full steps of eight and a rest of four.
        for (std::size_t at = 0; at < 20; ++at) {
            std::string text(20, '\x0E');
            for (std::size_t i = 0; i < text.size(); i += 3)
                text[i] = static_cast<char>(0x80 + i);
            text[at] = end;
            // A second end right behind the first must not be reported instead of it. At 19 it
            // falls on the same byte.
            text[std::min<std::size_t>(at + 1, 19)] = '\r';
            EXPECT_EQ(kv::valueEnd(text), at) << int{end} << ' ' << at;
        }
    }
    EXPECT_EQ(kv::valueEnd("\x0E\x0F\x1F\x7F\x80\xFF\x0D"), 6u);
    EXPECT_EQ(kv::valueEnd(""), 0u);
    // Without an end the answer is the length of the text, here 18.
    EXPECT_EQ(kv::valueEnd("no end at all here"), 18u);
}
