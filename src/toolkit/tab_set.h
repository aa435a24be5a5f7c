// A tab set: a strip of tabs along the bottom of a form, one selected, with
// the selected and unselected tabs' colours.
#pragma once

#include "toolkit/control.h"

#include <functional>
#include <string>
#include <vector>

namespace kv::toolkit {

class TTabSet : public TControl {
public:
    TTabSet();

    std::vector<std::string> Tabs;
    Color SelectedColor = winsys::colors::kWhite;
    Color UnselectedColor = winsys::colors::kFace;
    Color BackgroundColor = winsys::colors::kFace;
    std::function<void(TTabSet&)> OnChange;

    int TabIndex() const { return FTabIndex; }
    // Selects a tab (-1: none); an index outside the tabs is refused.
    bool SetTabIndex(int index);
    // The next or previous tab, wrapping around at both ends.
    void SelectNext(bool forward);

    void MouseDown(Point at, winsys::MouseButton button) override;
    void Paint(Canvas& canvas, const Rect& area) override;

private:
    int FTabIndex = -1;
    // Each tab's place in the control's own coordinates.
    std::vector<Rect> TabRects();
};

} // namespace kv::toolkit
