// A list box: items one a row, one selected, chosen by arrows, Home/End,
// PgUp/PgDn and the mouse, scrolled to keep the selection in view; drawn
// by the control or, owner-drawn, by its draw event. With more items than
// rows a vertical scroll bar shows, and the wheel scrolls it.
#pragma once

#include "toolkit/control.h"
#include "toolkit/scroll_area.h"

#include <functional>
#include <string>
#include <vector>

namespace kv::toolkit {

enum class TListBoxStyle { lbStandard, lbOwnerDrawFixed };

class TListBox : public TControl {
public:
    TListBox();

    std::vector<std::string> Items;
    TListBoxStyle Style = TListBoxStyle::lbStandard;
    int ItemHeight = 16;
    bool Border = true;
    // With a border, a one-pixel frame instead of the sunken one.
    bool Flat = false;
    // Pixels between the tab stops of the item texts, counted from the text's
    // start; 0 leaves them every eight average characters.
    int TabWidth = 0;
    // Draws item `index` in `area`; the control has filled the background.
    std::function<void(TListBox&, int index, Canvas&, const Rect& area, bool selected)> OnDrawItem;
    std::function<void(TListBox&)> OnClick;
    // A button pressed over the box, after the press has selected the item under it.
    std::function<void(TListBox&, Point at, winsys::MouseButton button)> OnMouseDown;

    // Replaces the items; nothing is selected and the first one is at the top.
    virtual void SetItems(std::vector<std::string> items);
    // The width of an item's text in the list's font, tabs expanded as drawn;
    // 0 for an index outside the items or a box on no form.
    int ItemTextWidth(int index);

    int ItemIndex() const { return FItemIndex; }
    // -1 selects nothing; an index outside the items does too.
    void SetItemIndex(int index);
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int index);
    // Rows that fit whole inside the box.
    int VisibleRows() const;
    // More items than rows: the scroll bar shows.
    bool ScrollBarShown() const { return static_cast<int>(Items.size()) > VisibleRows(); }
    const TScrollArea& ScrollArea() const { return FScroll; }
    // The item under a point in the control's own coordinates, or -1.
    int ItemAtPos(Point at) const;
    Rect ItemRect(int index) const; // in the control's own coordinates

    bool IsFocusable() const override { return true; }
    bool WantsKey(int key, ShiftState shift) const override;
    void KeyDown(int& key, ShiftState shift) override;
    void MouseDown(Point at, winsys::MouseButton button) override;
    // A double click anywhere on the box, after its press selected the item under it.
    std::function<void(TListBox&, Point at)> OnDblClick;
    void DblClick(Point at, winsys::MouseButton button) override;
    bool MouseWheel(int delta, ShiftState shift) override;
    void Paint(Canvas& canvas, const Rect& area) override;

protected:
    void ArrangeChildren() override;
    virtual void DrawItem(Canvas& canvas, int index, const Rect& area, bool selected);
    int Inset() const { return Border ? (Flat ? 1 : 2) : 0; }
    // The right edge of the rows, left of the scroll bar when it shows.
    int RowsRight() const;

private:
    int FItemIndex = -1;
    int FTopIndex = 0;
    TScrollArea FScroll{*this};
};

// A list box whose rows carry tick boxes, toggled by Space or a click on the box.
class TCheckListBox : public TListBox {
public:
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    // The new items come unticked.
    void SetItems(std::vector<std::string> items) override;
    std::function<void(TCheckListBox&, int index)> OnClickCheck;

    void KeyPress(char& typed) override;
    void MouseDown(Point at, winsys::MouseButton button) override;

protected:
    void DrawItem(Canvas& canvas, int index, const Rect& area, bool selected) override;

private:
    void Toggle(int index);
    std::vector<bool> FChecked;
};

} // namespace kv::toolkit
