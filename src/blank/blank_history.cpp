#include "blank/blank_history.h"

#include "rtl/cp1251.h"
#include "rtl/date_time.h"
#include "rtl/text.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace kv::blank {
namespace {

// Entries begin with their stamp and its bar, which letter case does not
// touch: their bytes order them as the case-blind comparison would, and only
// entries of the same second compare their texts that way.
bool Before(std::string_view a, std::string_view b) {
    constexpr std::size_t kStamped = kStampLength + 1;
    if (a.size() >= kStamped && b.size() >= kStamped) {
        if (const int order = std::memcmp(a.data(), b.data(), kStamped); order != 0) return order < 0;
        return cp1251::compareText(a.substr(kStamped), b.substr(kStamped)) < 0;
    }
    return cp1251::compareText(a, b) < 0;
}

// "I" and the minutes and seconds before an item's text.
constexpr std::size_t kItemPrefix = 5;
// An entry as the module adds them ("stamp|Взят оператором 12").
constexpr std::size_t kRoomForAnEntry = 48;

// An item's minutes and seconds as the module writes them, two digits each
// below 60: they go into the entry's stamp as they stand.
bool IsPlainItemTime(std::string_view line) {
    const auto digit = [&](std::size_t i, char highest) { return line[i] >= '0' && line[i] <= highest; };
    return line.size() >= kItemPrefix && digit(1, '5') && digit(2, '9') && digit(3, '5') && digit(4, '9');
}

// Characters [first, first + count) of a line (1-based, as the stored form
// counts them), trimmed and read as an integer.
std::optional<std::int32_t> NumberAt(std::string_view line, std::size_t first, std::size_t count) {
    if (line.size() < first) return std::nullopt;
    const std::string_view field = line.substr(first - 1, count);
    // Digits only (nearly every field): their value straight away.
    std::int32_t value = 0;
    std::size_t digits = 0;
    for (; digits < field.size() && field[digits] >= '0' && field[digits] <= '9'; ++digits)
        value = value * 10 + (field[digits] - '0');
    if (digits == count) return value;
    return tryStrToInt(trimBlanks(field));
}

} // namespace

tBlankHistory::Span tBlankHistory::Append(EntryBytes& bytes, std::string_view stamp, std::string_view text) {
    const std::size_t length = stamp.size() + 1 + text.size();
    if (bytes.size() + length > UINT32_MAX) throw std::length_error("history too long");
    const Span span{static_cast<std::uint32_t>(bytes.size()), static_cast<std::uint32_t>(length)};
    bytes.append(stamp);
    bytes.pushBack('|');
    bytes.append(text);
    return span;
}

// After every equal entry, so equal entries keep the order they came in.
int tBlankHistory::Add(std::string_view text, double time) {
    const Span span = Append(Bytes, dateTimeToStamp(time), text);
    const std::string_view line = TextOf(span);
    const auto place =
        std::upper_bound(Lines.begin(), Lines.end(), line,
                         [&](std::string_view l, const Span& r) { return Before(l, TextOf(r)); });
    const auto index = static_cast<std::size_t>(place - Lines.begin());
    Lines.insert(index, span);
    return static_cast<int>(index);
}

// The latest equal entry: the one most likely still to end the bytes, which
// then shrink again.
bool tBlankHistory::Remove(std::string_view text, double time) {
    std::string line = dateTimeToStamp(time);
    line.append(1, '|').append(text);
    for (std::size_t i = Lines.size(); i-- > 0;) {
        if (Line(i) != line) continue;
        const Span span = Lines[i];
        Lines.erase(i);
        if (span.Offset + span.Length == Bytes.size()) Bytes.truncate(span.Offset);
        return true;
    }
    return false;
}

bool tBlankHistory::Get(int index, double& time, std::string& text) const {
    time = 0;
    text.clear();
    if (index < 0 || index >= Count()) return false;
    const std::string_view line = Line(static_cast<std::size_t>(index));
    const std::size_t bar = line.find('|');
    if (bar == std::string_view::npos) {
        text = line;
        return true;
    }
    time = stampToDateTime(line.substr(0, bar), 0);
    text = line.substr(bar + 1);
    return true;
}

std::size_t tBlankHistory::CompactCount() const {
    std::size_t count = 0;
    ForEachCompact([&](char, std::string_view, std::string_view) { ++count; });
    return count;
}

void tBlankHistory::ToCompact(std::vector<std::string>& lines) const {
    lines.clear();
    lines.reserve(CompactCount());
    ForEachCompact([&](char letter, std::string_view digits, std::string_view text) {
        std::string& line = lines.emplace_back();
        line.reserve(1 + digits.size() + text.size());
        line.append(1, letter).append(digits).append(text);
    });
}

