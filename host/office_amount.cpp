/*
 * Writes amounts as decimal text and reads them back. AmountText works on whole units of a
 * ten-thousandth, so nothing is rounded; ParseAmount checks the shape of the text and leaves the
 * conversion to parseMoneyText.
 */
#include "host/office_amount.h"

#include <cstdint>

namespace kv::host {

std::string AmountText(Money amount) {
    const std::int64_t units = amount.units();
    // The magnitude as unsigned, so the most negative amount has one too.
    const std::uint64_t magnitude =
        units < 0 ? ~static_cast<std::uint64_t>(units) + 1 : static_cast<std::uint64_t>(units);
    const auto perCurrency = static_cast<std::uint64_t>(Money::kUnitsPerCurrency);
    std::string decimals = std::to_string(magnitude % perCurrency);
    // Zeros on the left keep the place value: 50 units leave "50", which has to become "0050"
    // before zeros on the right are dropped.
    decimals.insert(0, 4 - decimals.size(), '0');
    while (decimals.size() > 2 && decimals.back() == '0')
        decimals.pop_back();
    return (units < 0 ? "-" : "") + std::to_string(magnitude / perCurrency) + "." + decimals;
}

std::optional<Money> ParseAmount(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '-') digits.remove_prefix(1);
    const std::size_t point = digits.find('.');
    const std::string_view whole = digits.substr(0, point);
    const std::string_view fraction = point == std::string_view::npos ? "" : digits.substr(point + 1);
    const auto allDigits = [](std::string_view part) {
        for (const char c : part)
            if (c < '0' || c > '9') return false;
        return true;
    };
    if (whole.empty() || !allDigits(whole) || !allDigits(fraction) || fraction.size() > 4)
        return std::nullopt;
    // A point needs a digit after it: "7" and "7.0" pass, "7." does not.
    if (point != std::string_view::npos && fraction.empty()) return std::nullopt;
    return parseMoneyText(text);
}

} // namespace kv::host
