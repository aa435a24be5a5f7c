#include "blank/blank_history.h"

#include "rtl/date_time.h"
#include "rtl/text.h"

namespace kv::blank {
namespace {

constexpr double kSecondsPerDay = 86400.0;

// Characters [first, first + count) of a line (1-based, as the stored form
// counts them), trimmed and read as an integer.
std::optional<std::int32_t> NumberAt(std::string_view line, std::size_t first, std::size_t count) {
    if (line.size() < first) return std::nullopt;
    return tryStrToInt(trimBlanks(line.substr(first - 1, count)));
}

} // namespace

int tBlankHistory::Add(std::string_view text, double time) {
    std::string line = dateTimeToStamp(time);
    line += '|';
    line += text;
    return static_cast<int>(Lines.add(std::move(line)));
}

bool tBlankHistory::Get(int index, double& time, std::string& text) const {
    time = 0;
    text.clear();
    if (index < 0 || index >= Count()) return false;
    const std::string& line = Lines[static_cast<std::size_t>(index)];
    const std::size_t bar = line.find('|');
    if (bar == std::string::npos) {
        text = line;
        return true;
    }
    time = stampToDateTime(std::string_view(line).substr(0, bar), 0);
    text = line.substr(bar + 1);
    return true;
}

// Every entry begins with its stamp "YYYYMMDDHHNNSS|": the hour line is the
// stamp's first ten digits and the item its last four, so the compact form
// says exactly what the stamps say.
void tBlankHistory::ToCompact(StringList& list) const {
    constexpr std::size_t kHourDigits = 10;
    list.clear();
    std::string_view previousHour;
    for (std::size_t i = 0; i < Lines.count(); ++i) {
        const std::string_view line = Lines[i];
        const std::string_view hour = line.substr(0, kHourDigits);
        if (i == 0 || hour != previousHour) {
            list.add(std::string("H").append(hour));
            previousHour = hour;
        }
        list.add(std::string("I")
                     .append(line.substr(kHourDigits, kStampLength - kHourDigits))
                     .append(line.substr(kStampLength + 1)));
    }
}

// Entries count from the start of their hour. The date and the seconds into
// it are kept apart and composed per entry, because before 1899-12-30 a
// date-time's fraction runs the other way and plain addition would go back in
// time.
void tBlankHistory::FromCompact(const StringList& list) {
    Clear();
    double baseDate = 0;
    std::int64_t baseSeconds = 0;
    for (std::size_t i = 0; i < list.count(); ++i) {
        const std::string_view line = list[i];
        if (line.empty()) continue;
        if (line.front() == 'I') {
            const auto minutes = NumberAt(line, 2, 2);
            const auto seconds = NumberAt(line, 4, 2);
            if (!minutes || !seconds) continue;
            const std::int64_t total = baseSeconds + std::int64_t{*minutes} * 60 + *seconds;
            const std::int64_t days = total >= 0 ? total / 86400 : -((-total + 86399) / 86400);
            const auto intoDay = static_cast<double>(total - days * 86400);
            Add(line.size() > 5 ? line.substr(5) : std::string_view(),
                composeDateTime(baseDate + static_cast<double>(days), intoDay / kSecondsPerDay));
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
            baseSeconds = std::int64_t{*hour} * 3600;
        }
    }
}

} // namespace kv::blank
