#include "forms/window_shape.h"

namespace kv::forms {

winsys::Region ShadowedShape(const winsys::ScreenInfo& screen, winsys::Size outer, int rightShadow,
                             int bottomShadow) {
    const int cx = screen.frameWidth;
    const int cy = screen.frameHeight;
    const int ch = screen.captionHeight;
    const int w = outer.width;
    const int h = outer.height;
    const winsys::Rect shadow{cx + rightShadow, ch + cy + bottomShadow, w - cx, h - cy};
    // One pixel wider and higher than the client area less its shadow strips:
    // the window keeps the right and bottom edge of its main panel.
    const winsys::Rect body{cx, ch + cy, w - rightShadow - cx + 1, h - bottomShadow - cy + 1};
    return {{shadow, body}};
}

void ApplyShadowedShape(toolkit::TForm& form, const toolkit::TControl& rightShadow,
                        const toolkit::TControl& bottomShadow) {
    const winsys::ScreenInfo screen = form.Application().Desktop().screen();
    const winsys::Size outer{form.Width() + 2 * screen.frameWidth,
                             form.Height() + 2 * screen.frameHeight + screen.captionHeight};
    form.SetWindowRegion(ShadowedShape(screen, outer, rightShadow.Width(), bottomShadow.Height()));
}

} // namespace kv::forms
