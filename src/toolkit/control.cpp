/*
 * Holds a tree of controls whose bounds are relative to their parent, and works out on demand
 * whatever depends on ancestry: form position, visibility, enabled state, font, colour and popup
 * menu come from walking the FParent links. Setters store a value and call Invalidate, which
 * climbs to the form; with no form above, the value is only stored. Painting and hit testing
 * descend the tree and call ArrangeChildren before they visit the children. Painting goes from
 * first child to last and hit testing from last to first, so the control drawn on top gets the
 * mouse.
 */
#include "toolkit/control.h"

#include "rtl/cp1251.h"
#include "toolkit/form.h"

#include <algorithm>

namespace kv::toolkit {

TControl::~TControl() = default;

// The child must not be null. Its raw FParent pointer needs no cleanup, as the child is destroyed
// together with the vector that owns it.
void TControl::Insert(std::unique_ptr<TControl> child) {
    child->FParent = this;
    FChildren.push_back(std::move(child));
    Invalidate();
}

TForm* TControl::OwnerForm() { return FParent ? FParent->OwnerForm() : nullptr; }

// Depth first, a control before its children, so of duplicate names the earliest inserted branch
// wins. An empty name matches the first unnamed control.
TControl* TControl::FindComponent(std::string_view name) {
    if (FName == name) return this;
    for (const auto& child : FChildren)
        if (TControl* found = child->FindComponent(name)) return found;
    return nullptr;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // The differences are taken before FBounds is overwritten. A move without a resize leaves them
    // 0 and the children untouched, since their bounds are relative.
    const int dw = width - FBounds.width();
    const int dh = height - FBounds.height();
    FBounds = {left, top, left + std::max(width, 0), top + std::max(height, 0)};
    if ((dw != 0 || dh != 0) && !FScaling)
        for (const auto& child : FChildren)
            child->ParentResized(dw, dh);
    Invalidate();
}

// With dw = 20, a child spanning 10 to 90 becomes 10 to 110 when anchored left and right, and 30
// to 110 when anchored right only; without akRight it stays. SetBounds then passes a size change
// on to the child's own children.
void TControl::ParentResized(int dw, int dh) {
    Rect r = FBounds;
    if (FAnchors & akRight) {
        if (FAnchors & akLeft)
            r.right += dw;
        else
            r = r.offset(dw, 0);
    }
    if (FAnchors & akBottom) {
        if (FAnchors & akTop)
            r.bottom += dh;
        else
            r = r.offset(0, dh);
    }
    if (r != FBounds) SetBounds(r.left, r.top, r.width(), r.height());
}

Rect TControl::FormRect() const {
    Rect r = FBounds;
    // Stops short of the root, whose own left and top are no part of form coordinates: a child at
    // (5, 5) on a panel at (10, 20) starts at (15, 25).
    for (const TControl* p = FParent; p && p->FParent; p = p->FParent)
        r = r.offset(p->FBounds.left, p->FBounds.top);
    return r;
}

void TControl::SetVisible(bool visible) {
    if (FVisible == visible) return;
    FVisible = visible;
    Invalidate();
}

void TControl::SetEnabled(bool enabled) {
    if (FEnabled == enabled) return;
    FEnabled = enabled;
    Invalidate();
}

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FVisible) return false;
    return true;
}

bool TControl::EffectivelyEnabled() const {
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FEnabled) return false;
    return true;
}

bool TControl::Focused() const {
    const TForm* form = const_cast<TControl*>(this)->OwnerForm();
    return form && form->ActiveControl() == this;
}

bool TControl::SetFocus() {
    TForm* form = OwnerForm();
    return form && form->FocusControl(this);
}

void TControl::SetCaption(std::string_view caption) {
    FCaption = caption;
    Invalidate();
}

void TControl::SetFont(const TFont& font) {
    if (FFont == font) return;
    FFont = font;
    Invalidate();
}

void TControl::SetFontColor(Color color) {
    TFont font = FFont;
    font.color = color;
    SetFont(font);
}

// SetFont leaves ParentFont as it is, so a control's own font shows only when ParentFont is false
// or there is no parent. SetColor, by contrast, clears ParentColor.
const TFont& TControl::EffectiveFont() const {
    return ParentFont && FParent ? FParent->EffectiveFont() : FFont;
}

void TControl::SetColor(Color color) {
    FColor = color;
    ParentColor = false;
    Invalidate();
}

Color TControl::EffectiveColor() const { return ParentColor && FParent ? FParent->EffectiveColor() : FColor; }

