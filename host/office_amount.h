// Money as the office file, the checks and the ledger write it: a plain
// decimal with a point, at least two decimals and at most the four the office
// keeps ("123.45", "-0.0050", "7.00").
#pragma once

#include "rtl/money.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv::host {

std::string AmountText(Money amount);

// An optional minus, digits, and an optional point with up to four digits
// after it; nothing else (no blanks, exponents or grouping), so an amount in
// a file or a check means exactly what it says.
std::optional<Money> ParseAmount(std::string_view text);

} // namespace kv::host
