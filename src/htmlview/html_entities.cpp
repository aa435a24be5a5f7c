/*
 * Replaces HTML character references in a text by Windows-1251 bytes and copies the rest through
 * unchanged. The scan stops at each ampersand and hands what follows to the numeric or the named
 * reader, which appends the character itself and answers how many characters it used. An answer of
 * 0 means that nothing was appended, so the ampersand is put out as it stands and the scan goes on
 * right behind it.
 */
#include "htmlview/html_token.h"
#include "rtl/cp1251.h"

#include <array>
#include <utility>

namespace kv::htmlview {
namespace {

// The named references a panel's text may carry, by code point.
constexpr std::array<std::pair<std::string_view, char32_t>, 22> kNamed{{
    {"nbsp", 0xA0},     {"amp", '&'},      {"lt", '<'},        {"gt", '>'},      {"quot", '"'},
    {"apos", '\''},     {"copy", 0xA9},    {"reg", 0xAE},      {"laquo", 0xAB},  {"raquo", 0xBB},
    {"mdash", 0x2014},  {"ndash", 0x2013}, {"hellip", 0x2026}, {"euro", 0x20AC}, {"deg", 0xB0},
    {"plusmn", 0xB1},   {"sect", 0xA7},    {"middot", 0xB7},   {"bull", 0x2022}, {"trade", 0x2122},
    {"numero", 0x2116}, {"shy", 0xAD},
}};

// The longest numeric reference read: more digits cannot name a character.
constexpr std::size_t kMaxDigits = 8;

// The character's Windows-1251 byte, '?' for one the code page lacks (and for none at all).
void appendCodePoint(std::string& out, char32_t cp) {
    // Zero would put a NUL byte into the text; surrogates and values above 0x10FFFF have no valid
    // UTF-8 form to convert from.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        out.push_back('?');
        return;
    }
    std::string utf8;
    if (cp < 0x80) {
        utf8.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        utf8.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        utf8.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        utf8.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        utf8.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        utf8.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        utf8.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        utf8.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        utf8.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        utf8.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    out += cp1251::fromUtf8(utf8, '?');
}

bool isAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// -1 for a character that is no digit in this base: 'a' is worth 10, which base 16 takes and base
// 10 refuses.
int digitValue(char c, int base) {
    int value = 99;
    if (c >= '0' && c <= '9')
        value = c - '0';
    else if (c >= 'a' && c <= 'f')
        value = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        value = c - 'A' + 10;
    return value < base ? value : -1;
}

// A numeric reference after "&#"; the characters it used, 0 when none.
std::size_t readNumeric(std::string_view rest, std::string& out) {
    std::size_t i = 0;
    int base = 10;
    if (i < rest.size() && (rest[i] == 'x' || rest[i] == 'X')) {
        base = 16;
        ++i;
    }
    const std::size_t first = i;
    char32_t cp = 0;
    // Eight hexadecimal digits just fill the 32 bits of cp, so the value cannot wrap; further
    // digits stay in the text.
    while (i < rest.size() && i - first < kMaxDigits && digitValue(rest[i], base) >= 0)
        cp = cp * static_cast<char32_t>(base) + static_cast<char32_t>(digitValue(rest[i++], base));
    if (i == first) return 0;
    if (i < rest.size() && rest[i] == ';') ++i;
    appendCodePoint(out, cp);
    return i;
}

std::size_t readNamed(std::string_view rest, std::string& out) {
    std::size_t end = 0;
    // The whole run must be a known name: "nbspx" matches nothing. A run cut at the limit matches
    // nothing either, as the longest name has six letters.
    while (end < rest.size() && end < kMaxDigits && isAsciiAlnum(rest[end]))
        ++end;
    const std::string name = cp1251::lowerCase(rest.substr(0, end));
    for (const auto& [known, cp] : kNamed) {
        if (known != name) continue;
        appendCodePoint(out, cp);
        return end < rest.size() && rest[end] == ';' ? end + 1 : end;
    }
    return 0;
}

} // namespace

std::string decodeEntities(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '&') {
            out.push_back(text[i++]);
            continue;
        }
        const std::string_view rest = text.substr(i + 1);
        std::size_t used = 0;
        if (!rest.empty() && rest[0] == '#') {
            used = readNumeric(rest.substr(1), out);
            // The readers do not count the '#', which was cut off before the call.
            if (used) ++used;
        } else {
            used = readNamed(rest, out);
        }
        if (used == 0) out.push_back('&');
        // Output is not scanned again, so "&amp;lt;" becomes "&lt;" and not "<".
        i += 1 + used;
    }
    return out;
}

} // namespace kv::htmlview