void TControl::ScaleBy(int multiplier, int divisor) {
    if (divisor == 0) return;
    const auto scale = [&](int v) { return v * multiplier / divisor; };
    FScaling = true;
    // The edges are scaled, not the sizes: controls that touch each other or
    // their parent's edge still touch after rounding.
    if (FParent) {
        // At 3/2, a control at 3 with width 3 gets left 4 and right 9, so width 5, and a neighbour
        // starting at 6 also moves to 9. Scaling the width alone would give 4 and leave a gap.
        const int left = scale(Left());
        const int top = scale(Top());
        SetBounds(left, top, scale(Left() + Width()) - left, scale(Top() + Height()) - top);
    }
    FScaling = false;
    TFont scaled = FFont;
    scaled.size = std::max(1, scale(FFont.size));
    SetFont(scaled);
    for (const auto& child : FChildren)
        child->ScaleBy(multiplier, divisor);
}

void TControl::Invalidate() {
    if (TForm* form = OwnerForm()) form->InvalidateWindow();
}

void TControl::Paint(Canvas& canvas, const Rect& area) { canvas.fillRect(area, EffectiveColor()); }

void TControl::PaintTree(Canvas& canvas) { PaintTree(canvas, FormRect()); }

// A control left outside its parents' areas (as the fields of a panel
// folded to a line are) shows nothing of itself or its children, so neither
// is asked to paint.
void TControl::PaintTree(Canvas& canvas, const Rect& within) {
    ArrangeChildren();
    const Rect area = FormRect();
    // Set before Paint, which reads it through ShownPart(). Passing it down as the children's
    // `within` narrows the visible part at each level.
    FShownPart = area.intersect(within);
    if (FShownPart.empty()) return;
    canvas.pushClip(area);
    // Set for each control, because whatever painted before may have left another font in the
    // canvas.
    canvas.setFont(EffectiveFont());
    Paint(canvas, area);
    for (const auto& child : FChildren)
        if (child->FVisible) child->PaintTree(canvas, FShownPart);
    canvas.popClip();
}

TControl* TControl::ControlAt(Point formPoint) {
    // A hidden or disabled control drops out with its whole subtree, and the point falls to a
    // sibling behind it or to the parent. Parts of a child outside its parent are not hit either.
    if (!FVisible || !FEnabled || !FormRect().contains(formPoint)) return nullptr;
    ArrangeChildren();
    for (auto it = FChildren.rbegin(); it != FChildren.rend(); ++it)
        if (TControl* hit = (*it)->ControlAt(formPoint)) return hit;
    return this;
}

TPopupMenu* TControl::EffectivePopupMenu() const {
    for (const TControl* c = this; c; c = c->FParent)
        if (c->PopupMenu) return c->PopupMenu;
    return nullptr;
}

void TControl::TabList(std::vector<TControl*>& out) {
    std::vector<TControl*> ordered;
    for (const auto& child : FChildren)
        ordered.push_back(child.get());
    // The sort must be stable: controls with equal tab orders, such as the default 0, keep their
    // insertion order. Tab orders compare siblings only, and a container's children follow it
    // directly.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TControl* a, const TControl* b) { return a->FTabOrder < b->FTabOrder; });
    for (TControl* child : ordered) {
        if (child->IsFocusable()) out.push_back(child);
        child->TabList(out);
    }
}

TControl* TControl::FindNextControl(TControl* from, bool forward) {
    std::vector<TControl*> order;
    TabList(order);
    const auto n = static_cast<int>(order.size());
    if (n == 0) return nullptr;
    const auto at = std::find(order.begin(), order.end(), from);
    // An unlisted `from` starts just outside the list, so the first step lands on index 0 going
    // forward or n - 1 going back.
    int start = at == order.end() ? (forward ? -1 : n) : static_cast<int>(at - order.begin());
    for (int step = 1; step <= n; ++step) {
        // Adding n keeps the remainder from going negative: of 3 controls, one step back from
        // index 0 gives -1, then 2. Step n returns to `from` itself, so a lone tab stop is its own
        // successor.
        const int i = ((start + (forward ? step : -step)) % n + n) % n;
        TControl* candidate = order[static_cast<std::size_t>(i)];
        if (candidate->FTabStop && candidate->CanFocus()) return candidate;
    }
    return nullptr;
}

char HotKeyOf(std::string_view caption) {
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        // The first single mark wins and a doubled one is skipped whole: "R&&D &Copy" gives C. A
        // trailing "&" marks nothing.
        if (caption[i + 1] != '&') return cp1251::toUpper(caption[i + 1]);
        ++i;
    }
    return 0;
}

std::string StripHotKey(std::string_view caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // Skipping the mark and copying what follows turns "R&&D" into "R&D"; a lone "&" at the
        // end is kept.
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        out += caption[i];
    }
    return out;
}

} // namespace kv::toolkit
