#include "forms/window_shape.h"

namespace kv::forms {

winsys::Region ShadowedShape(const winsys::ScreenInfo& screen, winsys::Size outer, int right_shadow,
                             int bottom_shadow) {
    const int cx = screen.frame_width;
    const int cy = screen.frame_height;
    const int ch = screen.caption_height;
    const int w = outer.width;
    const int h = outer.height;
    const winsys::Rect shadow{cx + right_shadow, ch + cy + bottom_shadow, w - cx, h - cy};
    // One pixel wider and higher than the client area less its shadow strips:
    // the window keeps the right and bottom edge of its main panel.
    const winsys::Rect body{cx, ch + cy, w - right_shadow - cx + 1, h - bottom_shadow - cy + 1};
    return {{shadow, body}};
}

void ApplyShadowedShape(toolkit::TForm& form, const toolkit::TControl& right_shadow,
                        const toolkit::TControl& bottom_shadow) {
    const winsys::ScreenInfo screen = form.Application().Desktop().screen();
    const winsys::Size outer{form.Width() + 2 * screen.frame_width,
                             form.Height() + 2 * screen.frame_height + screen.caption_height};
    form.SetWindowRegion(ShadowedShape(screen, outer, right_shadow.Width(), bottom_shadow.Height()));
}

} // namespace kv::forms
