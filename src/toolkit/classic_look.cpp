#include "toolkit/classic_look.h"

namespace kv::toolkit {

namespace colors = winsys::colors;

void DrawSunkenField(winsys::Canvas& canvas, const winsys::Rect& area, winsys::Color fill) {
    canvas.fillRect(area, fill);
    canvas.bevel(area, colors::shadow, colors::highlight);
    canvas.bevel(area.inflate(-1, -1), colors::dark_shadow, colors::light);
}

void DrawButtonFace(winsys::Canvas& canvas, const winsys::Rect& area, bool pressed) {
    canvas.fillRect(area, colors::face);
    if (pressed) {
        canvas.frameRect(area, colors::dark_shadow);
        canvas.frameRect(area.inflate(-1, -1), colors::shadow);
        return;
    }
    canvas.bevel(area, colors::highlight, colors::dark_shadow);
    canvas.bevel(area.inflate(-1, -1), colors::light, colors::shadow);
}

void DrawCheckBox(winsys::Canvas& canvas, winsys::Point origin, bool checked) {
    const winsys::Rect box = winsys::Rect::fromSize(origin, {13, 13});
    DrawSunkenField(canvas, box, colors::white);
    if (!checked) return;
    // The classic tick: a short stroke down, a long one up, three pixels thick.
    for (int i = 0; i < 3; ++i) {
        canvas.line({origin.x + 3, origin.y + 5 + i}, {origin.x + 5, origin.y + 7 + i}, colors::black);
        canvas.line({origin.x + 5, origin.y + 7 + i}, {origin.x + 10, origin.y + 2 + i}, colors::black);
    }
}

void DrawFocusRect(winsys::Canvas& canvas, const winsys::Rect& area) {
    const winsys::Rect r = area.inflate(-1, -1);
    for (int x = r.left; x < r.right; x += 2) {
        canvas.fillRect({x, r.top, x + 1, r.top + 1}, colors::black);
        canvas.fillRect({x, r.bottom - 1, x + 1, r.bottom}, colors::black);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        canvas.fillRect({r.left, y, r.left + 1, y + 1}, colors::black);
        canvas.fillRect({r.right - 1, y, r.right, y + 1}, colors::black);
    }
}

} // namespace kv::toolkit
