// The faces the module's windows ask for, mapped to the fonts a Linux system
// has: metric-compatible faces for the Windows ones, and for the symbol face
// the glyphs the forms show, character by character.
#pragma once

#include "winsys/font.h"

#include <string>
#include <string_view>

namespace kv::winsys::headless {

// The fontconfig family that stands in for `face` (case ignored):
//   "MS Sans Serif", "Arial", "Tahoma", any other  -> "Liberation Sans"
//   "Times New Roman"                              -> "Liberation Serif"
//   "Courier New"                                  -> "Liberation Mono"
//   "Wingdings"                                    -> "DejaVu Sans" (see symbol_text)
std::string familyFor(std::string_view face);

bool isSymbolFace(std::string_view face);

// The UTF-8 text to draw for `text` in `face`: Windows-1251 converted, or,
// for the symbol face, each byte's equivalent glyph:
//   0x28 telephone           -> U+260E     0x2A envelope        -> U+2709
//   0x34 stacked pages       -> U+2750     0xEF..0xF2 white arrows left, right, up, down -> U+21E6 U+21E8
//   U+21E7 U+21E9 0xF5..0xF8 white diagonal arrows (up-left, up-right, down-right, down-left) -> U+2B00
//   U+2B01 U+2B03 U+2B02 0xFB ballot x -> U+2717  0xFC check mark -> U+2714  0xFD box with x -> U+2612  0xFE
//   box with check -> U+2611
// Any other symbol byte shows as a white square (U+25A1), so a missing
// mapping is seen, not guessed.
std::string drawingText(std::string_view face, std::string_view text);

} // namespace kv::winsys::headless
