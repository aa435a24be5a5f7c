#include "forms/order_duration_text.h"

#include "rtl/cp1251.h"
#include "rtl/format.h"
#include "rtl/text.h"

#include <limits>
#include <optional>

namespace kv::forms {

using namespace kv::literals;

namespace {

constexpr std::string_view kMinutesMark = "м."_w;
constexpr std::string_view kSecondsMark = "с."_w;
constexpr std::int32_t kNoDuration = -1;

// A count before a marker: blank is 0; a negative count is no count at all.
std::optional<std::int64_t> CountBefore(std::string_view text) {
    const std::string_view count = trimBlanks(text);
    if (count.empty()) return 0;
    const std::optional<std::int32_t> value = tryStrToInt(count);
    if (!value || *value < 0) return std::nullopt;
    return *value;
}

} // namespace

std::string OrderDurationText(std::int32_t seconds) {
    // The blanks keep the width the digits would take. Read back, this text gives 0, so a negative
    // duration does not survive the round trip.
    if (seconds < 0) return kv::format("%4sм.%2sс."_w, "", "");
    return kv::format("%4dм.%2dс."_w, seconds / 60, seconds % 60);
}

std::int32_t ParseOrderDurationText(std::string_view text) {
    const std::size_t minutesAt = text.find(kMinutesMark);
    if (minutesAt == std::string_view::npos) return kNoDuration;
    const std::optional<std::int64_t> minutes = CountBefore(text.substr(0, minutesAt));
    const std::string_view rest = text.substr(minutesAt + kMinutesMark.size());
    const std::size_t secondsAt = rest.find(kSecondsMark);
    if (secondsAt == std::string_view::npos) return kNoDuration;
    const std::optional<std::int64_t> seconds = CountBefore(rest.substr(0, secondsAt));
    if (!minutes || !seconds) return kNoDuration;
    const std::int64_t total = *minutes * 60 + *seconds;
    if (total > std::numeric_limits<std::int32_t>::max()) return kNoDuration;
    return static_cast<std::int32_t>(total);
}

} // namespace kv::forms
