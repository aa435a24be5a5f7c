/*
 * Keeps one of several pages shown and draws the tab strip that switches between them. The page
 * list and the active page are the shared state, and LayoutPages turns them into bounds and
 * visibility, so adding, switching and resizing all end there. Drawing and clicking both take
 * their rectangles from TabRects, so a click lands on the tab that is seen.
 */
#include "toolkit/page_control.h"

#include "toolkit/form.h"

#include <algorithm>

namespace kv::toolkit {

namespace colors = winsys::colors;

TTabSheet& TPageControl::AddPage(std::string_view caption, std::string name) {
    TTabSheet& page = Make<TTabSheet>();
    page.SetCaption(caption);
    page.Name = std::move(name);
    pages_.push_back(&page);
    // The first page becomes the active one without OnChange being called.
    if (!active_) active_ = &page;
    LayoutPages();
    return page;
}

int TPageControl::TabHeight() const {
    return std::any_of(pages_.begin(), pages_.end(), [](const TTabSheet* p) { return p->TabVisible; }) ? 20
                                                                                                       : 0;
}

void TPageControl::LayoutPages() {
    const int strip = TabHeight();
    const int frame = strip ? 2 : 0;
    for (TTabSheet* page : pages_) {
        // With a strip, a control of 200 by 100 gives each page 196 by 76 at (2, 22); without one,
        // the page fills the control.
        page->SetBounds(frame, strip + frame, Width() - 2 * frame, Height() - strip - 2 * frame);
        page->SetVisible(page == active_);
    }
}

void TPageControl::ParentResized(int dw, int dh) {
    TControl::ParentResized(dw, dh);
    LayoutPages();
}

int TPageControl::ActivePageIndex() const {
    const auto at = std::find(pages_.begin(), pages_.end(), active_);
    return at == pages_.end() ? -1 : static_cast<int>(at - pages_.begin());
}

void TPageControl::SetActivePage(TTabSheet* page) {
    // A null page or one of another control is not in the list and changes nothing.
    if (page == active_ || std::find(pages_.begin(), pages_.end(), page) == pages_.end()) return;
    TForm* form = OwnerForm();
    active_ = page;
    // Done before the focus test below, which depends on which pages are visible by now.
    LayoutPages();
    // The keyboard does not stay on a control of a page no longer shown.
    if (form && form->ActiveControl() && !form->ActiveControl()->Showing()) form->SelectNext(true);
    if (OnChange) OnChange(*this);
}

void TPageControl::MouseDown(Point at, winsys::MouseButton button) {
    if (button != winsys::MouseButton::left) return;
    const std::vector<Rect> tabs = TabRects();
    for (std::size_t i = 0; i < tabs.size(); ++i)
        if (tabs[i].contains(at)) SetActivePage(pages_[i]);
}

std::vector<Rect> TPageControl::TabRects() {
    // One entry per page, hidden ones left as they are, so that an index here is also an index
    // into pages_.
    std::vector<Rect> out(pages_.size());
    const TForm* form = OwnerForm();
    const int strip = TabHeight();
    int x = 2;
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (!pages_[i]->TabVisible) continue;
        const std::string caption = StripHotKey(pages_[i]->Caption());
        const int w = (form ? form->TextExtent(EffectiveFont(), caption).width : 0) + 12;
        const bool selected = pages_[i] == active_;
        // With a strip of 20 the selected tab spans 0 to 21 and the others 2 to 20: it stands
        // higher and covers the body's top edge.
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
    canvas.bevel(body, colors::highlight, colors::dark_shadow);
    canvas.bevel(body.inflate(-1, -1), colors::light, colors::shadow);
    const std::vector<Rect> tabs = TabRects();
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (!pages_[i]->TabVisible) continue;
        const Rect tab = tabs[i].offset(area.left, area.top);
        canvas.fillRect(tab, EffectiveColor());
        canvas.line({tab.left, tab.bottom}, {tab.left, tab.top}, colors::highlight);
        canvas.line({tab.left, tab.top}, {tab.right - 1, tab.top}, colors::highlight);
        canvas.line({tab.right - 1, tab.top + 1}, {tab.right - 1, tab.bottom}, colors::dark_shadow);
        canvas.drawText(tab, StripHotKey(pages_[i]->Caption()), winsys::text::center | winsys::text::vcenter);
    }
}

} // namespace kv::toolkit
