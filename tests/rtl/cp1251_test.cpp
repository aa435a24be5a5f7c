#include "rtl/cp1251.h"

#include <gtest/gtest.h>

using namespace kv::literals;
namespace cp = kv::cp1251;

TEST(Cp1251, LiteralsAreConvertedAtCompileTime) {
    static_assert("Спр.Кредит"_w == std::string_view("\xD1\xEF\xF0.\xCA\xF0\xE5\xE4\xE8\xF2"));
    static_assert("ёЁ№"_w == std::string_view("\xB8\xA8\xB9"));
    static_assert(""_w.empty());
    // The eight letters take 16 bytes in UTF-8 and one byte each after conversion.
    EXPECT_EQ("Разговор"_w.size(), 8u);
}

TEST(Cp1251, EveryAssignedByteRoundTripsThroughUtf8) {
    for (int b = 0; b < 256; ++b) {
        if (b == 0x98) continue;
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(cp::fromUtf8(cp::toUtf8(one)), one) << "byte " << b;
    }
}

TEST(Cp1251, Utf8ConversionOfKnownTexts) {
    EXPECT_EQ(cp::toUtf8("Спр.Кредит"_w), "Спр.Кредит");
    EXPECT_EQ(cp::toUtf8("\x98"), "\xEF\xBF\xBD"); // the unassigned byte shows as U+FFFD
    // The expected literal is split because the b would otherwise be read as one more hex digit of
    // the escape.
    EXPECT_EQ(cp::fromUtf8("a€b"), "a\x88"
                                   "b");
    // One substitute per character; one per UTF-8 byte would give six.
    EXPECT_EQ(cp::fromUtf8("日本"), "??");
    EXPECT_EQ(cp::fromUtf8("x\xC3"), "x?");      // cut sequence
    EXPECT_EQ(cp::fromUtf8("\x80y", '_'), "_y"); // stray continuation byte
}

TEST(Cp1251, UpperAndLowerCaseFollowTheCodePage) {
    struct Case {
        std::string_view Lower, Upper;
    };
    const Case cases[] = {
        {"abc xyz"_w, "ABC XYZ"_w},
        {"абвгдежзийклмнопрстуфхцчшщъыьэюя"_w, "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"_w},
        {"ё"_w, "Ё"_w},
        {"ђѓљњќћџўіґєїјѕ"_w, "ЂЃЉЊЌЋЏЎІҐЄЇЈЅ"_w},
        {"№ 12, µ «»"_w, "№ 12, µ «»"_w},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cp::upperCase(c.Lower), c.Upper) << cp::toUtf8(c.Lower);
        EXPECT_EQ(cp::lowerCase(c.Upper), c.Lower) << cp::toUtf8(c.Upper);
    }
}

TEST(Cp1251, CaseInsensitiveComparison) {
    EXPECT_TRUE(cp::sameText("Кредит"_w, "кРЕДИТ"_w));
    EXPECT_TRUE(cp::sameText("ёлка"_w, "ЁЛКА"_w));
    // ё and е stay different letters, as only case is ignored.
    EXPECT_FALSE(cp::sameText("ёлка"_w, "елка"_w));
    EXPECT_FALSE(cp::sameText("abc", "abcd"));
    EXPECT_LT(cp::compareText("abc", "ABD"), 0);
    EXPECT_LT(cp::compareText("ab", "AB c"), 0);
    EXPECT_GT(cp::compareText("я"_w, "А"_w), 0); // Cyrillic sorts after Latin by byte
    // Bytes have to be compared as unsigned: Cyrillic letters lie above 0x7F and would be negative
    // as signed char.
    EXPECT_GT(cp::compareText("а"_w, "z"), 0);
    EXPECT_EQ(cp::compareText("", ""), 0);
}
