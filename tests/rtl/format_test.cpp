#include "rtl/cp1251.h"
#include "rtl/date_time.h"
#include "rtl/format.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

using namespace kv::literals;
using kv::FormatArg;
using kv::Money;

namespace {

struct Case {
    std::string_view Fmt;
    std::vector<FormatArg> Args;
    std::string_view Expected;
};

std::string FormatAll(std::string_view fmt, const std::vector<FormatArg>& args) {
    return kv::format(fmt, args);
}

void ExpectAll(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        EXPECT_EQ(FormatAll(c.Fmt, c.Args), c.Expected) << kv::cp1251::toUtf8(c.Fmt);
    }
}

// The point-and-comma settings some call sites ask for explicitly.
constexpr kv::FormatSettings kPoint{.decimalSeparator = '.', .thousandSeparator = ','};

} // namespace

TEST(Format, TextsOfTheModule) {
    ExpectAll({
        {"Зависших объектов: %d"_w, {3}, "Зависших объектов: 3"_w},
        {"Присоединен вызов [Канал=%d,АОН=%s,Инф.=%s]"_w,
         {5, "4951234567", "ТЕСТ"_w},
         "Присоединен вызов [Канал=5,АОН=4951234567,Инф.=ТЕСТ]"_w},
        {"Отсоединен вызов [Канал=%d,АОН=%s]"_w, {12, ""}, "Отсоединен вызов [Канал=12,АОН=]"_w},
        {"Номер \"%s\". Не настроены параметры тарификации!"_w,
         {"84951234567"},
         "Номер \"84951234567\". Не настроены параметры тарификации!"_w},
        {"Код \"8%s\"не найден в базе данных!"_w, {"495"}, "Код \"8495\"не найден в базе данных!"_w},
        {"%s (%s)", {"МОСКВА"_w, "123456"}, "МОСКВА (123456)"_w},
        {"??? (%d)", {3}, "??? (3)"},
        {"?\?\?(%2d)", {7}, "?\?\?( 7)"},
        {"?\?\?(%2d)", {123}, "?\?\?(123)"},
        {"тип услуги №%d"_w, {13}, "тип услуги №13"_w},
        {"%s,%d", {"12.50000", 0}, "12.50000,0"},
        {"%d,%d", {60, -2}, "60,-2"},
        // A format may use fewer arguments than it is given.
        {"%d", {125, 0, 2, 5}, "125"},
        {"%s", {"Спр.Кредит"_w, 10}, "Спр.Кредит"_w},
    });
}

TEST(Format, DurationsOfTheForms) {
    ExpectAll({
        {"%4sм.%2sс."_w, {"", ""}, "    м.  с."_w},
        {"%4dм.%2dс."_w, {2, 5}, "   2м. 5с."_w},
        {"  Разговор %4d:%2.2dс."_w, {2, 5}, "  Разговор    2:05с."_w},
        {"%4d:%2.2dс."_w, {12345, 0}, "12345:00с."_w},
        {"%d:%2.2d", {3, 7}, "3:07"},
        // The second pass of a talk line, after its date-time pass.
        {"Разговор %4d:%2.2dс. 14.12.2026 12:30"_w, {2, 5}, "Разговор    2:05с. 14.12.2026 12:30"_w},
    });
}

TEST(Format, ArgumentIndexPicksAndContinues) {
    const std::vector<FormatArg> forms{"автоматика"_w, "автоматике"_w, 11};
    EXPECT_EQ(FormatAll("%1:s", forms), "автоматике"_w);
    EXPECT_EQ(FormatAll("%0:s", forms), "автоматика"_w);
    EXPECT_EQ(FormatAll("%1:s %d", forms), "автоматике 11"_w);
    ExpectAll({
        {"%2:s%0:s%s", {"a", "b", "c"}, "cab"},
        {"%0:s%0:s%0:s", {"x"}, "xxx"},
        {"%1:-4s|", {"a", "b"}, "b   |"},
        {"%1:5s|", {"a", "b"}, "    b|"},
    });
}

