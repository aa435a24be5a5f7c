// Small text readers every stored-text parser shares, and the line break of
// every text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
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

constexpr bool isValueEnd(char c) { return c == '\r' || c == '\n' || c == '\0'; }

// Whether any of eight bytes is below 14 (CR): only such a step of a text
// may hold a value's end. Lets the scans of every saved and read text go
// eight bytes a step.
constexpr bool mayHoldValueEnd(std::uint64_t bytes) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kHighs = 0x8080808080808080u;
    return ((bytes - kOnes * ('\r' + 1)) & ~bytes & kHighs) != 0;
}

// Where a value of a stored text ends: its first CR, LF or NUL, else its
// size.
inline std::size_t valueEnd(std::string_view text) {
    std::size_t i = 0;
    for (std::uint64_t bytes; i + sizeof bytes <= text.size(); i += sizeof bytes) {
        std::memcpy(&bytes, text.data() + i, sizeof bytes);
        if (mayHoldValueEnd(bytes)) break;
    }
    while (i < text.size() && !isValueEnd(text[i]))
        ++i;
    return i;
}

// Calls `each` with every line of `text`; a line ends at CR LF, CR or LF.
template <class Each>
void forEachLine(std::string_view text, Each&& each) {
    std::size_t start = 0;
    while (start < text.size()) {
        // A plain loop: find_first_of would search the two breaks for every character.
        std::size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        if (end == text.size()) {
            each(text.substr(start));
            return;
        }
        each(text.substr(start, end - start));
        const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        start = end + (crLf ? 2 : 1);
    }
}

// Reads an integer as the stored texts were always read: an optional sign
// ('+' or '-') then either decimal digits or a hexadecimal prefix ("$", "0x",
// "0X") and hexadecimal digits, and nothing else - no blanks anywhere
// (callers trim), no fraction. Decimal values must fit in 32 bits signed;
// hexadecimal ones in 32 bits unsigned and are taken as their 32-bit signed
// pattern ("$FFFFFFFF" is -1).
std::optional<std::int32_t> tryStrToInt(std::string_view text);

} // namespace kv
