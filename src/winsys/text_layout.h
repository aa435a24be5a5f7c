// Lines of a text laid out for a rectangle: the rules both systems' canvases
// share, so a text wraps the same way wherever it is drawn.
#pragma once

#include "winsys/canvas.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::winsys {

// Splits the text at line breaks (CR LF, CR or LF); with `text::expand_tabs`
// replaces each tab with blanks up to the next multiple of eight characters;
// with `text::word_break` breaks each line between words so that it measures
// at most `width` (a single word that does not fit is broken between
// characters; blanks at a break are dropped).
std::vector<std::string> layoutLines(std::string_view text, int width, TextFlags flags,
                                     const std::function<int(std::string_view)>& measure);

} // namespace kv::winsys