TEST(Format, DescriptionsAlignInColumns) {
    const std::string line = kv::format("%-8s -> %s", "12345", "МОСКВА (123456)"_w);
    EXPECT_EQ(line, "12345    -> МОСКВА (123456)"_w);
    EXPECT_EQ(kv::format("%-8s -> %s", "84951234567", "x"), "84951234567 -> x"); // never cut
    // The line built above is 27 bytes long: 8 for the padded code, 4 for the arrow with its
    // blanks and 15 for the name with its number. That leaves 13 blanks to reach column 40.
    EXPECT_EQ(kv::format("%-40s |%s-%s", line, "Спр.Кредит"_w, "Срочный"_w),
              line + std::string(40 - 27, ' ') + " |" + std::string("Спр.Кредит-Срочный"_w));
    EXPECT_EQ(kv::format("%-40s |%s", std::string(45, 'z'), "T"), std::string(45, 'z') + " |T");
    EXPECT_EQ(kv::format("%-25s %s", "ПОДОЛЬСК"_w, "4967"),
              std::string("ПОДОЛЬСК"_w) + std::string(17, ' ') + " 4967");
    // Windows-1251 has one byte per letter: the width counts it once.
    EXPECT_EQ(kv::format("%-8s|", "Москва"_w), "Москва  |"_w);
}

TEST(Format, TariffCacheNames) {
    // Precision on a hexadecimal number is a minimum digit count filled with zeros: 60 is 3C, so
    // eight digits give 0000003C. An int of -1 already fills its 32 bits with eight F digits.
    const std::string seconds = kv::format("%.8x", 60);
    const std::string none = kv::format("%.8x", -1);
    const std::string sideA = kv::format("%.1x", 1);
    EXPECT_EQ(seconds, "0000003C");
    EXPECT_EQ(none, "FFFFFFFF");
    EXPECT_EQ(sideA, "1");
    // Six characters in a width of 32 get 26 blanks in front. A minus without a width, as in %-s,
    // pads nothing, so "101,202" runs straight into the final "1".
    EXPECT_EQ(kv::format("%s%s%32s%s%-s%s", "20261214123001", seconds, "495123", none, "101,202", sideA),
              "20261214123001"
              "0000003C" +
                  std::string(26, ' ') + "495123FFFFFFFF101,2021");
    EXPECT_EQ(kv::format("%s%32s%s%-s%32s%s", "t", "b", none, "", "a", none),
              "t" + std::string(31, ' ') + "bFFFFFFFF" + std::string(31, ' ') + "aFFFFFFFF");
}

TEST(Format, LogFileNamePattern) {
    // Quotes and backslashes are plain text to the argument formatting.
    EXPECT_EQ(kv::format("%sLogs\\\"YYYY\"_\"MM\"_\"DD\"\\\"HH\"_%s.log", "C:\\Host\\", "pt_Kolvane.dll"),
              "C:\\Host\\Logs\\\"YYYY\"_\"MM\"_\"DD\"\\\"HH\"_pt_Kolvane.dll.log");
}

TEST(Format, Integers) {
    constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
    ExpectAll({
        {"%d", {-5}, "-5"},
        {"%4d", {5}, "   5"},
        {"%-4d|", {5}, "5   |"},
        {"%2.2d", {5}, "05"},
        {"%.3d", {-5}, "-005"},
        {"%5.3d", {-7}, " -007"},
        {"%.1d", {123}, "123"},
        {"%D", {42}, "42"},
        {"%d", {kInt64Min}, "-9223372036854775808"},
        {"%d", {std::numeric_limits<std::uint64_t>::max()}, "18446744073709551615"},
        {"%d", {std::uint32_t{4294967295u}}, "4294967295"},
        {"%d", {std::int16_t{-300}}, "-300"},
        {"%u", {-1}, "4294967295"},
        {"%u", {std::int64_t{-1}}, "18446744073709551615"},
        {"%u", {42}, "42"},
        {"%x", {255}, "FF"},
        {"%X", {171}, "AB"},
        {"%x", {-1}, "FFFFFFFF"},
        {"%x", {std::int64_t{-1}}, "FFFFFFFFFFFFFFFF"},
        {"%x", {std::int64_t{-2}}, "FFFFFFFFFFFFFFFE"},
        {"%x", {kInt64Min}, "8000000000000000"},
        {"%.8x", {30}, "0000001E"},
        {"%4x|", {10}, "   A|"},
        {"%x", {std::uint64_t{0xDEADBEEFCAFEull}}, "DEADBEEFCAFE"},
        {"%*d", {5, 42}, "   42"},
        {"%-*d|", {4, 7}, "7   |"},
        {"%.*d", {3, 7}, "007"},
        {"%*.*d", {6, 3, -7}, "  -007"},
        {"%1:*d", {"skip", 3, 9}, "  9"},
    });
}

