#include "rtl/cp1251.h"
#include "rtl/date_time.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

using namespace kv::literals;
using kv::DateParts;
using kv::DateTimeError;
using kv::TimeParts;

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

double At(int y, int m, int d, int h = 0, int n = 0, int s = 0, int ms = 0) {
    return kv::tryEncodeDateTime({{y, m, d}, {h, n, s, ms}}).value();
}

} // namespace

TEST(DateTimeCalendar, KnownDayNumbersAndWeekDays) {
    struct Case {
        DateParts Date;
        double Number;
        int WeekDay; // 1 = Sunday
    };
    const Case cases[] = {
        {{1899, 12, 30}, 0, 7},   {{1899, 12, 29}, -1, 6},      {{1900, 1, 1}, 2, 2},
        {{2000, 1, 1}, 36526, 7}, {{2024, 3, 5}, 45356, 3},     {{1600, 2, 29}, -109512, 3},
        {{1, 1, 1}, -693593, 2},  {{9999, 12, 31}, 2958465, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Number);
        EXPECT_EQ(kv::encodeDate(c.Date.year, c.Date.month, c.Date.day), c.Number);
        EXPECT_EQ(kv::decodeDate(c.Number), c.Date);
        EXPECT_EQ(kv::dayOfWeek(kv::composeDateTime(c.Number, 0.75)), c.WeekDay);
    }
}

TEST(DateTimeCalendar, EveryDayOfFourCenturiesRoundTrips) {
    const double first = kv::encodeDate(1800, 1, 1);
    DateParts expected{1800, 1, 1};
    // 400 Gregorian years have 400 * 365 + 97 = 146097 days. Whole days are exact in a double, so
    // stepping by 1 gathers no error.
    for (double day = first; day < first + 146097; ++day) {
        ASSERT_EQ(kv::decodeDate(day), expected) << day;
        // The expected date is advanced field by field, so the decoder is checked against a
        // running calendar and not against its own inverse.
        if (++expected.day > kv::daysInMonth(expected.year, expected.month)) {
            expected.day = 1;
            if (++expected.month > 12) {
                expected.month = 1;
                ++expected.year;
            }
        }
    }
    // Confirms that the walk covered exactly 400 years.
    EXPECT_EQ(expected, (DateParts{2200, 1, 1}));
}

TEST(DateTimeEncode, RefusesDatesThatDoNotExist) {
    // 1900 and 2100 divide by 100 but not by 400, so they have no 29 February; 2000 does, and is
    // accepted below.
    const DateParts refused[] = {{2023, 2, 29}, {2024, 2, 30}, {1900, 2, 29}, {2100, 2, 29},
                                 {2024, 4, 31}, {2024, 13, 1}, {2024, 0, 1},  {2024, 1, 0},
                                 {2024, 1, 32}, {0, 12, 31},   {10000, 1, 1}, {-1, 1, 1}};
    for (const DateParts& d : refused) {
        SCOPED_TRACE(testing::Message() << d.year << '-' << d.month << '-' << d.day);
        EXPECT_FALSE(kv::tryEncodeDate(d.year, d.month, d.day));
        EXPECT_THROW(kv::encodeDate(d.year, d.month, d.day), DateTimeError);
    }
    EXPECT_TRUE(kv::tryEncodeDate(2000, 2, 29));
    EXPECT_TRUE(kv::tryEncodeDate(2024, 2, 29));
}

TEST(DateTimeEncode, RefusesTimesOutsideTheDay) {
    const TimeParts refused[] = {{24, 0, 0, 0},    {25, 0, 0, 0}, {12, 60, 0, 0}, {12, 0, 60, 0},
                                 {12, 0, 0, 1000}, {-1, 0, 0, 0}, {0, -1, 0, 0},  {0, 0, 0, -1}};
    for (const TimeParts& t : refused) {
        SCOPED_TRACE(testing::Message()
                     << t.hour << ':' << t.minute << ':' << t.second << '.' << t.millisecond);
        EXPECT_FALSE(kv::tryEncodeTime(t.hour, t.minute, t.second, t.millisecond));
        EXPECT_THROW(kv::encodeTime(t.hour, t.minute, t.second, t.millisecond), DateTimeError);
    }
    // The last millisecond of the day, and so the largest time that can be encoded.
    EXPECT_EQ(kv::encodeTime(23, 59, 59, 999), 86'399'999 / 86'400'000.0);
}

