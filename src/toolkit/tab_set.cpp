#include "toolkit/tab_set.h"

#include "toolkit/form.h"

namespace kv::toolkit {

namespace colors = winsys::colors;

TTabSet::TTabSet() { ParentColor = false; }

bool TTabSet::SetTabIndex(int index) {
    if (index < -1 || index >= static_cast<int>(Tabs.size())) return false;
    if (index == FTabIndex) return true;
    FTabIndex = index;
    Invalidate();
    if (OnChange) OnChange(*this);
    return true;
}

void TTabSet::SelectNext(bool forward) {
    const auto n = static_cast<int>(Tabs.size());
    if (n == 0) return;
    SetTabIndex(((FTabIndex + (forward ? 1 : -1)) % n + n) % n);
}

void TTabSet::MouseDown(Point at, winsys::MouseButton button) {
    if (button != winsys::MouseButton::Left) return;
    const std::vector<Rect> tabs = TabRects();
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].contains(at)) SetTabIndex(static_cast<int>(i));
}

std::vector<Rect> TTabSet::TabRects() {
    std::vector<Rect> out;
    const TForm* form = OwnerForm();
    int x = 4;
    for (std::size_t i = 0; i < Tabs.size(); ++i) {
        const bool selected = static_cast<int>(i) == FTabIndex;
        const int w = (form ? form->TextExtent(EffectiveFont(), Tabs[i]).width : 0) + 16;
        out.push_back({x, selected ? 0 : 1, x + w, Height() - (selected ? 1 : 3)});
        x += w - 2;
    }
    return out;
}

void TTabSet::Paint(Canvas& canvas, const Rect& area) {
    canvas.fillRect(area, BackgroundColor);
    canvas.line({area.left, area.top}, {area.right, area.top}, colors::kDarkShadow);
    const std::vector<Rect> tabs = TabRects();
    for (std::size_t i = 0; i < Tabs.size(); ++i) {
        const bool selected = static_cast<int>(i) == FTabIndex;
        const Rect tab = tabs[i].offset(area.left, area.top);
        canvas.fillRect(tab, selected ? SelectedColor : UnselectedColor);
        canvas.line({tab.left, tab.top}, {tab.left, tab.bottom}, colors::kHighlight);
        canvas.line({tab.left, tab.bottom - 1}, {tab.right, tab.bottom - 1}, colors::kDarkShadow);
        canvas.line({tab.right - 1, tab.top}, {tab.right - 1, tab.bottom}, colors::kDarkShadow);
        canvas.drawText(tab, Tabs[i], winsys::text::kCenter | winsys::text::kVcenter);
    }
}

} // namespace kv::toolkit