TEST(Format, TextsAndCharacters) {
    const std::string owned = "owned";
    const char* none = nullptr;
    ExpectAll({
        {"%.3s", {"abcdef"}, "abc"},
        {"%5.2s|", {"abc"}, "   ab|"},
        {"%.10s", {"abc"}, "abc"},
        {"%s", {'x'}, "x"},
        {"%3s", {'x'}, "  x"},
        {"%.0s|", {'x'}, "|"},
        {"%s|", {none}, "|"},
        {"%s", {owned}, "owned"},
        {"%S", {"upper type letter"}, "upper type letter"},
        {"100%%", {}, "100%"},
        {"%%d%d", {1}, "%d1"},
        {"no specifiers", {1, 2}, "no specifiers"},
        {"", {}, ""},
    });
    const std::string withNul("a\0b", 3);
    EXPECT_EQ(kv::format("[%s]", withNul), std::string("[a\0b]", 5));
}

TEST(Format, FloatsWithTheDefaultSettings) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    ExpectAll({
        {"%f", {3.14159}, "3.14"},
        {"%.0f", {2.5}, "3"},
        {"%.0f", {-2.5}, "-3"},
        {"%.2f", {2.675}, "2.68"},
        {"%.2f", {-0.001}, "0.00"},
        {"%.3f", {1e-10}, "0.000"},
        {"%10.1f|", {3.14159}, "       3.1|"},
        {"%-8.1f|", {-3.14159}, "-3.1    |"},
        {"%f", {Money::fromUnits(125000)}, "12.50"},
        {"%.4f", {Money::fromUnits(-1)}, "-0.0001"},
        {"%.2f", {Money::fromUnits(std::numeric_limits<std::int64_t>::max())}, "922337203685477.58"},
        {"%e", {1234.56789}, "1.23456789000000E+003"},
        {"%.3e", {0.000123456}, "1.23E-004"},
        {"%.1e", {9.96}, "1E+001"},
        {"%e", {0.0}, "0.00000000000000E+000"},
        {"%e", {-1e300}, "-1.00000000000000E+300"},
        {"%g", {1234.5}, "1234.5"},
        {"%g", {0.1 + 0.2}, "0.3"},
        {"%g", {1e20}, "1E+020"},
        {"%g", {1e15}, "1E+015"},
        {"%g", {123456789012345.0}, "123456789012345"},
        {"%g", {0.0001}, "0.0001"},
        {"%g", {0.00001}, "1E-005"},
        {"%g", {-2.5e-7}, "-2.5E-007"},
        {"%g", {0.0}, "0"},
        {"%.3g", {1234.5}, "1.23E+003"},
        {"%n",
         {1234567.891},
         "1\xA0"
         "234\xA0"
         "567.89"},
        {"%.0n",
         {999.5},
         "1\xA0"
         "000"},
        {"%n", {-12.0}, "-12.00"},
        {"%m", {1234.5}, "1\u00A0234.50 р."_w},
        {"%m", {Money::fromUnits(-125000)}, "-12.50 р."_w},
        {"%m", {Money::fromUnits(-5)}, "0.00 р."_w},
        {"%.0m", {2.5}, "3 р."_w},
        {"%m %s", {Money::fromUnits(125000), "руб."_w, 643}, "12.50 р. руб."_w},
        {"%f", {kInf}, "INF"},
        {"%e", {-kInf}, "-INF"},
        {"%6g|", {std::numeric_limits<double>::quiet_NaN()}, "   NAN|"},
    });
}

