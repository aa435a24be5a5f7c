/*
 * Paints a panel from the outside in: fill, optional one-pixel frame, outer bevel, border gap,
 * inner bevel, then the caption centred in what remains.
 */
#include "toolkit/panel.h"

namespace kv::toolkit {

namespace {

// Answers the area left inside the bevel, so calls chain. Frame 1, outer bevel 1 and BorderWidth 2
// take 4 pixels from each side.
Rect DrawBevel(Canvas& canvas, const Rect& area, TBevelCut cut, int width) {
    namespace colors = winsys::colors;
    if (cut == TBevelCut::bvNone) return area;
    const bool raised = cut == TBevelCut::bvRaised;
    canvas.bevel(area, raised ? colors::kHighlight : colors::kShadow,
                 raised ? colors::kShadow : colors::kHighlight, width);
    return area.inflate(-width, -width);
}

} // namespace

void TPanel::Paint(Canvas& canvas, const Rect& area) {
    canvas.fillRect(area, EffectiveColor());
    Rect r = area;
    if (BorderStyle == TBorderStyle::bsSingle) {
        canvas.frameRect(r, winsys::colors::kBlack);
        r = r.inflate(-1, -1);
    }
    r = DrawBevel(canvas, r, BevelOuter, BevelWidth);
    r = r.inflate(-BorderWidth, -BorderWidth);
    r = DrawBevel(canvas, r, BevelInner, BevelWidth);
    if (!Caption().empty())
        canvas.drawText(r, StripHotKey(Caption()), winsys::text::kCenter | winsys::text::kVcenter);
}

} // namespace kv::toolkit
