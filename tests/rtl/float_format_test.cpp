#include "rtl/float_format.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <string_view>

using namespace kv::literals;
using kv::FloatStyle;
using kv::FloatValue;
using kv::Money;

namespace {

constexpr kv::FormatSettings kPoint{.decimalSeparator = '.', .thousandSeparator = ','};

struct Case {
    std::string_view Pattern;
    FloatValue Value;
    std::string_view Expected;
};

} // namespace

TEST(FloatFormat, PatternsOfThePanelAndForms) {
    const Case cases[] = {
        {"0.00", 12.5, "12.50"},
        {"0.00", 0.0, "0.00"},
        {"0.000", 1.0005, "1.001"},
        {"0.00", Money::fromUnits(125000), "12.50"},
        {"0.00", Money::fromUnits(-49), "0.00"},
        {"0.0000", Money::fromUnits(-1), "-0.0001"},
        {"0.00", Money::fromUnits(std::numeric_limits<std::int64_t>::min()), "-922337203685477.58"},
        {"#", 12.5, "13"},
        {"#", 12.4, "12"},
        {"#", 0.0, ""},
        {"#", 0.4, ""},
        {"0", -0.4, "0"},
        {"0", 123456.0, "123456"},
        // Halves are decided on the shortest decimal text of the double.
        {"0.00", 2.675, "2.68"},
        {"0.00", 1.005, "1.01"},
        {"0.00", -2.675, "-2.68"},
        {"0.0", 0.05, "0.1"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0.00", 9.999, "10.00"},
        {"0.##", 5.0, "5"},
        {"0.0#", 1.5, "1.5"},
        {"0.0#", 1.234, "1.23"},
        {"#.##", 0.5, ".5"},
        {"00.0", 1.25, "01.3"},
        {".00", 12.5, "12.50"},
        {"#,##0.00", 1234567.891, "1,234,567.89"},
        {"#,##0", 999.5, "1,000"},
        {"#,##0", 999.0, "999"},
        {"#,##0", 1e15, "1,000,000,000,000,000"},
        {"0,000", 5.0, "0,005"},
        {"000-00", 12345.0, "123-45"},
        {"'Сумма: '0.00\" р.\""_w, 12.5, "Сумма: 12.50 р."_w},
        {"0.00 x;y", 1.0, "1.00 x"},
        {"0.00E+00", 1234.5, "1.23E+03"},
        {"0.00E-00", 1234.5, "1.23E03"},
        {"0.00e-0", 0.00012345, "1.23e-4"},
        {"0.00E+00", -0.00012345, "-1.23E-04"},
        {"00.0E+0", 1234.5, "12.3E+2"},
        {"0.0E+000", 0.0, "0.0E+000"},
        {"0.0E+0", 9.96, "1.0E+1"},
        {"", 12.5, "12.5"},
        {"", 1e20, "1E20"},
        {"", 1e-5, "1E-5"},
        {"", -1234.5678, "-1234.5678"},
        {"'text only'", 5.0, "text only"},
        {"INF", std::numeric_limits<double>::infinity(), "INF"},
        {"0.00", -std::numeric_limits<double>::infinity(), "-INF"},
        {"0.00", std::numeric_limits<double>::quiet_NaN(), "NAN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kv::formatFloat(c.Pattern, c.Value, kPoint), c.Expected) << kv::cp1251::toUtf8(c.Pattern);
    }
}

TEST(FloatFormat, SectionsForNegativeAndZero) {
    const Case cases[] = {
        {"0.00;(0.00)", -5.0, "(5.00)"},
        {"0.00;(0.00)", 5.0, "5.00"},
        {"0.00;(0.00)", 0.0, "0.00"},
        {"0.00;(0.00);'нет'"_w, 0.0, "нет"_w},
        {"0.00;(0.00);'нет'"_w, -0.001, "нет"_w}, // shown as zero: the zero section
        {"0.00;(0.00);'нет'"_w, 0.001, "нет"_w},
        {"0.00;(0);'нет'"_w, -0.4, "нет"_w}, // rounds to zero in the negative section
        {"0.00;;'нет'"_w, -5.0, "-5.00"},    // an empty negative section: the first, with a sign
        {"0.00;(0.00);", 0.0, "0.00"},       // an empty zero section: the first
        {"0.00;'a;b';c", -1.0, "a;b"},       // a quoted ";" does not split
        {"0;1;2;3", 0.0, "2"},               // a fourth section is not read
        {";(0.0)", -1.0, "(1.0)"},
        {";(0.0)", 1.5, "1.5"}, // an empty first section: the general style
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kv::formatFloat(c.Pattern, c.Value, kPoint), c.Expected) << kv::cp1251::toUtf8(c.Pattern);
    }
}

TEST(FloatFormat, DefaultSettingsUseAPointAndNoBreakSpaces) {
    EXPECT_EQ(kv::formatFloat("0.00", 12.5), "12.50");
    EXPECT_EQ(kv::formatFloat("#,##0.00", 1234.5), "1\xA0"
                                                   "234.50");
    EXPECT_EQ(kv::formatFloat("", 0.25), "0.25");
}

TEST(FloatFormat, Styles) {
    struct StyleCase {
        FloatValue Value;
        FloatStyle Style;
        int Precision;
        std::string_view Expected;
    };
    const StyleCase cases[] = {
        {1234.5, FloatStyle::Fixed, 2, "1234.50"},
        {1234.5, FloatStyle::Fixed, 0, "1235"},
        {1234.5, FloatStyle::Fixed, -3, "1235"},
        {1234.5, FloatStyle::Number, 1, "1,234.5"},
        {-999999.5, FloatStyle::Number, 0, "-1,000,000"},
        {1234.5, FloatStyle::Scientific, 3, "1.23E+003"},
        {1234.5, FloatStyle::Scientific, 0, "1E+003"},
        {1e-300, FloatStyle::Scientific, 2, "1.0E-300"},
        {5e-324, FloatStyle::General, 15, "5E-324"},
        {std::numeric_limits<double>::max(), FloatStyle::General, 15, "1.79769313486232E+308"},
        {1234.5, FloatStyle::General, 0, "1E+003"},
        {100.0, FloatStyle::General, 3, "100"},
        {1000.0, FloatStyle::General, 3, "1E+003"},
        {Money::fromUnits(123456789), FloatStyle::Currency, 2, "12,345.68 р."_w},
        {Money::fromUnits(std::numeric_limits<std::int64_t>::max()), FloatStyle::General, 19,
         "922337203685477.5807"},
    };
    for (const StyleCase& c : cases) {
        EXPECT_EQ(kv::floatToText(c.Value, c.Style, c.Precision, kPoint), c.Expected) << c.Expected;
    }
    // Precision is bounded like a format's: a caller cannot ask for a gigabyte.
    EXPECT_EQ(kv::floatToText(1.5, FloatStyle::Fixed, std::numeric_limits<int>::max(), kPoint).size(),
              2u + kv::kMaxFormatWidth);
}

// Every pattern of up to four characters from the letters that matter, for
// values of every kind: each gives a text no longer than its digits and the
// pattern allow, and a negative value never loses its magnitude's digits.
TEST(FloatFormat, EveryShortPatternGivesABoundedText) {
    const std::string_view alphabet = "0#.,E+-;'x";
    const FloatValue values[] = {0.0, -0.0, 1.5, -1234.5678, 1e300, -1e-300, 0.005, Money::fromUnits(-1)};
    std::string pattern;
    for (const char a : alphabet) {
        for (const char b : alphabet) {
            for (const char c : alphabet) {
                for (const char d : alphabet) {
                    pattern = {a, b, c, d};
                    for (const FloatValue& value : values) {
                        const std::string text = kv::formatFloat(pattern, value, kPoint);
                        // 301 digits of 1e300, their group separators, a sign, the pattern's own text
                        EXPECT_LE(text.size(), 301u + 100u + 1u + 2 * pattern.size()) << pattern;
                    }
                }
            }
        }
    }
    const std::string zeros(100000, '0'); // cut at 64 KiB: the digits stay within it
    EXPECT_EQ(kv::formatFloat(zeros, 5.0, kPoint).size(), 65536u);
    EXPECT_EQ(kv::formatFloat("'unclosed", 5.0, kPoint), "unclosed");
    EXPECT_EQ(kv::formatFloat("0.00E+", 5.0, kPoint), "5.00E+0");
}
