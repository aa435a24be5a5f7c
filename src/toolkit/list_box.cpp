#include "toolkit/list_box.h"

#include "toolkit/classic_look.h"
#include "toolkit/form.h"
#include "toolkit/tabbed_text.h"

#include <algorithm>

namespace kv::toolkit {

namespace keys = winsys::keys;

TListBox::TListBox() {
    SetTabStop(true);
    FColor = kWindowColor;
    FScroll.Vertical().OnChange = [this](TScrollBar& bar) { SetTopIndex(bar.Position()); };
}

void TListBox::ArrangeChildren() {
    FScroll.Arrange({Inset(), Inset(), Width() - Inset(), Height() - Inset()}, ScrollBarShown(), false);
    FScroll.Vertical().SetParams(static_cast<int>(Items.size()), VisibleRows(), FTopIndex);
}

int TListBox::RowsRight() const {
    return Width() - Inset() - (ScrollBarShown() ? TScrollBar::kThickness : 0);
}

bool TListBox::MouseWheel(int delta, ShiftState shift) { return FScroll.Vertical().MouseWheel(delta, shift); }

// A bordered box 100 high with items of 16 shows (100 - 4) / 16 = 6 rows. At least one is
// reported, or SetItemIndex would scroll one row past the item it wants to show.
int TListBox::VisibleRows() const { return std::max(1, (Height() - 2 * Inset()) / std::max(ItemHeight, 1)); }

void TListBox::SetTopIndex(int index) {
    const int lastTop = std::max(0, static_cast<int>(Items.size()) - VisibleRows());
    FTopIndex = std::clamp(index, 0, lastTop);
    Invalidate();
}

void TListBox::SetItemIndex(int index) {
    FItemIndex = index >= 0 && index < static_cast<int>(Items.size()) ? index : -1;
    if (FItemIndex >= 0) {
        if (FItemIndex < FTopIndex)
            SetTopIndex(FItemIndex);
        else if (FItemIndex >= FTopIndex + VisibleRows())
            SetTopIndex(FItemIndex - VisibleRows() + 1);
    }
    Invalidate();
}

void TListBox::SetItems(std::vector<std::string> items) {
    Items = std::move(items);
    FItemIndex = -1;
    FTopIndex = 0;
    Invalidate();
}

int TListBox::ItemTextWidth(int index) {
    TForm* form = OwnerForm();
    if (!form || index < 0 || index >= static_cast<int>(Items.size())) return 0;
    winsys::Image scratch(1, 1);
    const auto canvas = form->Application().Desktop().imageCanvas(scratch);
    canvas->setFont(EffectiveFont());
    const std::string& text = Items[static_cast<std::size_t>(index)];
    if (TabWidth > 0) return TabbedTextWidth(*canvas, text, TabWidth);
    return canvas->textRect(text, 0, winsys::text::kExpandTabs).width;
}

Rect TListBox::ItemRect(int index) const {
    const int top = Inset() + (index - FTopIndex) * ItemHeight;
    return {Inset(), top, RowsRight(), top + ItemHeight};
}

int TListBox::ItemAtPos(Point at) const {
    if (at.y < Inset() || at.x < Inset() || at.x >= RowsRight()) return -1;
    const int index = FTopIndex + (at.y - Inset()) / std::max(ItemHeight, 1);
    return index < static_cast<int>(Items.size()) ? index : -1;
}

bool TListBox::WantsKey(int key, ShiftState shift) const {
    (void)shift;
    return key == keys::kUp || key == keys::kDown || key == keys::kLeft || key == keys::kRight;
}

void TListBox::KeyDown(int& key, ShiftState shift) {
    (void)shift;
    const int count = static_cast<int>(Items.size());
    if (count == 0) return;
    const int page = VisibleRows();
    int to = FItemIndex;
    switch (key) {
    case keys::kUp:
    case keys::kLeft:
        to = std::max(0, FItemIndex - 1);
        break;
    case keys::kDown:
    case keys::kRight:
        to = std::min(count - 1, FItemIndex + 1);
        break;
    case keys::kHome:
        to = 0;
        break;
    case keys::kEnd:
        to = count - 1;
        break;
    case keys::kPageUp:
        to = std::max(0, FItemIndex - page + 1);
        break;
    case keys::kPageDown:
        to = std::min(count - 1, std::max(FItemIndex, 0) + page - 1);
        break;
    default:
        return;
    }
    key = 0;
    if (to == FItemIndex) return;
    SetItemIndex(to);
    if (OnClick) OnClick(*this);
}

void TListBox::MouseDown(Point at, winsys::MouseButton button) {
    const int index = button == winsys::MouseButton::Left ? ItemAtPos(at) : -1;
    if (index >= 0) {
        SetItemIndex(index);
        if (OnClick) OnClick(*this);
    }
    if (OnMouseDown) OnMouseDown(*this, at, button);
}

void TListBox::DblClick(Point at, winsys::MouseButton button) {
    if (button == winsys::MouseButton::Left && OnDblClick) OnDblClick(*this, at);
}

void TListBox::DrawItem(Canvas& canvas, int index, const Rect& area, bool selected) {
    TFont font = EffectiveFont();
    if (selected) font.color = kSelectionTextColor;
    canvas.setFont(font);
    const std::string& text = Items[static_cast<std::size_t>(index)];
    const Rect inside = area.inflate(-2, 0);
    if (TabWidth <= 0) {
        canvas.drawText(inside, text, winsys::text::kVcenter | winsys::text::kExpandTabs);
        return;
    }
    canvas.pushClip(inside);
    TabbedTextOut(canvas, {inside.left, inside.top + (inside.height() - canvas.textExtent(text).height) / 2},
                  text, TabWidth);
    canvas.popClip();
}

void TListBox::Paint(Canvas& canvas, const Rect& area) {
    const Color fill = EffectiveColor();
    if (Border && Flat) {
        canvas.fillRect(area, fill);
        canvas.frameRect(area, winsys::colors::kBlack);
    } else if (Border)
        DrawSunkenField(canvas, area, fill);
    else
        canvas.fillRect(area, fill);
    canvas.pushClip(
        {area.left + Inset(), area.top + Inset(), area.left + RowsRight(), area.bottom - Inset()});
    const int last = std::min(static_cast<int>(Items.size()), FTopIndex + VisibleRows() + 1);
    for (int i = FTopIndex; i < last; ++i) {
        const Rect row = ItemRect(i).offset(area.left, area.top);
        const bool selected = i == FItemIndex;
        canvas.fillRect(row, selected ? kSelectionColor : fill);
        if (Style == TListBoxStyle::lbOwnerDrawFixed && OnDrawItem)
            OnDrawItem(*this, i, canvas, row, selected);
        else
            DrawItem(canvas, i, row, selected);
        if (selected && Focused()) DrawFocusRect(canvas, row.inflate(1, 1));
    }
    // With nothing selected in view (an empty list among them) the focus is
    // on the top row all the same, and shows there, as the classic list does:
    // a focused control is never invisible.
    const bool selectionShown = FItemIndex >= FTopIndex && FItemIndex < last;
    if (Focused() && !selectionShown)
        DrawFocusRect(canvas, ItemRect(FTopIndex).offset(area.left, area.top).inflate(1, 1));
    canvas.popClip();
}

bool TCheckListBox::Checked(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < FChecked.size() &&
           FChecked[static_cast<std::size_t>(index)];
}

void TCheckListBox::SetChecked(int index, bool checked) {
    if (index < 0 || index >= static_cast<int>(Items.size())) return;
    if (FChecked.size() < Items.size()) FChecked.resize(Items.size());
    FChecked[static_cast<std::size_t>(index)] = checked;
    Invalidate();
}

void TCheckListBox::SetItems(std::vector<std::string> items) {
    FChecked.assign(items.size(), false);
    TListBox::SetItems(std::move(items));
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
    if (button == winsys::MouseButton::Left && index >= 0 && at.x < Inset() + ItemHeight) Toggle(index);
}

void TCheckListBox::DrawItem(Canvas& canvas, int index, const Rect& area, bool selected) {
    // Painted over the selection colour, so only the item's text appears selected.
    canvas.fillRect({area.left, area.top, area.left + ItemHeight, area.bottom}, EffectiveColor());
    DrawCheckBox(canvas, {area.left + (ItemHeight - 13) / 2, area.top + (area.height() - 13) / 2},
                 Checked(index));
    TListBox::DrawItem(canvas, index, {area.left + ItemHeight, area.top, area.right, area.bottom}, selected);
}

} // namespace kv::toolkit
