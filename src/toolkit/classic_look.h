// The plain classic Windows look every control draws with: sunken fields,
// raised faces, check boxes, the selection colours.
#pragma once

#include "winsys/canvas.h"

#include <string_view>

namespace kv::toolkit {

inline constexpr winsys::Color kSelectionColor{0x0A246A};
inline constexpr winsys::Color kSelectionTextColor{0xFFFFFF};
inline constexpr winsys::Color kWindowColor{0xFFFFFF};
inline constexpr winsys::Color kGrayTextColor{0x808080};

// The two-pixel sunken border of an edit or a list, its inside filled.
void DrawSunkenField(winsys::Canvas& canvas, const winsys::Rect& area, winsys::Color fill);
// A raised button face; pressed, it is drawn sunken.
void DrawButtonFace(winsys::Canvas& canvas, const winsys::Rect& area, bool pressed);
// A 13-pixel check box at `origin`, ticked or not.
void DrawCheckBox(winsys::Canvas& canvas, winsys::Point origin, bool checked);
// A caption with "&" hot keys drawn in `area` with `flags` in the canvas's
// font and `color`; on a one-line caption the hot key's character is
// underlined, as the system does.
void DrawCaption(winsys::Canvas& canvas, const winsys::Rect& area, std::string_view caption,
                 winsys::TextFlags flags, winsys::Color color);
// A dotted focus rectangle one pixel inside `area`.
void DrawFocusRect(winsys::Canvas& canvas, const winsys::Rect& area);

} // namespace kv::toolkit
