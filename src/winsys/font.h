// A font as a window asks for it: the face by name, the size, the style and
// the colour its text is drawn in.
#pragma once

#include "winsys/geometry.h"

#include <string>

namespace kv::winsys {

enum class FontUnit { Points, Pixels };

// Character sets a font may ask for; the Cyrillic one is what the module's
// texts need, the default one lets the system choose.
namespace charsets {
inline constexpr int kAnsi = 0;
inline constexpr int kDefaultSet = 1;
inline constexpr int kSymbol = 2;
inline constexpr int kRussian = 204;
} // namespace charsets

struct Font {
    std::string face = "MS Sans Serif";
    // In points, or in pixels of character height (the em square) when the
    // unit says so.
    int size = 8;
    FontUnit unit = FontUnit::Points;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    winsys::Color color = colors::kBlack;
    int charset = charsets::kDefaultSet;

    // The em height in pixels on a screen of `dots_per_inch`, rounded to
    // nearest as the system scales point sizes.
    int pixelSize(int dotsPerInch) const {
        if (unit == FontUnit::Pixels) return size;
        return (size * dotsPerInch + 36) / 72;
    }
    friend bool operator==(const Font&, const Font&) = default;
};

} // namespace kv::winsys
