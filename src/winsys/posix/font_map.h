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
// for the symbol face, each byte's equivalent glyph (winsys/symbol_glyphs.def).
// Any other symbol byte shows as a white square (U+25A1), so a missing
// mapping is seen, not guessed.
std::string drawingText(std::string_view face, std::string_view text);

} // namespace kv::winsys::headless
