// Small text readers every stored-text parser shares, and the line break of
// every text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kv {

// The host and the module end the lines of every text they exchange, store
// and show so.
inline constexpr std::string_view kLineBreak = "\r\n";

// Blanks are the space and every control character (bytes up to 0x20).
constexpr bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

constexpr std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Where a value of a stored text ends: its first CR, LF or NUL, else its
// size. Scans eight bytes a step, as it runs over every saved text.
std::size_t valueEnd(std::string_view text);

// Reads an integer as the stored texts were always read: an optional sign
// ('+' or '-') then either decimal digits or a hexadecimal prefix ("$", "0x",
// "0X") and hexadecimal digits, and nothing else - no blanks anywhere
// (callers trim), no fraction. Decimal values must fit in 32 bits signed;
// hexadecimal ones in 32 bits unsigned and are taken as their 32-bit signed
// pattern ("$FFFFFFFF" is -1).
std::optional<std::int32_t> tryStrToInt(std::string_view text);

} // namespace kv
