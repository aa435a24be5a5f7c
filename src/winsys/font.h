// A font as a window asks for it: the face by name, the size, the style and
// the colour its text is drawn in.
#pragma once

#include "winsys/geometry.h"

#include <string>

namespace kv::winsys {

enum class FontUnit { points, pixels };

// Character sets a font may ask for; the Cyrillic one is what the module's
// texts need, the default one lets the system choose.
namespace charsets {
inline constexpr int ansi = 0;
inline constexpr int default_set = 1;
inline constexpr int symbol = 2;
inline constexpr int russian = 204;
} // namespace charsets

struct Font {
    std::string face = "MS Sans Serif";
    // In points, or in pixels of character height (the em square) when the
    // unit says so.
    int size = 8;
    FontUnit unit = FontUnit::points;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    winsys::Color color = colors::black;
    int charset = charsets::default_set;

    // The em height in pixels on a screen of `dots_per_inch`, rounded to
    // nearest as the system scales point sizes.
    int pixelSize(int dots_per_inch) const {
        if (unit == FontUnit::pixels) return size;
        return (size * dots_per_inch + 36) / 72;
    }
    friend bool operator==(const Font&, const Font&) = default;
};

} // namespace kv::winsys
