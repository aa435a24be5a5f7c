#include "rtl/date_time.h"

#include "rtl/cp1251.h"
#include "rtl/text.h"

#include <algorithm>
#include <cmath>

namespace kv {

using namespace kv::literals;

// The name arrays are read by index: months from January at 0, days from Sunday at 0, which is
// weekDay less one. Reordering them would print wrong names.
constinit const DateTimeFormatSettings kDefaultDateTimeFormatSettings = {
    .dateSeparator = '.',
    .timeSeparator = ':',
    .shortDateFormat = "dd.MM.yyyy",
    .longDateFormat = "d MMMM yyyy 'г.'"_w,
    .shortTimeFormat = "h:mm",
    .longTimeFormat = "h:mm:ss",
    .timeAmString = "",
    .timePmString = "",
    .shortMonthNames = {"янв"_w, "фев"_w, "мар"_w, "апр"_w, "май"_w, "июн"_w, "июл"_w, "авг"_w, "сен"_w,
                        "окт"_w, "ноя"_w, "дек"_w},
    .longMonthNames = {"Январь"_w, "Февраль"_w, "Март"_w, "Апрель"_w, "Май"_w, "Июнь"_w, "Июль"_w, "Август"_w,
                       "Сентябрь"_w, "Октябрь"_w, "Ноябрь"_w, "Декабрь"_w},
    .shortDayNames = {"Вс"_w, "Пн"_w, "Вт"_w, "Ср"_w, "Чт"_w, "Пт"_w, "Сб"_w},
    .longDayNames = {"воскресенье"_w, "понедельник"_w, "вторник"_w, "среда"_w, "четверг"_w, "пятница"_w,
                     "суббота"_w},
};

namespace {

// Days from 1970-01-01 to 1899-12-30.
constexpr int kUnixEpochDay = 25569;

// Day number (0 = 1899-12-30) of a proleptic Gregorian date; the era-based
// arithmetic keeps every intermediate non-negative.
constexpr int dayNumber(int year, int month, int day) {
    // The year is taken to start in March, so January and February belong to the year before and a
    // leap day is the last day of its year.
    const int y = month <= 2 ? year - 1 : year;
    // Division truncates toward zero, so a negative year is shifted by 399 first to round down.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    // With March as month 0, (153 * m + 2) / 5 is the number of days before month m: 0 for March,
    // 31 for April, 61 for May.
    const int dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era of 400 years has 146097 days, and 719468 days lie between 0000-03-01 and 1970-01-01.
    // For 2000-03-01 the era is 5 and dayOfEra 0, giving 730485 - 719468 + 25569 = 36586.
    return era * 146097 + dayOfEra - 719468 + kUnixEpochDay;
}

// The inverse of dayNumber, with the same March-based year. Day 0 gives z = 693899, era 4,
// dayOfEra 109511, yearOfEra 299 and dayOfYear 304, hence 1899-12-30.
constexpr DateParts civilDate(int number) {
    const int z = number - kUnixEpochDay + 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int dayOfEra = z - era * 146097;
    // Takes out the leap days so that dividing by 365 gives 0 to 399. The last term matters only
    // on the final day of an era: 146096 would otherwise come out as year 400.
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const int month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // January and February were counted with the year before, so they get the year back here.
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

constexpr int kMinDay = dayNumber(kMinYear, 1, 1);
constexpr int kMaxDay = dayNumber(kMaxYear, 12, 31);
// Ties day 0 and both range limits to known numbers at compile time; trySplit relies on these
// limits.
static_assert(dayNumber(1899, 12, 30) == 0 && kMinDay == -693593 && kMaxDay == 2958465);
static_assert(civilDate(kMinDay) == DateParts{1, 1, 1} && civilDate(-1) == DateParts{1899, 12, 29});

// A valid date-time as whole calendar day and milliseconds into it, after
// rounding: a time that rounds up to 24:00 belongs to the next calendar day.
struct SplitDateTime {
    // Negative before 1899-12-30, while msOfDay counts forward from midnight on either side of day
    // 0.
    int day = 0;
    int msOfDay = 0;
};

std::optional<SplitDateTime> trySplit(double value) {
    // Also refuses NaN, and keeps the conversions below in range.
    if (!(value > kMinDay - 1 && value < kMaxDay + 1)) return std::nullopt;
    // The whole part is the day and the size of the fraction is the time, for negative values too:
    // -1.25 is 06:00 on day -1, not 18:00 on day -2. Between -1 and 1 the sign has no effect, so
    // -0.25 and 0.25 are both 06:00 on day 0.
    const double whole = std::trunc(value);
    SplitDateTime split{static_cast<int>(whole),
                        static_cast<int>(std::llround(std::fabs(value - whole) * kMsPerDay))};
    if (split.msOfDay == kMsPerDay) {
        // The next calendar day is one higher for negative days as well: a value just above -2
        // that rounds to 24:00 of day -1 becomes midnight of day 0.
        ++split.day;
        split.msOfDay = 0;
    }
    // Needed after the carry: a value a fraction of a millisecond below kMaxDay + 1 passes the
    // first test and then rounds past the last day.
    if (split.day > kMaxDay) return std::nullopt;
    return split;
}

SplitDateTime split(double value) {
    if (const auto s = trySplit(value)) return *s;
    throw DateTimeError("date-time value out of range");
}

DateTimeParts partsOf(SplitDateTime split) {
    const int ms = split.msOfDay;
    // msOfDay is below a full day here, so the hour needs no modulo. 45,296,789 gives
    // 12:34:56.789.
    return {civilDate(split.day), {ms / 3'600'000, ms / 60'000 % 60, ms / 1000 % 60, ms % 1000}};
}

// 1 = Sunday; day 0 was a Saturday.
int weekDay(SplitDateTime split) { return ((split.day - 1) % 7 + 7) % 7 + 1; }

// Writes `value` (0 or more) right-aligned into `width` characters, zero-padded.
void writeDigits(char* at, int value, int width) {
    // Digits that do not fit are lost from the left, so the caller has to choose a sufficient
    // width.
    for (int i = width - 1; i >= 0; --i, value /= 10)
        at[i] = static_cast<char>('0' + value % 10);
}

// Pads but does not cut: 7 with minDigits 2 gives "07", 12 with minDigits 1 gives "12". `value`
// must not be negative, and minDigits must stay within the 12-character buffer.
void appendNumber(std::string& out, int value, int minDigits) {
    char digits[12];
    int width = 1;
    for (int rest = value / 10; rest > 0; rest /= 10)
        ++width;
    width = std::max(width, minDigits);
    writeDigits(digits, value, width);
    out.append(digits, static_cast<std::size_t>(width));
}

char asciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool isAsciiLetter(char c) { return asciiUpper(c) >= 'A' && asciiUpper(c) <= 'Z'; }

// `prefix` must be given in upper case, since only `text` is folded.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(),
                                                      [](char p, char t) { return p == asciiUpper(t); });
}

bool isQuote(char c) { return c == '"' || c == '\''; }

// Whether an hour field shows the 12-hour clock: the text after it, up to the
// next hour field, holds an AM/PM marker outside quotes before any other A.
bool usesTwelveHourClock(std::string_view rest) {
    // Holds the quote character that opened the current quoted text, or 0 outside quotes. Only the
    // same character closes it, so an apostrophe inside double quotes is plain text.
    char quote = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = asciiUpper(rest[i]);
        if (quote != 0) {
            if (rest[i] == quote) quote = 0;
        } else if (isQuote(c)) {
            quote = c;
        } else if (c == 'H') {
            // A later hour field looks for its own marker. Only text after the field counts, so in
            // "am/pm h" the hour stays on the 24-hour clock.
            return false;
        } else if (c == 'A') {
            const std::string_view at = rest.substr(i);
            return startsWithNoCase(at, "AM/PM") || startsWithNoCase(at, "A/P") ||
                   startsWithNoCase(at, "AMPM");
        }
    }
    return false;
}

// Midnight and noon both show as 12; 13 becomes 1.
int twelveHour(int hour) { return hour == 0 ? 12 : hour > 12 ? hour - 12 : hour; }

// Formats one valid date-time; holds the decoded value for every field.
class DateTimeFormatter {
public:
    // split throws DateTimeError for a value out of range before anything is appended, so `out` is
    // then unchanged. `out` and `settings` are kept as references and must outlive the formatter.
    DateTimeFormatter(std::string& out, double value, const DateTimeFormatSettings& settings)
        : out_(out), settings_(settings), split_(split(value)), parts_(partsOf(split_)) {}

