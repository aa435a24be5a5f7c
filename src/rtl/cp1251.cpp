/*
 * Converts text between Windows-1251 and UTF-8 at run time and gives case mapping and
 * case-insensitive comparison for Windows-1251 bytes. The case functions share one pair of
 * 256-entry tables, computed at compile time by going from byte to Unicode, changing case there
 * and encoding back. The conversions work one character at a time through the header's code page
 * table.
 */
#include "rtl/cp1251.h"

namespace kv::cp1251 {
namespace {

struct CaseTables {
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
};

constexpr char32_t unicodeUpper(char32_t cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 0x20;
    if (cp >= 0x0430 && cp <= 0x044F) return cp - 0x20;
    // Covers the letters outside the basic alphabet, 0x50 apart from their capitals: ё U+0451
    // becomes Ё U+0401.
    if (cp >= 0x0450 && cp <= 0x045F) return cp - 0x50;
    if (cp == 0x0491) return 0x0490;
    return cp;
}

constexpr char32_t unicodeLower(char32_t cp) {
    if (cp >= 'A' && cp <= 'Z') return cp + 0x20;
    if (cp >= 0x0410 && cp <= 0x042F) return cp + 0x20;
    if (cp >= 0x0400 && cp <= 0x040F) return cp + 0x50;
    if (cp == 0x0490) return 0x0491;
    return cp;
}

constexpr CaseTables makeCaseTables() {
    CaseTables t;
    for (std::size_t b = 0; b < 256; ++b) {
        const char32_t cp = toUnicode(static_cast<char>(b));
        const int up = detail::encode(unicodeUpper(cp));
        const int low = detail::encode(unicodeLower(cp));
        // A byte keeps its own value when its counterpart has no Windows-1251 code or when it is
        // the unassigned 0x98, so each table maps all 256 bytes.
        t.upper[b] = static_cast<unsigned char>(up >= 0 && cp != 0xFFFD ? static_cast<std::size_t>(up) : b);
        t.lower[b] = static_cast<unsigned char>(low >= 0 && cp != 0xFFFD ? static_cast<std::size_t>(low) : b);
    }
    return t;
}

constexpr CaseTables kCase = makeCaseTables();

// Three bytes are enough because toUnicode answers nothing above U+FFFD: № (U+2116) becomes E2 84
// 96.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string toUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text)
        appendUtf8(out, toUnicode(c));
    return out;
}

std::string fromUtf8(std::string_view utf8, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        // decodeUtf8 moves `i` by at least one byte even on malformed input, so the loop ends.
        const int b = detail::encode(detail::decodeUtf8(utf8, i));
        out += b >= 0 ? static_cast<char>(b) : replacement;
    }
    return out;
}

// The cast to unsigned char keeps bytes from 0x80 up from becoming negative indexes where char is
// signed.
char toUpper(char c) { return static_cast<char>(kCase.upper[static_cast<unsigned char>(c)]); }
char toLower(char c) { return static_cast<char>(kCase.lower[static_cast<unsigned char>(c)]); }

std::string upperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = toUpper(c);
    return out;
}

std::string lowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = toLower(c);
    return out;
}

// The order is that of the code page, not the alphabet: Ё (0xA8) sorts before А (0xC0), with -24
// as the answer. When one text begins the other, the shorter comes first.
int compareText(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int x = kCase.upper[static_cast<unsigned char>(a[i])];
        const int y = kCase.upper[static_cast<unsigned char>(b[i])];
        if (x != y) return x - y;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

} // namespace kv::cp1251
