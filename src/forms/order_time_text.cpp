#include "forms/order_time_text.h"

#include "rtl/date_time.h"
#include "rtl/text.h"

#include <array>
#include <cmath>
#include <cstddef>

namespace kv::forms {

namespace {

std::string Formatted(std::string_view format, double when) {
    return tryFormatDateTime(format, when).value_or(std::string());
}

// The `N` numbers of a text split at `separator`, each trimmed; nothing when
// the count differs or a part is not a whole number.
template <std::size_t N>
std::optional<std::array<int, N>> Parts(std::string_view text, char separator) {
    std::array<int, N> out{};
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t end = i + 1 < N ? text.find(separator) : text.size();
        if (end == std::string_view::npos) return std::nullopt;
        const std::string_view part = trimBlanks(text.substr(0, end));
        const std::optional<std::int32_t> value = part.empty() ? std::nullopt : tryStrToInt(part);
        if (!value) return std::nullopt;
        out[i] = *value;
        text = i + 1 < N ? text.substr(end + 1) : std::string_view();
    }
    return out;
}

} // namespace

std::string OrderDateText(double when) { return Formatted("dd'.'mm'.'yyyy", when); }

std::string OrderClockText(double when) { return Formatted("hh':'nn", when); }

std::optional<double> ParseOrderDate(std::string_view text) {
    const auto parts = Parts<3>(text, '.');
    if (!parts) return std::nullopt;
    // The text runs day, month, year, while the encoder takes the year first. No century is added:
    // a year typed as 24 is passed on as 24.
    return tryEncodeDate((*parts)[2], (*parts)[1], (*parts)[0]);
}

std::optional<double> ParseOrderClock(std::string_view text) {
    const auto parts = Parts<2>(text, ':');
    if (!parts) return std::nullopt;
    return tryEncodeTime((*parts)[0], (*parts)[1], 0, 0);
}

} // namespace kv::forms
