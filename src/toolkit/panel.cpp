/*
 * Paints a panel from the outside in: fill, one-pixel frame, outer bevel, border gap, inner bevel,
 * then the caption centred in what is left.
 */
#include "toolkit/panel.h"

namespace kv::toolkit {

namespace {

// Answers the area inside the bevel, from which the next ring is drawn; with bvNone the width is
// ignored and nothing is taken off.
Rect DrawBevel(Canvas& canvas, const Rect& area, TBevelCut cut, int width) {
    namespace colors = winsys::colors;
    if (cut == TBevelCut::bvNone) return area;
    const bool raised = cut == TBevelCut::bvRaised;
    canvas.bevel(area, raised ? colors::highlight : colors::shadow,
                 raised ? colors::shadow : colors::highlight, width);
    return area.inflate(-width, -width);
}

} // namespace

void TPanel::Paint(Canvas& canvas, const Rect& area) {
    canvas.fillRect(area, EffectiveColor());
    Rect r = area;
    if (BorderStyle == TBorderStyle::bsSingle) {
        canvas.frameRect(r, winsys::colors::black);
        r = r.inflate(-1, -1);
    }
    r = DrawBevel(canvas, r, BevelOuter, BevelWidth);
    r = r.inflate(-BorderWidth, -BorderWidth);
    r = DrawBevel(canvas, r, BevelInner, BevelWidth);
    if (!Caption().empty())
        canvas.drawText(r, StripHotKey(Caption()), winsys::text::center | winsys::text::vcenter);
}

} // namespace kv::toolkit
