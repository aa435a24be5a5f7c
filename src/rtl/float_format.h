// Floating-point text: the fixed, number, scientific, general and currency
// styles behind %f %n %e %g %m, and pattern formatting ("0.00", "#,##0.000",
// "0.00;(0.00);'zero'").
//
// Rounding is decimal, a half away from zero. A double is first taken as its
// shortest decimal text that reads back as the same double (2.675 is
// "2.675", not 2.67499999999999982...), and that text is rounded; so 2.675
// with "0.00" gives 2.68, as a person reading the number expects. A money
// amount is taken exactly, whatever its size. A value that rounds to zero is
// written without a minus sign. Infinities and NaN are written "INF", "-INF"
// and "NAN".
#pragma once

#include "rtl/format_settings.h"
#include "rtl/money.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

// A number to write: a double or an exact money amount (in currency units).
class FloatValue {
public:
    FloatValue(double value) : isMoney_(false), double_(value) {}
    FloatValue(Money value) : isMoney_(true), money_(value) {}

    bool isMoney() const { return isMoney_; }
    double doubleValue() const { return isMoney_ ? money_.toDouble() : double_; }
    Money moneyValue() const { return money_; } // zero for a double

private:
    bool isMoney_;
    double double_ = 0.0;
    Money money_;
};

enum class FloatStyle : std::uint8_t {
    Fixed,      // "-1234,50": precision = decimals
    Number,     // "-1 234,50": Fixed with thousands separators
    Scientific, // "-1,2345E+003": precision = significant digits (at least 1)
    General,    // precision = significant digits (at least 1), no trailing
                // zeros; Scientific when the exponent is below -4 or reaches
                // the precision, else fixed
    Currency,   // Number placed with the currency string: precision = decimals
};

// Appends `value` in `style`. The caller bounds `precision` (negative counts
// as 0); each digit it asks for is written.
void appendFloat(std::string& out, FloatValue value, FloatStyle style, int precision,
                 const FormatSettings& settings = kDefaultFormatSettings);

inline std::string floatToText(FloatValue value, FloatStyle style, int precision,
                               const FormatSettings& settings = kDefaultFormatSettings) {
    std::string text;
    appendFloat(text, value, style, precision, settings);
    return text;
}

// The value laid out by a pattern. Up to three sections separated by ";":
// positive (and every value when alone), negative, zero; an empty negative or
// zero section falls back to the first, and the first section then puts a
// minus sign in front of a negative value. Inside a section:
//   0      a digit, or 0 where the value has none
//   #      a digit, or nothing where the value has none
//   .      the decimal separator of the settings, written only when a
//          fraction digit follows
//   ,      anywhere before the point: group the thousands
//   E+ E-  scientific (e+ e- write a small e); the zeros after it are the
//          least exponent digits; E+ always signs the exponent, E- only a
//          negative one; the mantissa has as many integer digits as the
//          integer placeholders (at least one)
//   '..' ".."  literal text
// Any other character is itself. Integer digits beyond the placeholders are
// written at the first one. A value that rounds to zero in its section is
// written by the zero section. An empty first section writes the value as the
// general style with 15 digits does, with a bare exponent ("1E20", "1E-5").
std::string formatFloat(std::string_view pattern, FloatValue value,
                        const FormatSettings& settings = kDefaultFormatSettings);

} // namespace kv
