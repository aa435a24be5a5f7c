#include "rtl/money.h"

#include "rtl/text.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>
#include <system_error>

namespace kv {
namespace {

constexpr int kUnitDecimals = 4; // 10^4 units make one currency unit
constexpr std::uint64_t kMaxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
constexpr std::uint64_t kMaxNegative = kMaxPositive + 1;
constexpr int kExponentCap = 100000; // far beyond any value that fits; keeps the sum from overflowing

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The syntax of a decimal number: [sign] digits [. digits] [e [sign] digits],
// with at least one digit before the exponent.
struct DecimalText {
    bool negative = false;
    std::string_view mantissa; // digits and at most one point
    int exponent = 0;          // saturated at +-kExponentCap
};

std::optional<int> parseExponent(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    int value = 0;
    for (const char c : text) {
        if (!isDigit(c)) return std::nullopt;
        if (value < kExponentCap) value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

std::optional<DecimalText> scanDecimal(std::string_view text) {
    DecimalText result;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        result.negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::size_t mark = text.find_first_of("eE");
    result.mantissa = text.substr(0, mark);
    if (mark != std::string_view::npos) {
        const std::optional<int> exponent = parseExponent(text.substr(mark + 1));
        if (!exponent) return std::nullopt;
        result.exponent = *exponent;
    }
    bool seenPoint = false;
    bool seenDigit = false;
    for (const char c : result.mantissa) {
        if (c == '.' && !seenPoint) {
            seenPoint = true;
        } else if (isDigit(c)) {
            seenDigit = true;
        } else {
            return std::nullopt;
        }
    }
    if (!seenDigit) return std::nullopt;
    return result;
}

bool appendDigit(std::uint64_t& magnitude, unsigned digit, std::uint64_t limit) {
    if (magnitude > (limit - digit) / 10) return false;
    magnitude = magnitude * 10 + digit;
    return true;
}

// The value times 10^4, rounded half away from zero. Only the first digit
// below the unit decides the rounding, so the digits after it are not read.
std::optional<Money> toUnits(const DecimalText& number) {
    const std::uint64_t limit = number.negative ? kMaxNegative : kMaxPositive;
    const std::string_view m = number.mantissa;
    const std::size_t point = m.find('.');
    const int integerDigits = static_cast<int>(point == std::string_view::npos ? m.size() : point);
    // The power of ten of a unit that the first mantissa digit stands for.
    int weight = integerDigits - 1 + number.exponent + kUnitDecimals;
    std::uint64_t magnitude = 0;
    unsigned roundingDigit = 0;
    for (const char c : m) {
        if (c == '.') continue;
        const auto digit = static_cast<unsigned>(c - '0');
        if (weight < 0) {
            if (weight == -1) roundingDigit = digit;
            break;
        }
        if (!appendDigit(magnitude, digit, limit)) return std::nullopt;
        --weight;
    }
    for (; weight >= 0 && magnitude != 0; --weight) // digits that end above the unit
        if (!appendDigit(magnitude, 0, limit)) return std::nullopt;
    if (roundingDigit >= 5) {
        if (magnitude == limit) return std::nullopt;
        ++magnitude;
    }
    if (number.negative) return Money::fromUnits(static_cast<std::int64_t>(0 - magnitude));
    return Money::fromUnits(static_cast<std::int64_t>(magnitude));
}

} // namespace

Money Money::fromDouble(double amount) {
    if (std::isnan(amount)) return Money();
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::scientific);
    if (error == std::errc()) {
        if (const std::optional<Money> exact = parseMoneyText(std::string_view(buffer, end))) return *exact;
    }
    return amount < 0 ? Money(std::numeric_limits<std::int64_t>::min())
                      : Money(std::numeric_limits<std::int64_t>::max());
}

Money operator+(Money a, Money b) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    if ((b.units_ > 0 && a.units_ > kMax - b.units_) || (b.units_ < 0 && a.units_ < kMin - b.units_))
        throw std::overflow_error("money sum out of range");
    return Money(a.units_ + b.units_);
}

Money operator-(Money a, Money b) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
    if ((b.units_ < 0 && a.units_ > kMax + b.units_) || (b.units_ > 0 && a.units_ < kMin + b.units_))
        throw std::overflow_error("money difference out of range");
    return Money(a.units_ - b.units_);
}

std::string moneyToText(Money amount) {
    const std::int64_t units = amount.units();
    const std::uint64_t magnitude =
        units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    // Five decimals of a four-decimal amount: the units, a zero appended, and
    // the point set five places from the right.
    char digits[24];
    auto [end, error] = std::to_chars(digits, digits + sizeof digits, magnitude);
    (void)error; // 20 digits at most: always fits
    std::string_view all(digits, static_cast<std::size_t>(end - digits));
    std::string text;
    if (units < 0) text += '-';
    if (all.size() <= kUnitDecimals) {
        text += "0.";
        text.append(kUnitDecimals - all.size(), '0');
    } else {
        text.append(all.substr(0, all.size() - kUnitDecimals));
        text += '.';
        all.remove_prefix(all.size() - kUnitDecimals);
    }
    text.append(all);
    text += '0';
    return text;
}

std::optional<Money> parseMoneyText(std::string_view text) {
    const std::optional<DecimalText> number = scanDecimal(trimBlanks(text));
    if (!number) return std::nullopt;
    return toUnits(*number);
}

} // namespace kv
