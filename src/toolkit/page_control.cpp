#include "toolkit/page_control.h"

#include "toolkit/form.h"

#include <algorithm>

namespace kv::toolkit {

namespace colors = winsys::colors;

TTabSheet& TPageControl::AddPage(std::string_view caption, std::string name) {
    TTabSheet& page = Make<TTabSheet>();
    page.SetCaption(caption);
    page.SetName(std::move(name));
    FPages.push_back(&page);
    if (!FActive) FActive = &page;
    LayoutPages();
    return page;
}

int TPageControl::TabHeight() const {
    return std::any_of(FPages.begin(), FPages.end(), [](const TTabSheet* p) { return p->TabVisible; }) ? 20
                                                                                                       : 0;
}

void TPageControl::LayoutPages() {
    const int strip = TabHeight();
    const int frame = strip ? 2 : 0;
    for (TTabSheet* page : FPages) {
        page->SetBounds(frame, strip + frame, Width() - 2 * frame, Height() - strip - 2 * frame);
        page->SetVisible(page == FActive);
    }
}

void TPageControl::ParentResized(int dw, int dh) {
    TControl::ParentResized(dw, dh);
    LayoutPages();
}

int TPageControl::ActivePageIndex() const {
    const auto at = std::find(FPages.begin(), FPages.end(), FActive);
    return at == FPages.end() ? -1 : static_cast<int>(at - FPages.begin());
}

void TPageControl::SetActivePage(TTabSheet* page) {
    if (page == FActive || std::find(FPages.begin(), FPages.end(), page) == FPages.end()) return;
    TForm* form = OwnerForm();
    FActive = page;
    LayoutPages();
    // The keyboard does not stay on a control of a page no longer shown.
    if (form && form->ActiveControl() && !form->ActiveControl()->Showing()) form->SelectNext(true);
    if (OnChange) OnChange(*this);
}

void TPageControl::MouseDown(Point at, winsys::MouseButton button) {
    if (button != winsys::MouseButton::Left) return;
    const std::vector<Rect> tabs = TabRects();
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].contains(at)) SetActivePage(FPages[i]);
}

std::vector<Rect> TPageControl::TabRects() {
    std::vector<Rect> out(FPages.size());
    const TForm* form = OwnerForm();
    const int strip = TabHeight();
    int x = 2;
    for (std::size_t i = 0; i < FPages.size(); ++i) {
        if (!FPages[i]->TabVisible) continue;
        const std::string caption = StripHotKey(FPages[i]->Caption());
        const int w = (form ? form->TextExtent(EffectiveFont(), caption).width : 0) + 12;
        const bool selected = FPages[i] == FActive;
        out[i] = {x, selected ? 0 : 2, x + w, strip + (selected ? 1 : 0)};
        x += w;
    }
    return out;
}

void TPageControl::Paint(Canvas& canvas, const Rect& area) {
    canvas.fillRect(area, EffectiveColor());
    const int strip = TabHeight();
    if (strip == 0) return;
    const Rect body{area.left, area.top + strip, area.right, area.bottom};
    canvas.bevel(body, colors::kHighlight, colors::kDarkShadow);
    canvas.bevel(body.inflate(-1, -1), colors::kLight, colors::kShadow);
    const std::vector<Rect> tabs = TabRects();
    for (std::size_t i = 0; i < FPages.size(); ++i) {
        if (!FPages[i]->TabVisible) continue;
        const Rect tab = tabs[i].offset(area.left, area.top);
        canvas.fillRect(tab, EffectiveColor());
        canvas.line({tab.left, tab.bottom}, {tab.left, tab.top}, colors::kHighlight);
        canvas.line({tab.left, tab.top}, {tab.right - 1, tab.top}, colors::kHighlight);
        canvas.line({tab.right - 1, tab.top + 1}, {tab.right - 1, tab.bottom}, colors::kDarkShadow);
        canvas.drawText(tab, StripHotKey(FPages[i]->Caption()),
                        winsys::text::kCenter | winsys::text::kVcenter);
    }
}

} // namespace kv::toolkit
