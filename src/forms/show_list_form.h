// The pick list: a borderless modal pop-up next to a field, offering either a
// plain list to pick one line from or a check list to tick several lines in.
// Lines may hold padded columns separated by tabs; the fixed-pitch font lines
// them up.
#pragma once

#include "rtl/string_list.h"
#include "toolkit/form.h"
#include "toolkit/list_box.h"

#include <cstdint>

namespace kv::forms {

// Width and height rules of the pop-up, besides a size in pixels (0 or more).
namespace list_size {
inline constexpr int kFitWidest = -1;       // width: the widest item's text
inline constexpr int kAnchorSize = -2;      // the anchor's width or height
inline constexpr int kAbove = -3;           // height: open above the anchor point
inline constexpr int kAnchorSizeAbove = -4; // the anchor's height, above the point
} // namespace list_size

// Where and how big the pop-up opens: a point in the anchor's client area
// (in screen coordinates without an anchor) and the size rules.
struct TListPlacement {
    const toolkit::TControl* Anchor = nullptr;
    int TopOffset = 0;
    int LeftOffset = 0;
    int WidthRule = 0;
    int HeightRule = 0;
    // The pop-up is shrunk into this control's client area, or into the screen.
    const toolkit::TControl* Bounds = nullptr;
};

class TShowListForm : public toolkit::TForm {
public:
    explicit TShowListForm(toolkit::TApplication& application);

    toolkit::TListBox& lbItems;
    toolkit::TCheckListBox& clbItems;
    std::int32_t ChosenIndex = -1;

    // The visible list takes the items (none: it is emptied) and the pop-up
    // becomes as high as they ask: three rows for up to two items, else one
    // row more than the items.
    void SetItems(const StringList* items);
    // The visible list's selection, or -1 when no list is visible.
    int GetSelectedIndex() const;
    // Hides the plain list and fills the pop-up with the check list.
    void UseCheckList();
    // Places the pop-up by the rules after `SetItems` and fits it into the bounds.
    void Place(const TListPlacement& placement, const StringList& items);

    void FormKeyPress(char& typed) override;

private:
    toolkit::TListBox* VisibleList() const;
    // The widest text of the visible list's items, as drawn.
    int WidestItemWidth() const;
    // The client area of `bounds` on the screen, or the whole screen.
    winsys::Rect BoundsOnScreen(const toolkit::TControl* bounds) const;
    void FormActivate();
    void LbItemsMouseDown(toolkit::TListBox& list, winsys::Point at, winsys::MouseButton button);
    void Close(bool confirmed);
};

// Offers `items` to pick one: its index, or -1 when cancelled. A preselected
// index outside the items selects nothing (the first item is then selected
// when the pop-up opens).
std::int32_t ShowPickList(toolkit::TApplication& application, const TListPlacement& placement,
                          const StringList& items, int preselected);

// Offers `items` to tick: an item whose integer is 1 opens ticked. True when
// confirmed; then each ticked item's integer is 1 and the others have none.
// An empty list confirmed counts as cancelled.
bool ShowCheckList(toolkit::TApplication& application, const TListPlacement& placement, StringList& items);

} // namespace kv::forms
