// An amount as the order form shows it: two decimals after a point, no
// grouping, no blanks around it ("12.50", "-0.35").
#pragma once

#include "rtl/money.h"

#include <string>

namespace kv::forms {

std::string MoneyText(Money amount);

} // namespace kv::forms
