/*
 * Chooses the font family and the UTF-8 text for a requested face. Ordinary text is converted from
 * Windows-1251 as a whole, while text in the symbol face goes byte by byte through a glyph table,
 * so both answers must be asked for the same face to fit each other.
 */
#include "winsys/posix/font_map.h"

#include "rtl/cp1251.h"

#include <array>
#include <utility>

namespace kv::winsys::headless {
namespace {

struct FaceRow {
    std::string_view face;
    std::string_view family;
};

constexpr std::array kFaces{
    FaceRow{"MS Sans Serif", "Liberation Sans"}, FaceRow{"Arial", "Liberation Sans"},
    FaceRow{"Tahoma", "Liberation Sans"},        FaceRow{"Times New Roman", "Liberation Serif"},
    FaceRow{"Courier New", "Liberation Mono"},   FaceRow{"Wingdings", "DejaVu Sans"},
};

constexpr std::string_view kDefaultFamily = "Liberation Sans";

// Searched from the front for each byte. The space is listed so that blanks stay blank rather than
// turning into the box of kUnmappedSymbol.
constexpr std::array<std::pair<unsigned char, char32_t>, 16> kSymbols{{
    {0x28, 0x260E},
    {0x2A, 0x2709},
    {0x34, 0x2750},
    {0xEF, 0x21E6},
    {0xF0, 0x21E8},
    {0xF1, 0x21E7},
    {0xF2, 0x21E9},
    {0xF5, 0x2B00},
    {0xF6, 0x2B01},
    {0xF7, 0x2B03},
    {0xF8, 0x2B02},
    {0xFB, 0x2717},
    {0xFC, 0x2714},
    {0xFD, 0x2612},
    {0xFE, 0x2611},
    {0x20, 0x0020},
}};

constexpr char32_t kUnmappedSymbol = 0x25A1;

// Three bytes is the longest form written, which is enough because the code points come from
// kSymbols and kUnmappedSymbol, all below 0x10000. For example, 0x2714 becomes E2 9C 94.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

char32_t symbolFor(unsigned char byte) {
    for (const auto& [code, glyph] : kSymbols)
        if (code == byte) return glyph;
    return kUnmappedSymbol;
}

} // namespace

std::string familyFor(std::string_view face) {
    for (const FaceRow& row : kFaces)
        if (cp1251::sameText(row.face, face)) return std::string(row.family);
    return std::string(kDefaultFamily);
}

bool isSymbolFace(std::string_view face) { return cp1251::sameText(face, "Wingdings"); }

std::string drawingText(std::string_view face, std::string_view text) {
    if (!isSymbolFace(face)) return cp1251::toUtf8(text);
    std::string out;
    for (const char c : text)
        appendUtf8(out, symbolFor(static_cast<unsigned char>(c)));
    return out;
}

} // namespace kv::winsys::headless
