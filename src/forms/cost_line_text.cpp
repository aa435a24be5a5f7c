/*
 * Builds the cost caption from two amounts, comparing them with zero and with each other to choose
 * its form.
 */
#include "forms/cost_line_text.h"

#include "forms/money_text.h"
#include "rtl/cp1251.h"
#include "rtl/format.h"
#include "rtl/text.h"

namespace kv::forms {

using namespace kv::literals;

namespace {

constexpr Money kNone{};

std::string KnownAmountText(Money amount) { return amount < kNone ? std::string("???") : MoneyText(amount); }

} // namespace

std::string OrderCostCaption(Money costB, Money costAll, std::string_view currencyName) {
    const std::string_view currency =
        costB < kNone && costAll < kNone ? std::string_view() : trimBlanks(currencyName);
    std::string caption(" Стоим.заказа: "_w);
    if (costB != costAll)
        caption += kv::format("%s/%s (%s). ", KnownAmountText(costB), KnownAmountText(costAll), currency);
    else
        caption += kv::format("%s (%s). ", KnownAmountText(costB), currency);
    return caption;
}

} // namespace kv::forms
