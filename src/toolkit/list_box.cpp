/*
 * Keeps a selected item and a first visible row, and turns keys and clicks into changes of both.
 * Input goes through SetItemIndex, which scrolls the selection into view, and then raises OnClick;
 * a program calling SetItemIndex itself gets no event. The check list box adds a tick per item
 * position, with a column of its own at the left of each row.
 */
#include "toolkit/list_box.h"

#include "toolkit/classic_look.h"

#include <algorithm>

namespace kv::toolkit {

namespace keys = winsys::keys;

TListBox::TListBox() {
    TabStop = true;
    color_ = kWindowColor;
}

// A bordered box 100 high with items of 16 shows (100 - 4) / 16 = 6 rows. At least one is
// reported, or SetItemIndex would scroll one row past the item it wants to show.
int TListBox::VisibleRows() const { return std::max(1, (Height() - 2 * Inset()) / std::max(ItemHeight, 1)); }

void TListBox::SetTopIndex(int index) {
    // Keeps the last page full: 20 items with 6 rows stop at top index 14, and a list that fits
    // stays at 0.
    const int last_top = std::max(0, static_cast<int>(Items.size()) - VisibleRows());
    top_index_ = std::clamp(index, 0, last_top);
    Invalidate();
}

void TListBox::SetItemIndex(int index) {
    item_index_ = index >= 0 && index < static_cast<int>(Items.size()) ? index : -1;
    if (item_index_ >= 0) {
        // Scrolls no further than needed: with 6 rows from top 0, selecting item 8 makes the top
        // 3, so rows 3 to 8 show.
        if (item_index_ < top_index_)
            SetTopIndex(item_index_);
        else if (item_index_ >= top_index_ + VisibleRows())
            SetTopIndex(item_index_ - VisibleRows() + 1);
    }
    Invalidate();
}

Rect TListBox::ItemRect(int index) const {
    const int top = Inset() + (index - top_index_) * ItemHeight;
    return {Inset(), top, Width() - Inset(), top + ItemHeight};
}

int TListBox::ItemAtPos(Point at) const {
    // Points above the rows must go first, because the division rounds toward zero and would place
    // them on the top row.
    if (at.y < Inset() || at.x < Inset() || at.x >= Width() - Inset()) return -1;
    const int index = top_index_ + (at.y - Inset()) / std::max(ItemHeight, 1);
    return index < static_cast<int>(Items.size()) ? index : -1;
}

bool TListBox::WantsKey(int key, shift_state shift) const {
    (void)shift;
    return key == keys::up || key == keys::down || key == keys::left || key == keys::right;
}

void TListBox::KeyDown(int& key, shift_state shift) {
    (void)shift;
    const int count = static_cast<int>(Items.size());
    if (count == 0) return;
    const int page = VisibleRows();
    // With nothing selected this is -1, and each arrow then lands on item 0.
    int to = item_index_;
    switch (key) {
    case keys::up:
    case keys::left:
        to = std::max(0, item_index_ - 1);
        break;
    case keys::down:
    case keys::right:
        to = std::min(count - 1, item_index_ + 1);
        break;
    case keys::home:
        to = 0;
        break;
    case keys::end:
        to = count - 1;
        break;
    case keys::page_up:
        // A page is one row less than the box shows, so one row stays in common: with 6 rows, item
        // 10 goes to 5 or to 15.
        to = std::max(0, item_index_ - page + 1);
        break;
    case keys::page_down:
        to = std::min(count - 1, std::max(item_index_, 0) + page - 1);
        break;
    default:
        return;
    }
    // The key is consumed even at the end of the list, where the selection cannot move and no
    // OnClick follows.
    key = 0;
    if (to == item_index_) return;
    SetItemIndex(to);
    if (OnClick) OnClick(*this);
}

void TListBox::MouseDown(Point at, winsys::MouseButton button) {
    if (button != winsys::MouseButton::left) return;
    const int index = ItemAtPos(at);
    if (index < 0) return;
    // Selected before the event, so a handler reads the new index. Unlike the keys, clicking the
    // item already selected raises OnClick again.
    SetItemIndex(index);
    if (OnClick) OnClick(*this);
}

void TListBox::DblClick(Point at, winsys::MouseButton button) {
    if (button == winsys::MouseButton::left && OnDblClick) OnDblClick(*this, at);
}

void TListBox::DrawItem(Canvas& canvas, int index, const Rect& area, bool selected) {
    TFont font = EffectiveFont();
    if (selected) font.color = kSelectionTextColor;
    canvas.setFont(font);
    canvas.drawText(area.inflate(-2, 0), Items[static_cast<std::size_t>(index)],
                    winsys::text::vcenter | winsys::text::expand_tabs);
}

void TListBox::Paint(Canvas& canvas, const Rect& area) {
    const Color fill = EffectiveColor();
    if (Border)
        DrawSunkenField(canvas, area, fill);
    else
        canvas.fillRect(area, fill);
    canvas.pushClip(area.inflate(-Inset(), -Inset()));
    // One row more than fits whole, so a partly visible last row is drawn too; the clip cuts it at
    // the border.
    const int last = std::min(static_cast<int>(Items.size()), top_index_ + VisibleRows() + 1);
    for (int i = top_index_; i < last; ++i) {
        const Rect row = ItemRect(i).offset(area.left, area.top);
        const bool selected = i == item_index_;
        canvas.fillRect(row, selected ? kSelectionColor : fill);
        if (Style == TListBoxStyle::lbOwnerDrawFixed && OnDrawItem)
            OnDrawItem(*this, i, canvas, row, selected);
        else
            DrawItem(canvas, i, row, selected);
        if (selected && Focused()) DrawFocusRect(canvas, row.inflate(1, 1));
    }
    canvas.popClip();
}

bool TCheckListBox::Checked(int index) const {
    // The ticks may be fewer than the items, as they grow only when one is set; an item beyond
    // them counts as unticked.
    return index >= 0 && static_cast<std::size_t>(index) < checked_.size() &&
           checked_[static_cast<std::size_t>(index)];
}

void TCheckListBox::SetChecked(int index, bool checked) {
    if (index < 0 || index >= static_cast<int>(Items.size())) return;
    if (checked_.size() < Items.size()) checked_.resize(Items.size());
    checked_[static_cast<std::size_t>(index)] = checked;
    Invalidate();
}

void TCheckListBox::Toggle(int index) {
    // Space with nothing selected arrives here as -1 and does nothing.
    if (index < 0 || index >= static_cast<int>(Items.size())) return;
    SetChecked(index, !Checked(index));
    if (OnClickCheck) OnClickCheck(*this, index);
}

void TCheckListBox::KeyPress(char& typed) {
    if (typed != ' ') return;
    typed = 0;
    Toggle(ItemIndex());
}

void TCheckListBox::MouseDown(Point at, winsys::MouseButton button) {
    TListBox::MouseDown(at, button);
    const int index = ItemAtPos(at);
    // The tick column is as wide as a row is high: with a border and items of 16, x below 18
    // toggles.
    if (button == winsys::MouseButton::left && index >= 0 && at.x < Inset() + ItemHeight) Toggle(index);
}

void TCheckListBox::DrawItem(Canvas& canvas, int index, const Rect& area, bool selected) {
    // Painted over the selection colour, so only the item's text appears selected.
    canvas.fillRect({area.left, area.top, area.left + ItemHeight, area.bottom}, EffectiveColor());
    DrawCheckBox(canvas, {area.left + (ItemHeight - 13) / 2, area.top + (area.height() - 13) / 2},
                 Checked(index));
    TListBox::DrawItem(canvas, index, {area.left + ItemHeight, area.top, area.right, area.bottom}, selected);
}

} // namespace kv::toolkit
