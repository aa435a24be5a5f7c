// The module's windows are laid out with "MS Sans Serif" at 96 dots per inch.
// On other screens that face is swapped for "Arial" when a window is made,
// and, where the window asks, its larger texts are made two points smaller.
#pragma once

#include "toolkit/control.h"
#include "winsys/desktop.h"

namespace kv::forms {

// True when the screen has 96 logical pixels per inch.
bool IsStandardDpi(const winsys::ScreenInfo& screen);

// An "MS Sans Serif" font becomes "Arial"; with `shrink`, one larger than 9
// points also loses 2 points. A font of any other face is left alone. A size
// in pixels is weighed in points at the screen's resolution.
void AdjustFont(toolkit::TFont& font, bool shrink, const winsys::ScreenInfo& screen);

// The control's own font and, depth first, those of its subtree; edits keep
// their size. A child that takes its parent's font follows the parent's
// change and is not adjusted twice. Nothing changes at 96 dots per inch.
void AdjustFonts(toolkit::TControl& control, bool shrink, const winsys::ScreenInfo& screen);

} // namespace kv::forms
