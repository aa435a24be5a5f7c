// The captionless look of the blank form and the duplicate-action dialog:
// the caption bar and the frame are cut away, and two black panels along
// the right and bottom edges show as a drop shadow.
#pragma once

#include "toolkit/form.h"
#include "winsys/desktop.h"

namespace kv::forms {

// The visible shape of a framed window of `outer` size whose shadow is
// `right_shadow` wide and `bottom_shadow` high, in window coordinates: the
// client area without its shadow strips, and the same shifted by the shadow.
winsys::Region ShadowedShape(const winsys::ScreenInfo& screen, winsys::Size outer, int rightShadow,
                             int bottomShadow);

// Gives a dialog-bordered form that shape, from the sizes of its shadow panels.
void ApplyShadowedShape(toolkit::TForm& form, const toolkit::TControl& rightShadow,
                        const toolkit::TControl& bottomShadow);

} // namespace kv::forms
