/*
 * Reads a whole text as a 32-bit integer or answers nothing. The sign comes off first, then the
 * base prefix, and each remaining character must be a digit of that base.
 */
#include "rtl/text.h"

namespace kv {
namespace {

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Larger than either base, so the one test `digit >= base` rejects both non-digits and letters
    // in a decimal number.
    return 99;
}

// Splits off a hexadecimal prefix ("$", "0x", "0X") and answers the base.
int takeBase(std::string_view& text) {
    if (text.starts_with('$')) {
        text.remove_prefix(1);
        return 16;
    }
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        return 16;
    }
    return 10;
}

} // namespace

std::optional<std::int32_t> tryStrToInt(std::string_view text) {
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+')) text.remove_prefix(1);
    const int base = takeBase(text);
    // Rejects a sign or prefix with no digits after it, such as "-" or "$".
    if (text.empty()) return std::nullopt;
    const std::uint64_t limit = base == 16 ? 0xFFFF'FFFFu : negative ? 0x8000'0000u : 0x7FFF'FFFFu;
    std::uint64_t value = 0;
    for (const char c : text) {
        const int digit = digitValue(c);
        if (digit >= base) return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
        // Tested after every digit, so the 64-bit value cannot overflow however long the text is.
        if (value > limit) return std::nullopt;
    }
    auto bits = static_cast<std::uint32_t>(value);
    // Unsigned negation wraps, so "-2147483648" works where negating a signed value would
    // overflow.
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

} // namespace kv
