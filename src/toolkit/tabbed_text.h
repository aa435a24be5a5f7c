// One line of text whose tabs advance to stops a fixed number of pixels
// apart, counted from the line's start: padded columns of a list line up
// whatever the font, and a narrow stop keeps a tab from opening a gap.
#pragma once

#include "winsys/canvas.h"

#include <string_view>

namespace kv::toolkit {

// The width of the line in the canvas's font; a `tab_width` below 1 is one pixel.
int TabbedTextWidth(winsys::Canvas& canvas, std::string_view text, int tabWidth);
// The line drawn with its top-left corner at `origin`.
void TabbedTextOut(winsys::Canvas& canvas, winsys::Point origin, std::string_view text, int tabWidth);

} // namespace kv::toolkit