TEST(Format, SettingsChangeSeparatorsAndCurrency) {
    const std::vector<FormatArg> args{1234567.5};
    EXPECT_EQ(kv::format(kPoint, "%f %n %e", std::vector<FormatArg>{1234567.5, 1234567.5, 1234567.5}),
              "1234567.50 1,234,567.50 1.23456750000000E+006");
    EXPECT_EQ(kv::format(kv::FormatSettings{.thousandSeparator = '\0'}, "%n", args), "1234567.50");

    using kv::CurrencyPlacement;
    struct Placement {
        CurrencyPlacement Placement;
        std::string_view Expected;
    };
    const Placement placements[] = {
        {CurrencyPlacement::Before, "-$1.50"},
        {CurrencyPlacement::After, "-1.50$"},
        {CurrencyPlacement::BeforeSpaced, "-$ 1.50"},
        {CurrencyPlacement::AfterSpaced, "-1.50 $"},
    };
    for (const Placement& p : placements) {
        const kv::FormatSettings dollars{
            .decimalSeparator = '.', .currencyString = "$", .currencyPlacement = p.Placement};
        // The minus sign leads whatever the placement.
        const std::string text = kv::format(dollars, "%m", std::vector<FormatArg>{-1.5});
        EXPECT_EQ(text, p.Expected) << static_cast<int>(p.Placement);
    }
}