TEST(DateTimeDecode, RoundsToTheMillisecond) {
    // 12:30 as a sum of day fractions is a hair below the exact value.
    EXPECT_EQ(kv::decodeTime(45356 + 0.5 + 1.0 / 48), (TimeParts{12, 30, 0, 0}));
    EXPECT_EQ(kv::decodeTime(kv::encodeTime(12, 30, 0, 0)), (TimeParts{12, 30, 0, 0}));
    EXPECT_EQ(kv::decodeTime(kv::encodeTime(7, 8, 9, 10)), (TimeParts{7, 8, 9, 10}));

    // Rounding up to 24:00 moves the date as well, so date and time stay one instant.
    const double almostMidnight = 45356 + 86'399'999.6 / 86'400'000;
    // 86399999.6 ms rounds to 86400000, a full day, so 5 March carries over to 00:00 on 6 March.
    EXPECT_EQ(kv::decodeDateTime(almostMidnight), (kv::DateTimeParts{{2024, 3, 6}, {0, 0, 0, 0}}));
    // The weekday follows the same rounding: 4 for Wednesday, although the whole part 45356 is a
    // Tuesday.
    EXPECT_EQ(kv::dayOfWeek(almostMidnight), 4);
}

TEST(DateTimeDecode, NegativeValuesCountTheTimeFromTheStartOfTheDay) {
    EXPECT_EQ(kv::composeDateTime(kv::encodeDate(1899, 12, 29), kv::encodeTime(6, 0, 0, 0)), -1.25);
    EXPECT_EQ(kv::decodeDateTime(-1.25), (kv::DateTimeParts{{1899, 12, 29}, {6, 0, 0, 0}}));
    EXPECT_EQ(kv::decodeDateTime(-0.5), (kv::DateTimeParts{{1899, 12, 30}, {12, 0, 0, 0}}));
    EXPECT_EQ(kv::decodeDateTime(-693593.5), (kv::DateTimeParts{{1, 1, 1}, {12, 0, 0, 0}}));
    EXPECT_EQ(At(1, 1, 1, 12), -693593.5);
}