    // `level` 1 is the caller's format; the settings' formats run at level 2
    // and cannot nest further, so no settings can recurse.
    void append(std::string_view format, int level) {
        if (level > 2) return;
        char lastLetter = ' ';
        std::size_t i = 0;
        while (i < format.size()) {
            const char starter = format[i];
            char token = asciiUpper(starter);
            if (isAsciiLetter(token)) {
                // An M means minutes when the last letter token was an hour. Separators and quoted
                // text do not reset this, so "h:mm" has minutes, but in "h:mm mm" the second pair
                // is the month, because the first was recorded as N.
                if (token == 'M' && lastLetter == 'H') token = 'N';
                lastLetter = token;
            }
            // appendToken takes at least one character for each token, so the loop always
            // advances.
            i += appendToken(token, format.substr(i), level);
        }
    }

private:
    // Appends the token at the start of `rest`; answers how many characters it took.
    std::size_t appendToken(char token, std::string_view rest, int level) {
        switch (token) {
        case '"':
        case '\'': {
            const std::size_t close = rest.find(rest.front(), 1);
            // An unclosed quote takes the rest of the format as text. An empty pair adds nothing,
            // so doubling a quote does not produce one.
            out_.append(rest.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            return close == std::string_view::npos ? rest.size() : close + 1;
        }
        case '/':
            out_ += settings_.dateSeparator;
            return 1;
        case ':':
            out_ += settings_.timeSeparator;
            return 1;
        case 'A':
            return appendAmPm(rest);
        case 'Y':
        case 'M':
        case 'N':
        case 'D':
        case 'H':
        case 'S':
        case 'Z':
        case 'T':
        case 'C': {
            // Letters are counted by exact character, so "yyYY" is two fields of two letters and
            // not one of four. When the run reaches the end of the format, npos is cut to the
            // remaining size.
            const std::size_t count = std::min(rest.find_first_not_of(rest.front()), rest.size());
            appendField(token, count, rest.substr(count), level);
            return count;
        }
        default:
            // Copies separators, letters without a meaning and non-ASCII bytes unchanged.
            out_ += rest.front();
            return 1;
        }
    }

    // A field written as `count` equal letters; `after` is the format after them.
    void appendField(char token, std::size_t count, std::string_view after, int level) {
        const DateParts& date = parts_.date;
        const TimeParts& time = parts_.time;
        const int upToTwo = count >= 2 ? 2 : 1;
        switch (token) {
        case 'Y':
            // One or two letters give two digits, three or more give at least four: 2005 is "05"
            // or "2005".
            if (count <= 2)
                appendNumber(out_, date.year % 100, 2);
            else
                appendNumber(out_, date.year, 4);
            break;
        case 'M':
            if (count <= 2)
                appendNumber(out_, date.month, upToTwo);
            else
                out_ += (count == 3 ? settings_.shortMonthNames : settings_.longMonthNames)[monthIndex()];
            break;
        case 'D':
            appendDayField(count, level);
            break;
        case 'H':
            // The marker is searched for in the same format string only. A "t" followed by "am/pm"
            // still expands its short time format without seeing it.
            appendNumber(out_, usesTwelveHourClock(after) ? twelveHour(time.hour) : time.hour, upToTwo);
            break;
        case 'N':
            appendNumber(out_, time.minute, upToTwo);
            break;
        case 'S':
            appendNumber(out_, time.second, upToTwo);
            break;
        case 'Z':
            // The letter count sets the padding, not the precision: 5 ms is "5" for z and "005"
            // for zzz, while 123 ms is "123" for both.
            appendNumber(out_, time.millisecond, static_cast<int>(std::min<std::size_t>(count, 3)));
            break;
        case 'T':
            append(count == 1 ? settings_.shortTimeFormat : settings_.longTimeFormat, level + 1);
            break;
        case 'C':
            append(settings_.shortDateFormat, level + 1);
            // Milliseconds are not tested, so a value only some milliseconds after midnight prints
            // as a date alone.
            if (time.hour != 0 || time.minute != 0 || time.second != 0) {
                out_ += ' ';
                append(settings_.longTimeFormat, level + 1);
            }
            break;
        default:
            break;
        }
    }

    void appendDayField(std::size_t count, int level) {
        // weekDay answers 1 for Sunday, the name arrays start at 0.
        const auto weekDayIndex = static_cast<std::size_t>(weekDay(split_) - 1);
        switch (count) {
        case 1:
        case 2:
            appendNumber(out_, parts_.date.day, static_cast<int>(count));
            break;
        case 3:
            out_ += settings_.shortDayNames[weekDayIndex];
            break;
        case 4:
            out_ += settings_.longDayNames[weekDayIndex];
            break;
        case 5:
            append(settings_.shortDateFormat, level + 1);
            break;
        default:
            append(settings_.longDateFormat, level + 1);
            break;
        }
    }

    // `rest` begins with an A that is no AM/PM marker's when it is copied as it stands.
    std::size_t appendAmPm(std::string_view rest) {
        const bool pm = parts_.time.hour >= 12;
        if (startsWithNoCase(rest, "AM/PM")) {
            // The marker is cut out of the format itself and keeps its letter case: "am/pm" gives
            // "am" or "pm", "AM/PM" gives "AM" or "PM". Hour 12 already counts as pm.
            out_.append(rest.substr(pm ? 3 : 0, 2));
            return 5;
        }
        if (startsWithNoCase(rest, "A/P")) {
            out_ += rest[pm ? 2 : 0];
            return 3;
        }
        if (startsWithNoCase(rest, "AMPM")) {
            out_ += pm ? settings_.timePmString : settings_.timeAmString;
            return 4;
        }
        out_ += rest.front();
        return 1;
    }

    std::size_t monthIndex() const { return static_cast<std::size_t>(parts_.date.month - 1); }

    std::string& out_;
    const DateTimeFormatSettings& settings_;
    // Must stay declared before parts_: members are initialised in declaration order and parts_ is
    // computed from split_.
    SplitDateTime split_;
    DateTimeParts parts_;
};

} // namespace

std::optional<double> tryEncodeDate(int year, int month, int day) {
    // The month has no test of its own; refusing one outside 1 to 12 depends on daysInMonth
    // answering less than 1 for it.
    if (year < kMinYear || year > kMaxYear || day < 1 || day > daysInMonth(year, month)) return std::nullopt;
    return dayNumber(year, month, day);
}

std::optional<double> tryEncodeTime(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        return std::nullopt;
    // The largest sum is 86,399,999, which fits an int. The divisor must be a double, or the
    // quotient would be 0: 06:00 is 21,600,000 / 86,400,000 = 0.25.
    return (((hour * 60 + minute) * 60 + second) * 1000 + millisecond) / static_cast<double>(kMsPerDay);
}

std::optional<double> tryEncodeDateTime(const DateTimeParts& parts) {
    const auto date = tryEncodeDate(parts.date.year, parts.date.month, parts.date.day);
    const auto time =
        tryEncodeTime(parts.time.hour, parts.time.minute, parts.time.second, parts.time.millisecond);
    if (!date || !time) return std::nullopt;
    return composeDateTime(*date, *time);
}

double encodeDate(int year, int month, int day) {
    if (const auto date = tryEncodeDate(year, month, day)) return *date;
    throw DateTimeError("invalid date");
}

double encodeTime(int hour, int minute, int second, int millisecond) {
    if (const auto time = tryEncodeTime(hour, minute, second, millisecond)) return *time;
    throw DateTimeError("invalid time");
}

// The time is the size of the fraction, so before day 0 it is subtracted: day -1 at 06:00 is
// -1.25, which trySplit reads back the same way. Adding would give -0.75, or 18:00 on day 0.
// `date` must be a whole number.
double composeDateTime(double date, double time) { return date < 0 ? date - time : date + time; }

bool isValidDateTime(double value) { return trySplit(value).has_value(); }

DateTimeParts decodeDateTime(double value) { return partsOf(split(value)); }

// Uses the rounded value, so a time that rounds up to midnight counts for the following weekday.
int dayOfWeek(double value) { return weekDay(split(value)); }

namespace {

void writeStamp(const DateTimeParts& p, std::span<char, kStampLength> stamp) {
    writeDigits(stamp.data(), p.date.year, 4);
    writeDigits(stamp.data() + 4, p.date.month, 2);
    writeDigits(stamp.data() + 6, p.date.day, 2);
    writeDigits(stamp.data() + 8, p.time.hour, 2);
    writeDigits(stamp.data() + 10, p.time.minute, 2);
    writeDigits(stamp.data() + 12, p.time.second, 2);
}

std::string stampOf(const DateTimeParts& p) {
    std::string stamp(kStampLength, '0');
    writeStamp(p, std::span<char, kStampLength>(stamp.data(), kStampLength));
    return stamp;
}

} // namespace

std::string dateTimeToStamp(double value) { return stampOf(decodeDateTime(value)); }

// The value is split once: whether it is a date-time at all and its parts
// are the same work.
std::optional<std::string> tryDateTimeToStamp(double value) {
    const auto parts = trySplit(value);
    if (!parts) return std::nullopt;
    return stampOf(partsOf(*parts));
}

bool tryWriteStamp(double value, std::span<char, kStampLength> stamp) {
    // Most of a blank's times are the zero of one not yet set.
    static constexpr std::string_view kZeroStamp = "18991230000000";
    static_assert(kZeroStamp.size() == kStampLength && civilDate(0) == DateParts{1899, 12, 30});
    if (value == 0) {
        std::copy(kZeroStamp.begin(), kZeroStamp.end(), stamp.begin());
        return true;
    }
    const auto parts = trySplit(value);
    if (parts) writeStamp(partsOf(*parts), stamp);
    return parts.has_value();
}

std::optional<double> tryStampToDateTime(std::string_view text) {
    struct Field {
        std::size_t offset, length;
    };
    static constexpr Field kFields[6] = {{0, 4}, {4, 2}, {6, 2}, {8, 2}, {10, 2}, {12, 2}};
    // Trimmed before the fixed offsets apply, so leading blanks do not shift the fields.
    // Characters after the 14th are not looked at.
    text = trimBlanks(text);
    int numbers[6];
    for (std::size_t i = 0; i < 6; ++i) {
        const Field f = kFields[i];
        // The offset test keeps substr from throwing on a short text. Each piece is trimmed as
        // well, so a field padded with a blank is read without it.
        const std::string_view piece = f.offset < text.size() ? text.substr(f.offset, f.length) : "";
        const auto number = tryStrToInt(trimBlanks(piece));
        if (!number) return std::nullopt;
        numbers[i] = *number;
    }
    return tryEncodeDateTime({{numbers[0], numbers[1], numbers[2]}, {numbers[3], numbers[4], numbers[5], 0}});
}

void appendDateTime(std::string& out, std::string_view format, double value,
                    const DateTimeFormatSettings& settings) {
    // An empty format stands for "C", the short date with the time when it is not midnight.
    // `format` must not point into `out`, which may reallocate as it grows.
    DateTimeFormatter(out, value, settings).append(format.empty() ? "C" : format, 1);
}

std::string formatDateTime(std::string_view format, double value, const DateTimeFormatSettings& settings) {
    std::string out;
    appendDateTime(out, format, value, settings);
    return out;
}

std::optional<std::string> tryFormatDateTime(std::string_view format, double value,
                                             const DateTimeFormatSettings& settings) {
    if (!isValidDateTime(value)) return std::nullopt;
    return formatDateTime(format, value, settings);
}

} // namespace kv
