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

void appendCodePoint(std::string& out, char32_t cp) {
    const int byte = cp == 0 ? -1 : cp1251::detail::encode(cp);
    out.push_back(byte < 0 ? '?' : static_cast<char>(byte));
}

bool isAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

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
    while (i < rest.size() && i - first < kMaxDigits && digitValue(rest[i], base) >= 0)
        cp = cp * static_cast<char32_t>(base) + static_cast<char32_t>(digitValue(rest[i++], base));
    if (i == first) return 0;
    if (i < rest.size() && rest[i] == ';') ++i;
    appendCodePoint(out, cp > 0x10FFFF ? 0 : cp);
    return i;
}

std::size_t readNamed(std::string_view rest, std::string& out) {
    std::size_t end = 0;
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
            if (used) ++used;
        } else {
            used = readNamed(rest, out);
        }
        if (used == 0) out.push_back('&');
        i += 1 + used;
    }
    return out;
}

} // namespace kv::htmlview
