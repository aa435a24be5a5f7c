/*
 * Joins two amounts and a currency name into one caption line, replacing each unknown amount with
 * a mark.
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

// Zero is a known amount and is printed; below zero the mark replaces the figure.
std::string KnownAmountText(Money amount) { return amount < kNone ? std::string("???") : MoneyText(amount); }

} // namespace

std::string OrderCostCaption(Money cost_b, Money cost_all, std::string_view currency_name) {
    const std::string_view currency =
        cost_b < kNone && cost_all < kNone ? std::string_view() : trimBlanks(currency_name);
    std::string caption(" Стоим.заказа: "_w);
    if (cost_b != cost_all)
        caption += kv::format("%s/%s (%s). ", KnownAmountText(cost_b), KnownAmountText(cost_all), currency);
    else
        caption += kv::format("%s (%s). ", KnownAmountText(cost_b), currency);
    return caption;
}

} // namespace kv::forms
