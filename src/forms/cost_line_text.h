// The order's cost caption under the order form's services: what the ordered
// duration costs on side B and on both sides, in the order's currency.
#pragma once

#include "rtl/money.h"

#include <string>
#include <string_view>

namespace kv::forms {

// " Стоим.заказа: 12.50 (руб.). " when side B's cost is the total, else
// " Стоим.заказа: 12.50/15.00 (руб.). ". A negative amount is one the
// tariffication could not give and shows as "???"; when neither is known the
// currency is left out too. The values are shown without blanks around them.
std::string OrderCostCaption(Money costB, Money costAll, std::string_view currencyName);

} // namespace kv::forms
