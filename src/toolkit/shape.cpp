#include "toolkit/shape.h"

namespace kv::toolkit {

void TShape::Paint(Canvas& canvas, const Rect& area) {
    // Thinner than the outline on both sides, nothing of the fill shows.
    if (area.width() > 2 && area.height() > 2) canvas.fillRect(area, BrushColor);
    canvas.frameRect(area, PenColor);
}

} // namespace kv::toolkit
