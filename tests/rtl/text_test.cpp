#include "rtl/text.h"

#include <gtest/gtest.h>
#include <string>

TEST(StrToInt, AcceptsSignDecimalAndHexOnly) {
    struct Case {
        std::string_view Text;
        std::int32_t Value;
    };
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

    const std::string_view refused[] = {"",    "-",          "+",           "$",
                                        "-$",  "2147483648", "-2147483649", "$100000000",
                                        " 1",  "1 ",         "1 2",         "0x",
                                        "1.0", "12a",        "--1",         "+-1",
                                        "$G",  "1e3",        "\xB3",        std::string_view("1\0", 2)};
    for (const std::string_view text : refused)
        EXPECT_FALSE(kv::tryStrToInt(text)) << text;
}

TEST(TrimBlanks, RemovesSpacesAndControlCharactersAtBothEnds) {
    static_assert(kv::trimBlanks(" \t\r\n x y \x01") == "x y");
    EXPECT_EQ(kv::trimBlanks(std::string_view("\0a\0", 3)), "a");
    EXPECT_EQ(kv::trimBlanks("   "), "");
    EXPECT_EQ(kv::trimBlanks("\xA0x\xA0"), "\xA0x\xA0"); // a no-break space is text
}