TEST(DateTimeDecode, ValuesOutsideTheYearsOneTo9999AreRefused) {
    const double invalid[] = {kNaN, kInf, -kInf, 1e300, -1e300, 2958466, -693594, -693594.5,
                              // rounds up to 10000-01-01 00:00
                              2958465 + 86'399'999.7 / 86'400'000};
    for (const double value : invalid) {
        SCOPED_TRACE(value);
        EXPECT_FALSE(kv::isValidDateTime(value));
        EXPECT_THROW(kv::decodeDate(value), DateTimeError);
        EXPECT_THROW(kv::dayOfWeek(value), DateTimeError);
        EXPECT_THROW(kv::dateTimeToStamp(value), DateTimeError);
        EXPECT_THROW(kv::formatDateTime("'literal only'", value), DateTimeError);
        EXPECT_EQ(kv::tryFormatDateTime("'literal only'", value), std::nullopt);
        EXPECT_EQ(kv::tryDateTimeToStamp(value), std::nullopt);
    }
    const double lastMillisecond = 2958465 + 86'399'999.0 / 86'400'000;
    EXPECT_EQ(kv::formatDateTime("yyyy-mm-dd hh:nn:ss.zzz", lastMillisecond), "9999-12-31 23:59:59.999");
    EXPECT_EQ(kv::tryFormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", lastMillisecond), "9999-12-31 23:59:59.999");
    EXPECT_EQ(kv::tryDateTimeToStamp(lastMillisecond), "99991231235959");
    EXPECT_EQ(kv::formatDateTime("yyyy-mm-dd hh:nn", -693593.99999), "0001-01-01 23:59");
    EXPECT_EQ(kv::tryFormatDateTime("yyyy-mm-dd hh:nn", -693593.99999), "0001-01-01 23:59");
}

TEST(Stamp, WritesFourteenDigitsAndDropsTheFractionOfASecond) {
    struct Case {
        double Value;
        std::string_view Stamp;
    };
    const Case cases[] = {
        {0, "18991230000000"},
        {At(2017, 6, 2, 16, 15), "20170602161500"},
        {At(2017, 6, 2, 16, 15, 59, 999), "20170602161559"},
        {45356 + 0.5 + 1.0 / 48, "20240305123000"},
        {-1.25, "18991229060000"},
        {At(1, 1, 1), "00010101000000"},
        {At(9999, 12, 31, 23, 59, 59, 999), "99991231235959"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kv::dateTimeToStamp(c.Value), c.Stamp) << c.Value;
}

TEST(Stamp, ReadsSixTrimmedIntegerFieldsOrNothing) {
    struct Case {
        std::string_view Text;
        std::optional<double> Value;
    };
    const double june2 = At(2017, 6, 2, 16, 15);
    const Case cases[] = {
        {"20170602161500", june2},
        {" \t20170602161500\r\n", june2},
        {"20170602161500 and more", june2}, // only 14 characters are read
        {"2017 6 2161500", june2},          // each field is trimmed
        {"2017+6+2161500", june2},          // ... and read with its sign
        {"$7E10602161500", june2},          // ... or in hexadecimal
        {"2017060216150", june2},           // a one-character second is still a second
        {"18991230000000", 0.0},
        {"18991229060000", -1.25},
        {"00010101000000", At(1, 1, 1)},
        {"99991231235959", At(9999, 12, 31, 23, 59, 59)},
        {"20240229000000", At(2024, 2, 29)},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"2017", std::nullopt},           // cut short after the year
        {"201706021615", std::nullopt},   // no second
        {"20171302000000", std::nullopt}, // month 13
        {"20170231000000", std::nullopt}, // 31 February
        {"20230229000000", std::nullopt}, // not a leap year
        {"20170602250000", std::nullopt}, // hour 25
        {"20170602240000", std::nullopt}, // hour 24
        {"20170602166000", std::nullopt}, // minute 60
        {"20170602161560", std::nullopt}, // second 60
        {"00000101000000", std::nullopt}, // year 0
        {"-0010101000000", std::nullopt}, // year -1
        {"2017O602161500", std::nullopt}, // letter O in the month
        {"20 70602161500", std::nullopt}, // blank inside the year
        {"2017-6-2161500", std::nullopt}, // negative month
        {std::string_view("2017\0"
                          "602161500",
                          14),
         june2}, // NUL counts as a blank when trimming
        {std::string_view("20\0"
                          "70602161500",
                          14),
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(kv::cp1251::toUtf8(c.Text));
        EXPECT_EQ(kv::tryStampToDateTime(c.Text), c.Value);
        EXPECT_EQ(kv::stampToDateTime(c.Text, 42.0), c.Value.value_or(42.0));
    }
}

TEST(Stamp, RoundTripKeepsTheSecond) {
    // Steps that are no whole number of seconds visit every kind of fraction.
    for (double t = -693593.9; t < 2958465; t += 9876.54321) {
        // Clearing the millisecond after decoding mirrors the stamp, which drops the fraction of a
        // second and does not round it.
        kv::DateTimeParts toTheSecond = kv::decodeDateTime(t);
        toTheSecond.time.millisecond = 0;
        const auto read = kv::tryStampToDateTime(kv::dateTimeToStamp(t));
        ASSERT_TRUE(read) << t;
        EXPECT_EQ(kv::decodeDateTime(*read), toTheSecond) << t;
        // Beyond equal fields, the very same double is expected as from encoding them directly.
        EXPECT_EQ(*read, kv::tryEncodeDateTime(toTheSecond)) << t;
    }
}

namespace {

// Tuesday 5 March 2024, 16:05:09.007.
const double kTuesday = At(2024, 3, 5, 16, 5, 9, 7);

} // namespace

TEST(FormatDateTime, Fields) {
    struct Case {
        std::string_view Format;
        std::string_view Expected;
    };
    const Case cases[] = {
        {"d/m/yy", "5.3.24"},
        {"DD.MM.YYYY", "05.03.2024"},
        {"y yyy yyyyy", "24 2024 2024"},
        {"ddd dddd", "Вт вторник"_w},
        {"mmm mmmm", "мар Март"_w},
        {"hh:nn:ss.zzz", "16:05:09.007"},
        {"h:n:s.z zz", "16:5:9.7 07"},
        {"hhh nnn sss zzzz", "16 05 09 007"},
        {"ddddd", "05.03.2024"},
        {"dddddd", "5 Март 2024 г."_w},
        {"t|tt", "16:05|16:05:09"},
        {"c", "05.03.2024 16:05:09"},
        {"", "05.03.2024 16:05:09"},
        {"Yy", "2424"}, // a field is a run of the same character
        {"Дата: dd, % & x!"_w, "Дата: 05, % & x!"_w},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kv::formatDateTime(c.Format, kTuesday), c.Expected) << kv::cp1251::toUtf8(c.Format);

    EXPECT_EQ(kv::formatDateTime("c", At(2024, 3, 5)), "05.03.2024");
    EXPECT_EQ(kv::formatDateTime("c", At(2024, 3, 5, 0, 0, 0, 500)), "05.03.2024");
    EXPECT_EQ(kv::formatDateTime("yyyy yy", At(1, 1, 1)), "0001 01");
    // Rounded to the millisecond before any field is taken.
    EXPECT_EQ(kv::formatDateTime("dd hh:nn:ss.zzz", 45356 + 86'399'999.6 / 86'400'000), "06 00:00:00.000");
}

TEST(FormatDateTime, MonthLettersRightAfterAnHourMeanMinutes) {
    struct Case {
        std::string_view Format;
        std::string_view Expected;
    };
    const Case cases[] = {
        {"hh:mm", "16:05"},
        {"hh:mm:ss", "16:05:09"},
        {"hh'h'mm", "16h05"},
        {"h mmmm", "16 05"},
        {"mm hh", "03 16"},
        {"hh:nn mm", "16:05 03"},
        {"hh x mm", "16 x 03"}, // any letter in between breaks the rule
        {"hh:nn dd mm", "16:05 05 03"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kv::formatDateTime(c.Format, kTuesday), c.Expected) << c.Format;
}

TEST(FormatDateTime, TwelveHourClock) {
    struct Case {
        std::string_view Format;
        double Value;
        std::string_view Expected;
    };
    const Case cases[] = {
        {"h AM/PM", kTuesday, "4 PM"},
        {"h am/pm", kTuesday, "4 pm"},
        {"hh A/P", kTuesday, "04 P"},
        {"h a/p", At(2024, 3, 5, 9), "9 a"},
        {"h am/pm", At(2024, 3, 5), "12 am"},
        {"h am/pm", At(2024, 3, 5, 12), "12 pm"},
        {"hh 'AM/PM'", kTuesday, "16 AM/PM"},
        {"hh h am/pm", kTuesday, "16 4 pm"},   // only the last hour field before the marker
        {"hh a. AM/PM", kTuesday, "16 a. PM"}, // the first A outside quotes decides
        {"hh:nn AMPM", kTuesday, "04:05 "},    // the Russian system has no AM/PM strings
    };
    for (const Case& c : cases)
        EXPECT_EQ(kv::formatDateTime(c.Format, c.Value), c.Expected) << c.Format;
}

TEST(FormatDateTime, QuotedTextPassesThroughWithoutItsQuotes) {
    struct Case {
        std::string_view Format;
        std::string_view Expected;
    };
    const Case cases[] = {
        {"'dd' \"mm\"", "dd mm"},
        {"\"it's\" dd", "it's 05"},
        {"'say \"hi\"'", "say \"hi\""},
        {"''\"\"dd", "05"},
        {"dd 'unclosed mm", "05 unclosed mm"},
        {"\"", ""},
        {"dd'", "05"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kv::formatDateTime(c.Format, kTuesday), c.Expected) << c.Format;
}

TEST(FormatDateTime, LogFileNamePattern) {
    EXPECT_EQ(kv::formatDateTime(R"("%sLogs\"YYYY"_"MM"_"DD"\"HH"_%s.log")", At(2024, 3, 5, 16, 5)),
              R"(%sLogs\2024_03_05\16_%s.log)");
}

TEST(FormatDateTime, ShortTalkInfoDefaultFormat) {
    const std::string_view format = "\"Разговор %4d:%2.2dс. \"DD\".\"MM\".\"YYYY HH\":\"NN"_w;
    ASSERT_EQ(format.size(), 45u);
    EXPECT_EQ(kv::formatDateTime(format, At(2026, 12, 14, 12, 30)),
              "Разговор %4d:%2.2dс. 14.12.2026 12:30"_w);
}

TEST(FormatDateTime, SettingsGiveSeparatorsNamesAndNestedFormats) {
    // A copy is changed, so calls without settings still use the defaults.
    kv::DateTimeFormatSettings settings = kv::kDefaultDateTimeFormatSettings;
    settings.dateSeparator = '-';
    settings.timeSeparator = '.';
    settings.shortDateFormat = "yyyy/mm/dd";
    settings.longTimeFormat = "hh:nn AMPM";
    settings.timeAmString = "AM";
    settings.timePmString = "PM";
    EXPECT_EQ(kv::formatDateTime("dd/mm/yy hh:nn", kTuesday, settings), "05-03-24 16.05");
    // c joins the short date and the long time with a blank. The marker inside the nested time
    // format works on its own hour field, so 16 turns into 04.
    EXPECT_EQ(kv::formatDateTime("c", kTuesday, settings), "2024-03-05 04.05 PM");

    // A settings format that names itself expands once and stops.
    settings.shortDateFormat = "<ddddd>";
    settings.longTimeFormat = "c";
    // The nested ddddd prints nothing, which leaves <>. For c the date gives <> again, then comes
    // its blank, and the c within the time format adds only a blank of its own, hence two before
    // the bracket.
    EXPECT_EQ(kv::formatDateTime("[ddddd|c]", kTuesday, settings), "[<>|<>  ]");
}

TEST(FormatDateTime, HostileFormatsAreFormattedNotFeared) {
    // Huge runs are one field each; huge formats cost time in proportion.
    EXPECT_EQ(kv::formatDateTime(std::string(100'000, 'd'), kTuesday), "5 Март 2024 г."_w);
    std::string many;
    for (int i = 0; i < 20'000; ++i)
        many += "yyyy-";
    const std::string formatted = kv::formatDateTime(many, kTuesday);
    // Each "yyyy-" turns into "2024-", five bytes for five, so the lengths must match.
    ASSERT_EQ(formatted.size(), many.size());
    EXPECT_EQ(formatted.substr(formatted.size() - 10), "2024-2024-");

    // Every byte, in runs and mixes, with and without quotes: no format is an error.
    std::uint32_t seed = 12345;
    // The fixed seed repeats the same 2000 formats on each run, so the round number in a failure
    // is enough to reproduce it.
    for (int round = 0; round < 2000; ++round) {
        std::string format;
        for (int i = 0; i < 64; ++i) {
            // Unsigned 32-bit arithmetic wraps by definition. The top byte is used because the low
            // bits of such a generator repeat after short periods.
            seed = seed * 1'103'515'245u + 12'345u;
            format += static_cast<char>(seed >> 24);
        }
        EXPECT_NO_THROW(kv::formatDateTime(format, kTuesday)) << round;
    }
}
