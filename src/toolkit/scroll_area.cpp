/*
 * Places two scroll bars inside their owner and works out the space left for content. Arrange and
 * ContentOf share one calculation, so the owner can ask for the content's rectangle without moving
 * a bar. Scrolling flows the other way, through the handlers Follow installs.
 */
#include "toolkit/scroll_area.h"

#include <algorithm>

namespace kv::toolkit {

namespace {

void Place(TScrollBar& bar, bool shown, const Rect& at) {
    // Unchanged, nothing is asked of the window: the owner arranges its bars as it paints.
    if (shown && bar.BoundsRect() != at) bar.SetBounds(at.left, at.top, at.width(), at.height());
    bar.SetVisible(shown);
}

} // namespace

TScrollArea::TScrollArea(TControl& owner)
    : FOwner(owner), FVertical(owner.Make<TScrollBar>(TScrollBarKind::sbVertical)),
      FHorizontal(owner.Make<TScrollBar>(TScrollBarKind::sbHorizontal)) {
    FVertical.SetVisible(false);
    FHorizontal.SetVisible(false);
}

// The handlers hold references, so both integers must live as long as the bars can call them.
void TScrollArea::Follow(int& topLine, int& scrollX) {
    const auto into = [this](int& view) {
        return [this, &view](TScrollBar& bar) {
            view = bar.Position();
            FOwner.Invalidate();
        };
    };
    FVertical.OnChange = into(topLine);
    FHorizontal.OnChange = into(scrollX);
}

Rect TScrollArea::ContentOf(const Rect& inside, bool vertical, bool horizontal) {
    Rect content = inside;
    // The max keeps the rectangle from turning inside out when the owner is narrower than a bar.
    if (vertical) content.right = std::max(content.left, content.right - TScrollBar::kThickness);
    if (horizontal) content.bottom = std::max(content.top, content.bottom - TScrollBar::kThickness);
    return content;
}

Rect TScrollArea::Arrange(const Rect& inside, bool vertical, bool horizontal) {
    const Rect content = ContentOf(inside, vertical, horizontal);
    // Each bar stops where the other begins, which leaves the corner square to PaintCorner.
    Place(FVertical, vertical, {content.right, inside.top, inside.right, content.bottom});
    Place(FHorizontal, horizontal, {inside.left, content.bottom, content.right, inside.bottom});
    FCorner =
        vertical && horizontal ? Rect{content.right, content.bottom, inside.right, inside.bottom} : Rect{};
    return content;
}

void TScrollArea::PaintCorner(Canvas& canvas, const Rect& ownerArea) const {
    if (!FCorner.empty())
        canvas.fillRect(FCorner.offset(ownerArea.left, ownerArea.top), winsys::colors::kFace);
}

} // namespace kv::toolkit
