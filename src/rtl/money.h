// Money: a signed 64-bit fixed-point amount in units of 1/10,000 of the
// currency (four decimals), the one form in which the module keeps, adds and
// hands over amounts. Sums are exact; a floating value enters only through
// `fromDouble`, rounded there once to the nearest unit.
//
// The stored text of an amount is the five-decimal form: whole currency
// units, a point, exactly five decimals, no grouping ("12.50000" for 125000
// units). Reading a text back is exact decimal arithmetic: no binary floating
// point stands between the digits and the units.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv {

class Money {
public:
    static constexpr std::int64_t kUnitsPerCurrency = 10000;

    constexpr Money() = default;

    static constexpr Money fromUnits(std::int64_t units) { return Money(units); }

    // The nearest unit to `amount` currency units, a half unit away from zero.
    // Values beyond the range saturate at its ends; NaN gives 0 (a host that
    // answers such a value gets a defined amount, not undefined behaviour).
    static Money fromDouble(double amount);

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const { return static_cast<double>(units_) / static_cast<double>(kUnitsPerCurrency); }

    friend constexpr bool operator==(Money, Money) = default;
    friend constexpr auto operator<=>(Money, Money) = default;

    // Exact; a sum or difference outside the range throws std::overflow_error
    // rather than wrapping an amount around.
    friend Money operator+(Money a, Money b);
    friend Money operator-(Money a, Money b);
    Money& operator+=(Money other) { return *this = *this + other; }
    Money& operator-=(Money other) { return *this = *this - other; }

private:
    constexpr explicit Money(std::int64_t units) : units_(units) {}

    std::int64_t units_ = 0;
};

// "12.50000", "-0.00010", "0.00000": the five-decimal text of a stored amount.
std::string moneyToText(Money amount);

// A decimal number with a point ("12.5", " -3 ", "1.5e2"; blanks around it are
// ignored) times 10,000, rounded to the nearest unit, a half unit away from
// zero. Empty, malformed or out-of-range text gives nothing.
std::optional<Money> parseMoneyText(std::string_view text);

// `parseMoneyText`, with `fallback` for a text that is not a number: stored
// amounts read as 0, cached tariff costs as -1 currency unit.
inline Money moneyFromText(std::string_view text, Money fallback = Money()) {
    return parseMoneyText(text).value_or(fallback);
}

} // namespace kv
