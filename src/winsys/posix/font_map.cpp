#include "winsys/posix/font_map.h"

#include "rtl/cp1251.h"

#include <array>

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

struct SymbolGlyph {
    unsigned char code;
    char32_t glyph;
};

constexpr SymbolGlyph kSymbols[] = {
#define KV_SYMBOL_GLYPH(code, unicode, name) {code, unicode},
#include "winsys/symbol_glyphs.def"
};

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
    for (const SymbolGlyph& symbol : kSymbols)
        if (symbol.code == byte) return symbol.glyph;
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
