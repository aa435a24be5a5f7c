// The scroll bars of a control that scrolls what it shows: a vertical one
// along its right side, a horizontal one along its bottom, and the corner
// between them when both show. The bars are the control's children; the
// control tells them what it shows and follows their positions.
#pragma once

#include "toolkit/scroll_bar.h"

namespace kv::toolkit {

// Which bars a memo shows, whatever its text.
enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

inline bool HasVerticalBar(TScrollStyle style) {
    return style == TScrollStyle::ssVertical || style == TScrollStyle::ssBoth;
}
inline bool HasHorizontalBar(TScrollStyle style) {
    return style == TScrollStyle::ssHorizontal || style == TScrollStyle::ssBoth;
}

class TScrollArea {
public:
    // Makes both bars, hidden, as children of `owner`.
    explicit TScrollArea(TControl& owner);
    TScrollArea(const TScrollArea&) = delete;
    TScrollArea& operator=(const TScrollArea&) = delete;

    TScrollBar& Vertical() const { return FVertical; }
    TScrollBar& Horizontal() const { return FHorizontal; }
    // The operator's scrolling goes into the owner's first line in view and
    // its pixels scrolled out at the left, and repaints it.
    void Follow(int& topLine, int& scrollX);

    // What is left of `inside` for the content beside the bars shown.
    static Rect ContentOf(const Rect& inside, bool vertical, bool horizontal);
    // Shows the bars asked for along the inside of `inside` (the owner's own
    // coordinates) and hides the others; answers the content's rectangle.
    Rect Arrange(const Rect& inside, bool vertical, bool horizontal);
    // The corner between the bars, in the face colour, when both show; the
    // owner paints it, its area in form coordinates.
    void PaintCorner(Canvas& canvas, const Rect& ownerArea) const;

private:
    TControl& FOwner;
    TScrollBar& FVertical;
    TScrollBar& FHorizontal;
    Rect FCorner;
};

} // namespace kv::toolkit
