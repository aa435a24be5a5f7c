#include "forms/money_text.h"

#include "rtl/format.h"
#include "rtl/text.h"

#include <array>

namespace kv::forms {

namespace {

// The form shows amounts as the printed forms do, whatever the workstation's
// own conventions.
constexpr FormatSettings kShownAmount{.decimalSeparator = '.', .thousandSeparator = '\0'};

} // namespace

std::string MoneyText(Money amount) {
    const std::array<FormatArg, 1> args{FormatArg(amount)};
    return std::string(trimBlanks(kv::format(kShownAmount, "%.2f", args)));
}

} // namespace kv::forms