TEST(Format, HostileFormatsAreErrorsNeverReads) {
    const std::string hugeIndex = "%" + std::string(40, '9') + ":s";
    const std::string hugeWidth = "%" + std::string(40, '9') + "s";
    const std::string nulType("%\0", 2);
    const std::vector<Case> cases = {
        {"%", {1}, ""},
        {"abc%", {1}, ""},
        {"%5", {1}, ""},
        {"%-", {1}, ""},
        {"%1:", {1, 2}, ""},
        {"%.", {1}, ""},
        {"%.s", {"a"}, ""},
        {"%5.d", {1}, ""},
        {"%k", {1}, ""},
        {"%ld", {1}, ""},
        {"%5%", {1}, ""},
        {"%-5-s", {"a"}, ""},
        {"%1:-:s", {"a", "b"}, ""},
        {"%:s", {"a"}, ""},
        {"%1.2.3f", {1.0}, ""},
        {nulType, {1}, ""},
        // missing arguments
        {"%d", {}, ""},
        {"%s%s", {"a"}, ""},
        {"%1:s%s", {"a", "b"}, ""},
        {"%*d", {5}, ""},
        {"%5:s", {"a", "b"}, ""},
        {hugeIndex, {"a"}, ""},
        // arguments of the wrong kind
        {"%d", {"12"}, ""},
        {"%d", {'1'}, ""},
        {"%d", {1.0}, ""},
        {"%x", {Money::fromUnits(1)}, ""},
        {"%s", {12}, ""},
        {"%s", {1.5}, ""},
        {"%s", {Money::fromUnits(1)}, ""},
        {"%f", {12}, ""},
        {"%m", {"12.5"}, ""},
        {"%*d", {"5", 1}, ""},
        {"%.*f", {2.0, 1.0}, ""},
        // sizes no format may ask for
        {"%999999999d", {1}, ""},
        {"%4097s", {"a"}, ""},
        {"%.999999999f", {1.0}, ""},
        {"%.4097d", {1}, ""},
        {hugeWidth, {"a"}, ""},
        {"%*d", {-1, 1}, ""},
        {"%*d", {4097, 1}, ""},
        {"%.*d", {std::uint64_t{1} << 40, 1}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(FormatAll(c.Fmt, c.Args), kv::FormatError) << c.Fmt;
        EXPECT_FALSE(kv::tryFormat(c.Fmt, c.Args).has_value()) << c.Fmt;
    }
    EXPECT_EQ(kv::format("%4096s", "a").size(), 4096u); // the limit itself is allowed
}

TEST(Format, ErrorNamesTheSpecifierAtFault) {
    try {
        (void)kv::format("ok %d then %s", 1, 2);
        // Reached only if the call returns normally; without it, a format that wrongly succeeded
        // would let the test pass without checking anything.
        FAIL() << "no error";
    } catch (const kv::FormatError& error) {
        // The offset is that of the percent sign, counted from zero: "ok %d then " takes positions
        // 0 to 10, so the failing %s begins at 11.
        EXPECT_EQ(error.offset(), 11u);
        EXPECT_NE(std::string(error.what()).find("text argument expected"), std::string::npos)
            << error.what();
    }
}

TEST(Format, ResultSizeIsBounded) {
    std::string many;
    for (int i = 0; i < 5000; ++i)
        many += "%4096d";
    EXPECT_THROW(FormatAll(many, std::vector<FormatArg>(5000, FormatArg(1))), kv::FormatError);
}

TEST(Format, TryFormatAnswersWhatFormatAnswers) {
    EXPECT_EQ(kv::tryFormat("%s-%d", "a", 1), "a-1");
    EXPECT_EQ(kv::tryFormat(kPoint, "%.1f", std::vector<FormatArg>{2.25}), "2.3");
    EXPECT_EQ(kv::tryFormat("%d", "x"), std::nullopt);
}

// Every format of up to four characters from the letters that matter, over a
// fixed argument list: each is either formatted or refused, the same way by
// both forms, and never reads past the arguments.
TEST(Format, EveryShortFormatIsFormattedOrRefused) {
    const std::string_view alphabet = "%-1*.:dsxfm9";
    const std::vector<FormatArg> args{3, "text", 2.5, 'c', Money::fromUnits(10000)};
    std::string fmt;
    std::size_t refused = 0;
    std::size_t formatted = 0;
    const auto check = [&] {
        const std::optional<std::string> quiet = kv::tryFormat(fmt, args);
        try {
            const std::string loud = FormatAll(fmt, args);
            ASSERT_TRUE(quiet.has_value()) << fmt;
            EXPECT_EQ(*quiet, loud) << fmt;
            ++formatted;
        } catch (const kv::FormatError&) {
            ASSERT_FALSE(quiet.has_value()) << fmt;
            ++refused;
        }
    };
    for (const char a : alphabet) {
        for (const char b : alphabet) {
            for (const char c : alphabet) {
                for (const char d : alphabet) {
                    fmt = {a, b, c, d};
                    check();
                }
            }
        }
    }
    EXPECT_GT(refused, 0u);
    EXPECT_GT(formatted, 0u);
}

// Templates carry one format for two passes: first as a date-time format
// (quoted parts pass through), then as an argument format, or the other way.
TEST(Format, TwoPassFormatsOfTheTemplates) {
    const double talkStart = kv::encodeDate(2026, 12, 14) + kv::encodeTime(12, 30, 0, 0);
    // The date-time pass copies quoted parts and drops their quotes, so the %4d and %2.2d inside
    // them survive for the argument pass that follows.
    const std::string_view shortTalkInfo = "\"Разговор %4d:%2.2dс. \"DD\".\"MM\".\"YYYY HH\":\"NN"_w;
    // Guards the conversion to one byte per letter: with its nine Cyrillic letters left in UTF-8
    // the template would be 54 bytes long.
    ASSERT_EQ(shortTalkInfo.size(), 45u);
    const int duration = 125;
    // The inner call must run first, as the specifiers are still quoted then. 125 seconds split
    // into 2 minutes and 5 seconds, printed as "   2:05".
    EXPECT_EQ(kv::format(kv::formatDateTime(shortTalkInfo, talkStart), duration / 60, duration % 60),
              "Разговор    2:05с. 14.12.2026 12:30"_w);

    const double lineTime = kv::encodeDate(2024, 3, 5) + kv::encodeTime(16, 5, 0, 0);
    // Here arguments go in first. Both %s stand inside quotes, so letters in the inserted path and
    // module name are not taken for date fields by the second pass, and only YYYY, MM, DD and HH
    // are replaced.
    const std::string pattern =
        kv::format("\"%sLogs\\\"YYYY\"_\"MM\"_\"DD\"\\\"HH\"_%s.log\"", "C:\\Host\\", "pt_Kolvane.dll");
    EXPECT_EQ(kv::formatDateTime(pattern, lineTime), "C:\\Host\\Logs\\2024_03_05\\16_pt_Kolvane.dll.log");
}
