// The source icon's symbol face on the real system: every character the forms
// show in it reaches a glyph of the font, which holds them at the codes of its
// own range, not at the Cyrillic letters their bytes would be as text.
#include "winsys/image.h"
#include "winsys/win32/gdi_canvas.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace kv::winsys;

struct SymbolGlyph {
    unsigned char code;
    const char* name;
};

constexpr SymbolGlyph kShownSymbols[] = {
#define KV_SYMBOL_GLYPH(code, unicode, name) {code, #name},
#include "winsys/symbol_glyphs.def"
};

constexpr WORD kNoGlyph = 0xFFFF;

WORD GlyphIndex(HDC dc, const std::wstring& text) {
    WORD index = kNoGlyph;
    if (::GetGlyphIndicesW(dc, text.data(), 1, &index, GGI_MARK_NONEXISTING_GLYPHS) != 1) return kNoGlyph;
    return index;
}

TEST(SymbolFont, HasAGlyphForEveryCharacterTheFormsShow) {
    Image target(8, 8);
    win32::ImageCanvas canvas(target, 96);
    canvas.setFont({.face = "Wingdings", .size = 35, .unit = FontUnit::Pixels, .charset = charsets::kSymbol});
    const HDC dc = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(canvas.deviceContext()));

    wchar_t face[LF_FACESIZE] = {};
    ::GetTextFaceW(dc, LF_FACESIZE, face);
    EXPECT_EQ(std::wstring(face), L"Wingdings") << "the system chose another face for the symbol face";
    for (const SymbolGlyph& symbol : kShownSymbols) {
        const std::string text(1, static_cast<char>(symbol.code));
        EXPECT_NE(GlyphIndex(dc, win32::fontText(text, charsets::kSymbol)), kNoGlyph) << symbol.name;
    }
}

TEST(SymbolFont, TextInOtherFontsIsConvertedFromWindows1251) {
    EXPECT_EQ(win32::fontText("\xD7", charsets::kRussian), L"\x0427");
    EXPECT_EQ(win32::fontText("\xD7", charsets::kSymbol), L"\xF0D7");
}

} // namespace
