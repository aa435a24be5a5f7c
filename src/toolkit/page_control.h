// A page control: pages of controls, one shown at a time, with a tab strip
// unless every tab is hidden (the pages are then switched by the program).
#pragma once

#include "toolkit/control.h"

#include <functional>

namespace kv::toolkit {

class TTabSheet : public TControl {
public:
    TTabSheet() { ParentColor = true; }
    bool TabVisible = true;
};

class TPageControl : public TControl {
public:
    TPageControl() { ParentColor = true; }

    // A new page filling the control below its tab strip.
    TTabSheet& AddPage(std::string_view caption, std::string name = {});
    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet& Pages(int index) const { return *FPages.at(static_cast<std::size_t>(index)); }
    TTabSheet* ActivePage() const { return FActive; }
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    std::function<void(TPageControl&)> OnChange;

    // The strip's height, 0 when every tab is hidden.
    int TabHeight() const;
    void LayoutPages();

    void MouseDown(Point at, winsys::MouseButton button) override;
    void Paint(Canvas& canvas, const Rect& area) override;

protected:
    void ParentResized(int dw, int dh) override;

private:
    std::vector<TTabSheet*> FPages;
    TTabSheet* FActive = nullptr;
    // Each page's tab in the control's own coordinates (empty when hidden).
    std::vector<Rect> TabRects();
};

} // namespace kv::toolkit