void tBlankHistory::ToCompact(StringList& list) const {
    std::vector<std::string> lines;
    ToCompact(lines);
    list.clear();
    list.reserve(lines.size());
    for (std::string& line : lines)
        list.add(std::move(line));
}

// `width` decimal digits of a value that has no more of them.
void PutDigits(char* at, int value, std::size_t width) {
    for (std::size_t i = width; i-- > 0; value /= 10)
        at[i] = static_cast<char>('0' + value % 10);
}

// Entries count from the start of their hour. The date and the seconds into
// it are kept apart and composed per entry, because before 1899-12-30 a
// date-time's fraction runs the other way and plain addition would go back in
// time. An item inside its hour (the common case) is stamped straight from
// the hour line's numbers; one that runs past its hour goes through the
// calendar.
void tBlankHistory::FromCompact(std::span<const std::string_view> lines) {
    Clear();
    // Each item line "I" NNSS text becomes "stamp|text"; the room after them
    // is for the entry a blank adds when it is taken up.
    std::size_t bytes = kRoomForAnEntry;
    for (const std::string_view line : lines)
        if (line.size() > kItemPrefix && line.front() == 'I')
            bytes += line.size() - kItemPrefix + kStampLength + 1;
    Bytes.reserve(bytes);
    EntryIndex entries;
    entries.reserve(lines.size());
    double baseDate = 0;
    std::int64_t baseSeconds = 0;
    // The stamp of the current hour; before any hour line that of the day 0.
    char stamp[kStampLength];
    std::memcpy(stamp, "18991230000000", sizeof stamp);
    for (const std::string_view line : lines) {
        if (line.empty()) continue;
        if (line.front() == 'I' && IsPlainItemTime(line)) {
            std::memcpy(stamp + kHourDigits, line.data() + 1, kItemDigits);
            entries.pushBack(Append(Bytes, std::string_view(stamp, kStampLength), line.substr(kItemPrefix)));
            continue;
        }
        if (line.front() == 'I') {
            const auto minutes = NumberAt(line, 2, 2);
            const auto seconds = NumberAt(line, 4, 2);
            if (!minutes || !seconds) continue;
            const std::string_view text = line.size() > 5 ? line.substr(5) : std::string_view();
            if (*minutes >= 0 && *minutes < 60 && *seconds >= 0 && *seconds < 60) {
                PutDigits(stamp + kHourDigits, *minutes, 2);
                PutDigits(stamp + kHourDigits + 2, *seconds, 2);
                entries.pushBack(Append(Bytes, std::string_view(stamp, kStampLength), text));
                continue;
            }
            const std::int64_t total = baseSeconds + std::int64_t{*minutes} * kSecondsPerMinute + *seconds;
            const std::int64_t days =
                total >= 0 ? total / kSecondsPerDay : -((-total + kSecondsPerDay - 1) / kSecondsPerDay);
            const auto intoDay = static_cast<double>(total - days * kSecondsPerDay);
            const double time =
                composeDateTime(baseDate + static_cast<double>(days), intoDay / kSecondsPerDay);
            entries.pushBack(Append(Bytes, dateTimeToStamp(time), text));
        } else if (line.front() == 'H') {
            const auto year = NumberAt(line, 2, 4);
            const auto month = NumberAt(line, 6, 2);
            const auto day = NumberAt(line, 8, 2);
            const auto hour = NumberAt(line, 10, 2);
            if (!year || !month || !day || !hour) continue;
            const auto date = tryEncodeDate(*year, *month, *day);
            if (!date || *hour < 0 || *hour > 23)
                throw HistoryLoadError("history names an hour that does not exist");
            baseDate = *date;
            baseSeconds = std::int64_t{*hour} * kSecondsPerHour;
            PutDigits(stamp, *year, 4);
            PutDigits(stamp + 4, *month, 2);
            PutDigits(stamp + 6, *day, 2);
            PutDigits(stamp + 8, *hour, 2);
        }
    }
    // Stored histories come sorted already; only one that does not is sorted.
    const auto before = [&](const Span& a, const Span& b) { return Before(TextOf(a), TextOf(b)); };
    if (!std::is_sorted(entries.begin(), entries.end(), before))
        std::stable_sort(entries.begin(), entries.end(), before);
    Lines = std::move(entries);
}

void tBlankHistory::FromCompact(const StringList& list) {
    std::vector<std::string_view> lines;
    lines.reserve(list.count());
    for (std::size_t i = 0; i < list.count(); ++i)
        lines.push_back(list[i]);
    FromCompact(lines);
}

} // namespace kv::blank
