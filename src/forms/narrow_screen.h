// The module's dialogs are laid out for a screen 1024 pixels wide: on a
// narrower one they shrink in proportion, on a wider one they keep their
// size.
#pragma once

#include "toolkit/form.h"
#include "winsys/desktop.h"

namespace kv::forms {

inline constexpr int kDesignScreenWidth = 1024;

// The form, with its controls and their fonts, scaled by the screen's width
// to kDesignScreenWidth when the screen is narrower.
void FitToNarrowScreen(toolkit::TForm& form, const winsys::ScreenInfo& screen);

} // namespace kv::forms
