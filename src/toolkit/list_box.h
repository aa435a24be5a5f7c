// A list box: items one a row, one selected, chosen by arrows, Home/End,
// PgUp/PgDn and the mouse, scrolled to keep the selection in view; drawn
// by the control or, owner-drawn, by its draw event.
#pragma once

#include "toolkit/control.h"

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
    // Draws item `index` in `area`; the control has filled the background.
    std::function<void(TListBox&, int index, Canvas&, const Rect& area, bool selected)> OnDrawItem;
    std::function<void(TListBox&)> OnClick;

    int ItemIndex() const { return item_index_; }
    // -1 selects nothing; an index outside the items does too.
    void SetItemIndex(int index);
    int TopIndex() const { return top_index_; }
    void SetTopIndex(int index);
    // Rows that fit whole inside the box.
    int VisibleRows() const;
    // The item under a point in the control's own coordinates, or -1.
    int ItemAtPos(Point at) const;
    Rect ItemRect(int index) const; // in the control's own coordinates

    bool IsFocusable() const override { return true; }
    bool WantsKey(int key, shift_state shift) const override;
    void KeyDown(int& key, shift_state shift) override;
    void MouseDown(Point at, winsys::MouseButton button) override;
    // A double click anywhere on the box, after its press selected the item under it.
    std::function<void(TListBox&, Point at)> OnDblClick;
    void DblClick(Point at, winsys::MouseButton button) override;
    void Paint(Canvas& canvas, const Rect& area) override;

protected:
    virtual void DrawItem(Canvas& canvas, int index, const Rect& area, bool selected);
    int Inset() const { return Border ? 2 : 0; }

private:
    int item_index_ = -1;
    int top_index_ = 0;
};

// A list box whose rows carry tick boxes, toggled by Space or a click on the box.
class TCheckListBox : public TListBox {
public:
    bool Checked(int index) const;
    void SetChecked(int index, bool checked);
    std::function<void(TCheckListBox&, int index)> OnClickCheck;

    void KeyPress(char& typed) override;
    void MouseDown(Point at, winsys::MouseButton button) override;

protected:
    void DrawItem(Canvas& canvas, int index, const Rect& area, bool selected) override;

private:
    void Toggle(int index);
    std::vector<bool> checked_;
};

} // namespace kv::toolkit
