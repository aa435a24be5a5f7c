// Date-times as the host and stored blanks carry them: a double counting days
// since 1899-12-30 00:00, the time of day in the fraction.
//
// Before 1899-12-30 the value is negative and follows the classic convention:
// the integral part is the day and the fraction's absolute value is the time
// of day, so -1.25 is 1899-12-29 06:00 (not 1899-12-28 18:00). Values in
// (-1, 0) therefore fall on 1899-12-30, as their positive counterparts do.
//
// The supported range is 0001-01-01 .. 9999-12-31 (Gregorian calendar
// throughout). Every decoding rounds to the millisecond first, so 12:30 stored
// as a double never comes back as 12:29:59.999; a value that would round past
// the range, NaN and the infinities are invalid: the decoding and formatting
// operations throw DateTimeError for them, and `isValidDateTime` tells in
// advance.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kv {

// A date-time outside the supported range (or NaN/infinite), or a date or time
// of day that does not exist, handed to an operation that cannot answer
// "nothing".
class DateTimeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct DateParts {
    int year = 0;
    int month = 0; // 1 .. 12
    int day = 0;   // 1 .. 31
    friend bool operator==(const DateParts&, const DateParts&) = default;
};

struct TimeParts {
    int hour = 0;        // 0 .. 23
    int minute = 0;      // 0 .. 59
    int second = 0;      // 0 .. 59
    int millisecond = 0; // 0 .. 999
    friend bool operator==(const TimeParts&, const TimeParts&) = default;
};

struct DateTimeParts {
    DateParts date;
    TimeParts time;
    friend bool operator==(const DateTimeParts&, const DateTimeParts&) = default;
};

inline constexpr int kMinYear = 1;
inline constexpr int kMaxYear = 9999;

// Units of the day, the whole day being 1.
inline constexpr int kSecondsPerMinute = 60;
inline constexpr int kSecondsPerHour = 60 * kSecondsPerMinute;
inline constexpr int kSecondsPerDay = 24 * kSecondsPerHour;
inline constexpr int kMinutesPerDay = kSecondsPerDay / kSecondsPerMinute;
inline constexpr int kMsPerDay = 1000 * kSecondsPerDay;

constexpr bool isLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

// 0 for a month outside 1 .. 12.
constexpr int daysInMonth(int year, int month) {
    constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Nothing for a date outside kMinYear .. kMaxYear or one that does not exist
// (31 February, month 13), or a time outside 00:00:00.000 .. 23:59:59.999.
std::optional<double> tryEncodeDate(int year, int month, int day);
std::optional<double> tryEncodeTime(int hour, int minute, int second, int millisecond);
std::optional<double> tryEncodeDateTime(const DateTimeParts& parts);

// As the try- forms, throwing DateTimeError instead of answering nothing.
double encodeDate(int year, int month, int day);
double encodeTime(int hour, int minute, int second, int millisecond);

// A whole-day date plus a time of day in [0, 1), honouring the negative
// convention above (date -1 at 06:00 is -1.25).
double composeDateTime(double date, double time);

bool isValidDateTime(double value);

// Throw DateTimeError for a value `isValidDateTime` refuses.
DateTimeParts decodeDateTime(double value);
inline DateParts decodeDate(double value) { return decodeDateTime(value).date; }
inline TimeParts decodeTime(double value) { return decodeDateTime(value).time; }

// 1 = Sunday .. 7 = Saturday (1899-12-30 was a Saturday). Throws DateTimeError.
int dayOfWeek(double value);

// The stamp "YYYYMMDDHHNNSS" that stored blanks and history lines carry.
inline constexpr std::size_t kStampLength = 14;

// The fraction of a second is dropped (after the rounding to the millisecond).
// Throws DateTimeError for an invalid value.
std::string dateTimeToStamp(double value);
// Nothing for an invalid value.
std::optional<std::string> tryDateTimeToStamp(double value);
// The stamp written into `stamp`, for a writer that keeps its own buffer;
// false (and `stamp` untouched) for an invalid value.
bool tryWriteStamp(double value, std::span<char, kStampLength> stamp);

// The trimmed text's characters 1-4, 5-6, 7-8, 9-10, 11-12 and 13-14 are the
// year, month, day, hour, minute and second, each trimmed and read by
// `tryStrToInt`; characters beyond the 14th are ignored. Nothing when a part is
// missing or not an integer, or the parts are no valid date and time.
std::optional<double> tryStampToDateTime(std::string_view text);
inline double stampToDateTime(std::string_view text, double defaultValue) {
    return tryStampToDateTime(text).value_or(defaultValue);
}

// What date-time formatting takes from the system. The views must outlive
// every use of the settings; the defaults refer to static text.
struct DateTimeFormatSettings {
    char dateSeparator = '.';
    char timeSeparator = ':';
    std::string_view shortDateFormat;
    std::string_view longDateFormat;
    std::string_view shortTimeFormat;
    std::string_view longTimeFormat;
    std::string_view timeAmString;
    std::string_view timePmString;
    std::array<std::string_view, 12> shortMonthNames; // January first
    std::array<std::string_view, 12> longMonthNames;
    std::array<std::string_view, 7> shortDayNames; // Sunday first
    std::array<std::string_view, 7> longDayNames;
};

// The Russian system's settings, in Windows-1251: month names in the
// nominative as the system lists them ("Январь"), dates "dd.MM.yyyy".
extern const DateTimeFormatSettings kDefaultDateTimeFormatSettings;

// Formats `value` by the classic date-time format language. Letters are read
// without regard to case; a run of the same character is one field:
//   D, DD     day              DDD, DDDD    short/long day name
//   DDDDD     short date format  DDDDDD      long date format
//   M, MM     month (minutes right after an H field, see below)
//   MMM, MMMM short/long month name
//   YY, YYYY  year in two / four digits
//   H, HH     hour (12-hour when AM/PM, A/P or AMPM follows before the next H)
//   N, NN     minute           S, SS        second
//   Z, ZZZ    millisecond (ZZZ zero-padded to three digits)
//   AM/PM, A/P  "AM"/"PM" or "A"/"P" in the case written; AMPM the settings' strings
//   C         short date format, then a blank and the long time format unless
//             the time is 00:00:00
//   T, TT     short / long time format
//   /  :      the date and time separators of the settings
//   '...' or "..." literal text, without its quotes; an unclosed quote runs to
//             the end of the format
// Every other character is copied as it stands. An M field of any length
// whose previous letter (a field's or a literal one, quotes aside) was H
// counts minutes, so "HH:MM" shows hour and minute; N is the unambiguous
// minute letter. The settings' own formats
// are expanded one level deep only. An empty format means "C".
// Throws DateTimeError for an invalid value, whatever the format (`out` is
// then left as it was).
std::string formatDateTime(std::string_view format, double value,
                           const DateTimeFormatSettings& settings = kDefaultDateTimeFormatSettings);
void appendDateTime(std::string& out, std::string_view format, double value,
                    const DateTimeFormatSettings& settings = kDefaultDateTimeFormatSettings);
// Nothing for a value `isValidDateTime` refuses, where `formatDateTime` throws.
std::optional<std::string>
tryFormatDateTime(std::string_view format, double value,
                  const DateTimeFormatSettings& settings = kDefaultDateTimeFormatSettings);

} // namespace kv
