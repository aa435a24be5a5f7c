/*
 * Shows a borderless modal pop-up with a plain list or a check list and hands back what was
 * chosen. ShowPickList and ShowCheckList build the form, let Place fill and size it, set the
 * initial selection or ticks and run it modally. Both lists exist from construction, and
 * VisibleList decides which of them the other methods work on, so the check list has to be
 * switched on before Place. Enter, Escape or a left click on a plain item sets the modal result,
 * and ChosenIndex carries the pick out.
 */
#include "forms/show_list_form.h"

#include "forms/narrow_screen.h"
#include "toolkit/classic_look.h"

#include <algorithm>
#include <memory>

namespace kv::forms {

namespace {

using toolkit::TCheckListBox;
using toolkit::TListBox;
using winsys::Point;
using winsys::Rect;

constexpr int kDesignWidth = 269;
constexpr int kDesignHeight = 207;
constexpr int kItemHeight = 16;
// The form has no border of its own; the fitted width leaves room for the list's frame.
constexpr int kBorderWidth = 0;
constexpr int kFitMargin = 10;
// The system's horizontal dialog base unit at the standard resolution: the
// average character width of its dialog font.
constexpr int kDialogBaseUnitX = 8;
constexpr int kStandardDpi = 96;
// Tab stops in dialog units (quarters of the base unit): a tab is only the
// smallest step, the blanks that pad the columns do the lining up.
constexpr int kTabStopUnits = 4;

toolkit::TFont ListFont() {
    toolkit::TFont font;
    font.face = "Courier New";
    font.size = 13;
    font.unit = winsys::FontUnit::Pixels;
    font.charset = winsys::charsets::kRussian;
    return font;
}

template <typename List>
List& MakeList(toolkit::TForm& form, const char* name) {
    List& list = form.Make<List>();
    list.SetName(name);
    list.SetBounds(0, 0, form.Width(), form.Height());
    // Anchored to all four sides, the list follows each later SetClientSize, so Place need not
    // size it.
    list.SetAnchors(toolkit::akLeft | toolkit::akTop | toolkit::akRight | toolkit::akBottom);
    list.SetColor(toolkit::kWindowColor);
    list.Flat = true;
    list.SetFont(ListFont());
    list.ParentFont = false;
    list.ItemHeight = kItemHeight;
    return list;
}

// Comes out as one pixel at 96 dots per inch: the base unit is 8, the integer division 4 / 8 gives
// 0, and the floor of 1 takes over. The floor under baseUnit also rules out a division by zero.
int TabStopPixels(const winsys::ScreenInfo& screen) {
    const int baseUnit = std::max(1, kDialogBaseUnitX * screen.dotsPerInch / kStandardDpi);
    const int dialogUnits = kTabStopUnits / baseUnit;
    return std::max(1, dialogUnits * baseUnit / 4);
}

std::vector<std::string> Lines(const StringList* items) {
    std::vector<std::string> lines;
    if (!items) return lines;
    lines.reserve(items->count());
    for (std::size_t i = 0; i < items->count(); ++i)
        lines.push_back((*items)[i]);
    return lines;
}

// The rectangle shrunk into the bounds: moved down or right only as far as
// it is cut at the top or left, never up or left.
Rect FitInto(Rect r, const Rect& bounds) {
    if (r.top < bounds.top) r.top = bounds.top;
    if (r.left < bounds.left) r.left = bounds.left;
    if (r.bottom > bounds.bottom) r.bottom = bounds.bottom;
    if (r.right > bounds.right) r.right = bounds.right;
    // A rectangle lying wholly past the bounds would come out inverted: left 1300 in bounds ending
    // at 1280 gets right 1280 and is set back to 1300, an empty width instead of a negative one.
    r.bottom = std::max(r.bottom, r.top);
    r.right = std::max(r.right, r.left);
    return r;
}

// Goes from control to form to screen coordinates; for a control without a form its own position
// is taken as the screen origin.
Rect ScreenRect(const toolkit::TControl& control, Rect withinControl) {
    const Rect at = control.FormRect();
    toolkit::TForm* form = const_cast<toolkit::TControl&>(control).OwnerForm();
    const Point origin = form ? form->ClientToScreen({at.left, at.top}) : Point{at.left, at.top};
    return withinControl.offset(origin.x, origin.y);
}

} // namespace

TShowListForm::TShowListForm(toolkit::TApplication& application)
    : TForm(application), lbItems(MakeList<TListBox>(*this, "lbItems")),
      clbItems(MakeList<TCheckListBox>(*this, "clbItems")) {
    SetName("ShowListForm");
    BorderStyle = toolkit::TFormBorderStyle::bsNone;
    KeyPreview = true;
    clbItems.SetVisible(false);
    // Client size after the lists: they keep to the form's edges from here on.
    SetClientSize(kDesignWidth, kDesignHeight);
    const winsys::ScreenInfo screen = application.Desktop().screen();
    FitToNarrowScreen(*this, screen);
    lbItems.TabWidth = TabStopPixels(screen);
    // Only the plain list closes on a click; in the check list a click must leave the pop-up open
    // for further ticks.
    lbItems.OnMouseDown = [this](TListBox& list, Point at, winsys::MouseButton button) {
        LbItemsMouseDown(list, at, button);
    };
    OnActivate = [this](TForm&) { FormActivate(); };
}

toolkit::TListBox* TShowListForm::VisibleList() const {
    if (lbItems.Visible()) return &lbItems;
    if (clbItems.Visible()) return &clbItems;
    return nullptr;
}

// The height follows the items: 5 items at 16 pixels make 6 rows, 96 pixels, and one item makes
// 48. The width stays as it is, so Place sets it beforehand.
void TShowListForm::SetItems(const StringList* items) {
    TListBox* list = VisibleList();
    if (!list) return;
    list->SetItems(Lines(items));
    const int count = static_cast<int>(list->Items.size());
    const int rows = count <= 2 ? 3 : count + 1;
    SetClientSize(Width(), list->ItemHeight * rows);
}

int TShowListForm::GetSelectedIndex() const {
    const TListBox* list = VisibleList();
    return list ? list->ItemIndex() : -1;
}

void TShowListForm::UseCheckList() {
    lbItems.SetVisible(false);
    clbItems.SetBounds(0, 0, Width(), Height());
    clbItems.SetVisible(true);
}

// The order matters: the items come first because they fix the height that opening above subtracts
// and supply the texts whose width is measured. Fitting into the bounds comes last, so SetItems
// cannot overwrite the cut size.
void TShowListForm::Place(const TListPlacement& placement, const StringList& items) {
    const toolkit::TControl* anchor = placement.Anchor;
    Point at{placement.LeftOffset, placement.TopOffset};
    if (anchor) {
        const Rect point = ScreenRect(*anchor, Rect::fromSize(at, {0, 0}));
        at = {point.left, point.top};
    }
    const bool above = anchor && (placement.HeightRule == list_size::kAbove ||
                                  placement.HeightRule == list_size::kAnchorSizeAbove);
    const bool anchorHeight = anchor && (placement.HeightRule == list_size::kAnchorSize ||
                                         placement.HeightRule == list_size::kAnchorSizeAbove);
    int width = Width();
    if (placement.WidthRule >= 0)
        width = placement.WidthRule;
    else if (placement.WidthRule == list_size::kAnchorSize && anchor)
        width = anchor->Width();
    int height = Height();
    if (placement.HeightRule >= 0)
        height = placement.HeightRule;
    else if (anchorHeight)
        height = anchor->Height();
    SetClientSize(width, height);
    // The items decide the height whatever the rule: it only says above or below.
    SetItems(&items);
    // With the point at 300 and a height of 96 the pop-up starts at 202 and ends at 298, two
    // pixels clear of the point.
    if (above) at.y -= Height() + 2;
    if (placement.WidthRule == list_size::kFitWidest)
        width = WidestItemWidth() + 2 * kBorderWidth + kFitMargin;
    const Rect fitted = FitInto(Rect::fromSize(at, {width, Height()}), BoundsOnScreen(placement.Bounds));
    SetScreenPosition({fitted.left, fitted.top});
    SetClientSize(fitted.width(), fitted.height());
}

int TShowListForm::WidestItemWidth() const {
    TListBox* list = VisibleList();
    if (!list) return 0;
    int widest = 0;
    for (int i = 0; i < static_cast<int>(list->Items.size()); ++i)
        widest = std::max(widest, list->ItemTextWidth(i));
    // The check list's texts start after their tick boxes.
    if (list == &clbItems) widest += list->ItemHeight;
    return widest;
}

Rect TShowListForm::BoundsOnScreen(const toolkit::TControl* bounds) const {
    if (bounds) return ScreenRect(*bounds, Rect::fromSize({}, {bounds->Width(), bounds->Height()}));
    const winsys::ScreenInfo screen = Application().Desktop().screen();
    return {0, 0, screen.width, screen.height};
}

// Gives Enter something to pick when nothing was preselected; an existing selection is kept and an
// empty list stays without one.
void TShowListForm::FormActivate() {
    TListBox* list = VisibleList();
    if (list && !list->Items.empty() && list->ItemIndex() < 0) list->SetItemIndex(0);
}

void TShowListForm::Close(bool confirmed) { ModalResult = confirmed ? toolkit::mrOk : toolkit::mrCancel; }

void TShowListForm::FormKeyPress(char& typed) {
    // An empty list has index -1, so Enter there closes as cancelled. This holds for the check
    // list too, which needs a selected line although its result is in the ticks.
    if (typed == '\r') {
        ChosenIndex = GetSelectedIndex();
        Close(ChosenIndex >= 0);
        typed = 0;
    } else if (typed == '\x1B') {
        Close(false);
        typed = 0;
    }
}

void TShowListForm::LbItemsMouseDown(TListBox& list, Point at, winsys::MouseButton button) {
    // A press beside the items leaves the selection as it was: it picks nothing.
    if (button != winsys::MouseButton::Left || list.ItemAtPos(at) < 0) return;
    // Takes the list's selection, not the index under the point, so the list must have moved its
    // selection before this handler runs.
    ChosenIndex = list.ItemIndex();
    Close(true);
}

std::int32_t ShowPickList(toolkit::TApplication& application, const TListPlacement& placement,
                          const StringList& items, int preselected) {
    const auto form = std::make_unique<TShowListForm>(application);
    form->Place(placement, items);
    if (preselected >= 0 && static_cast<std::size_t>(preselected) < items.count())
        form->lbItems.SetItemIndex(preselected);
    if (form->ShowModal() != toolkit::mrOk) return -1;
    return form->ChosenIndex;
}

bool ShowCheckList(toolkit::TApplication& application, const TListPlacement& placement, StringList& items) {
    const auto form = std::make_unique<TShowListForm>(application);
    // Must precede Place, which fills and measures whichever list is visible.
    form->UseCheckList();
    form->Place(placement, items);
    TCheckListBox& list = form->clbItems;
    for (std::size_t i = 0; i < items.count(); ++i)
        list.SetChecked(static_cast<int>(i), items.integer(i) == 1);
    if (form->ShowModal() != toolkit::mrOk) return false;
    // Reached only when confirmed, so cancelling leaves the items untouched. Other integers are
    // lost here: an item holding 5 opens unticked and, left so, ends with none.
    for (std::size_t i = 0; i < items.count(); ++i)
        items.setInteger(i,
                         list.Checked(static_cast<int>(i)) ? std::optional<std::int64_t>(1) : std::nullopt);
    return true;
}

} // namespace kv::forms
