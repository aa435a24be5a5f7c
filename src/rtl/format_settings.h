// The number conventions every number-writing function of the library takes:
// separators, the currency string and where it goes.
#pragma once

#include "rtl/cp1251.h"

#include <cstdint>
#include <string_view>

namespace kv {

// The largest width or precision a specifier or pattern may ask for: a format is no way
// to allocate memory at will.
inline constexpr int kMaxFormatWidth = 4096;

// Where the currency string goes around the amount, in the order of the
// classic currency-format codes 0 to 3.
enum class CurrencyPlacement : std::uint8_t {
    Before,       // "р.12,50"
    After,        // "12,50р."
    BeforeSpaced, // "р. 12,50"
    AfterSpaced,  // "12,50 р."
};

// The number conventions of the workstation. The default is the workstation
// these modules serve: a decimal point (the stored texts, the printed forms
// and the panel all show amounts as 12.50), a no-break space (byte A0)
// between thousands, "р." after the amount with a blank, two decimals. A negative amount takes its minus sign
// in front whatever the placement. A zero thousands separator means no grouping. `currencyString` is
// Windows-1251 and must outlive the settings.
struct FormatSettings {
    char decimalSeparator = '.';
    char thousandSeparator = '\xA0';
    std::string_view currencyString = literals::operator""_w<"р.">();
    CurrencyPlacement currencyPlacement = CurrencyPlacement::AfterSpaced;
    int currencyDecimals = 2;
};

inline constexpr FormatSettings kDefaultFormatSettings{};

} // namespace kv
