#include "forms/duplicate_action_dialog.h"

#include "forms/font_adjustment.h"
#include "forms/narrow_screen.h"
#include "forms/window_shape.h"
#include "rtl/cp1251.h"
#include "toolkit/classic_look.h"

#include <memory>

namespace kv::forms {

using namespace kv::literals;
using toolkit::Rect;
using toolkit::TPanel;

namespace {

constexpr int kClientWidth = 393;
constexpr int kClientHeight = 172;
constexpr int kRightShadow = 4;
constexpr int kBottomShadow = 6;
constexpr int kTopHeight = 35;
constexpr int kSeparatorHeight = 18;
constexpr winsys::Color kPaperColor{0xFFFFE0};
constexpr winsys::Color kMessageBarColor{0xFFFFB0};

toolkit::TFont BoldPixels(int pixels) {
    toolkit::TFont font;
    font.face = "MS Sans Serif";
    font.size = pixels;
    font.unit = winsys::FontUnit::Pixels;
    font.bold = true;
    font.charset = winsys::charsets::kRussian;
    return font;
}

// How far a panel's children stay inside its edge: its bevels and border.
int PanelInset(const TPanel& panel) {
    // With both bevels cut, a BevelWidth of 1, a BorderWidth of 2 and no single border, the inset
    // is 1 + 2 + 1 = 4 pixels.
    const auto bevel = [&panel](toolkit::TBevelCut cut) {
        return cut == toolkit::TBevelCut::bvNone ? 0 : panel.BevelWidth;
    };
    return bevel(panel.BevelOuter) + panel.BorderWidth + bevel(panel.BevelInner) +
           (panel.BorderStyle == toolkit::TBorderStyle::bsSingle ? 1 : 0);
}

TPanel& AddPanel(toolkit::TControl& parent, std::string name, const Rect& bounds) {
    auto& panel = parent.Make<TPanel>();
    panel.SetName(std::move(name));
    panel.SetBounds(bounds.left, bounds.top, bounds.width(), bounds.height());
    return panel;
}

// Without a bevel and in the parent's colour, the spacer looks like a bare strip of the paper.
TPanel& AddSpacer(toolkit::TControl& parent, std::string name, const Rect& bounds) {
    TPanel& spacer = AddPanel(parent, std::move(name), bounds);
    spacer.BevelOuter = toolkit::TBevelCut::bvNone;
    spacer.ParentColor = true;
    return spacer;
}

} // namespace

TfmQueryDuplicateAction::TfmQueryDuplicateAction(toolkit::TApplication& application, toolkit::TForm* owner)
    : toolkit::TForm(application) {
    SetName("fmQueryDuplicateAction");
    BorderStyle = toolkit::TFormBorderStyle::bsDialog;
    SetCaption("Дублирование"_w);
    SetClientSize(kClientWidth, kClientHeight);
    SetColor(kPaperColor);
    SetFont(BoldPixels(16));
    KeyPreview = true;
    CreateControls();
    FormCreate(owner);
}

// The drop shadow along the right and bottom edges, and the paper with the
// message bar above the list between two spacers.
void TfmQueryDuplicateAction::CreateControls() {
    pnlBShadow =
        &AddPanel(*this, "pnlBShadow", {0, kClientHeight - kBottomShadow, kClientWidth, kClientHeight});
    pnlRShadow = &AddPanel(*this, "pnlRShadow",
                           {kClientWidth - kRightShadow, 0, kClientWidth, kClientHeight - kBottomShadow});
    for (TPanel* shadow : {pnlBShadow, pnlRShadow}) {
        shadow->BevelOuter = toolkit::TBevelCut::bvNone;
        shadow->SetColor(winsys::colors::kBlack);
    }
    MainPanel =
        &AddPanel(*this, "MainPanel", {0, 0, kClientWidth - kRightShadow, kClientHeight - kBottomShadow});
    MainPanel->BevelInner = toolkit::TBevelCut::bvLowered;
    MainPanel->BorderWidth = 2;
    MainPanel->SetColor(kPaperColor);

    const int inset = PanelInset(*MainPanel);
    const int left = inset;
    const int right = MainPanel->Width() - inset;
    const int bottom = MainPanel->Height() - inset;
    pTop = &AddPanel(*MainPanel, "pTop", {left, inset, right, inset + kTopHeight});
    pTop->BevelInner = toolkit::TBevelCut::bvRaised;
    pTop->SetColor(kMessageBarColor);
    lMsg = &pTop->Make<toolkit::TLabel>();
    lMsg->SetName("lMsg");
    const int barInset = PanelInset(*pTop);
    lMsg->SetBounds(barInset, barInset, pTop->Width() - 2 * barInset, pTop->Height() - 2 * barInset);
    lMsg->SetCaption("После дублирования, текущий бланк ..."_w);
    lMsg->ParentFont = false;
    lMsg->SetFont(BoldPixels(13));
    lMsg->Alignment = toolkit::TAlignment::taCenter;
    lMsg->Layout = toolkit::TTextLayout::tlCenter;
    lMsg->Transparent = true;
    lMsg->OnMouseDown = [this](toolkit::TLabel& label, toolkit::Point at, winsys::MouseButton button) {
        lMsgMouseDown(label, at, button);
    };

    const int listTop = pTop->Top() + pTop->Height() + kSeparatorHeight;
    pSep2 = &AddSpacer(*MainPanel, "pSep2", {left, pTop->Top() + pTop->Height(), right, listTop});
    pSep1 = &AddSpacer(*MainPanel, "pSep1", {left, bottom - kSeparatorHeight, right, bottom});
    lbDuplicateAction = &MainPanel->Make<toolkit::TListBox>();
    toolkit::TListBox& list = *lbDuplicateAction;
    list.SetName("lbDuplicateAction");
    list.SetBounds(left, listTop, right - left, pSep1->Top() - listTop);
    list.Border = false;
    list.ParentColor = true;
    list.ParentFont = false;
    list.SetFont(BoldPixels(16));
    list.Style = toolkit::TListBoxStyle::lbOwnerDrawFixed;
    list.Items = {std::string("Отложить"_w), std::string("Архивировать"_w), std::string("Аннулировать"_w)};
    list.OnDrawItem = [this](toolkit::TListBox& l, int index, toolkit::Canvas& canvas, const Rect& area,
                             bool selected) { lbDuplicateActionDrawItem(l, index, canvas, area, selected); };
    list.OnDblClick = [this](toolkit::TListBox& l, toolkit::Point at) { lbDuplicateActionDblClick(l, at); };
}

void TfmQueryDuplicateAction::FormCreate(toolkit::TForm* owner) {
    const winsys::ScreenInfo screen = Application().Desktop().screen();
    FitToNarrowScreen(*this, screen);
    ApplyShadowedShape(*this, *pnlRShadow, *pnlBShadow);
    toolkit::TListBox& list = *lbDuplicateAction;
    list.ItemHeight = list.Height() / static_cast<int>(list.Items.size());
    FocusControl(&list);
    AdjustFonts(*this, true, screen);

    // Over the owner's window, or the screen when there is none.
    const int outerWidth = Width() + 2 * screen.frameWidth;
    const int outerHeight = Height() + 2 * screen.frameHeight + screen.captionHeight;
    Rect over{0, 0, screen.width, screen.height};
    if (owner && owner->Handle() && owner->Handle()->visible()) over = owner->Handle()->bounds();
    SetScreenPosition(
        {over.left + (over.width() - outerWidth) / 2, over.top + (over.height() - outerHeight) / 2});
    // The chosen item's look depends on whether the dialog is in front.
    OnActivate = OnDeactivate = [](toolkit::TForm& form) { form.InvalidateWindow(); };
}

std::int32_t TfmQueryDuplicateAction::GetChosenAction() const { return lbDuplicateAction->ItemIndex(); }

void TfmQueryDuplicateAction::SetChosenAction(std::int32_t index) {
    // Selecting the first item beforehand makes it the fallback: an index of -1 or 3 leaves item 0
    // selected.
    lbDuplicateAction->SetItemIndex(0);
    if (index >= 0 && index < static_cast<std::int32_t>(lbDuplicateAction->Items.size()))
        lbDuplicateAction->SetItemIndex(index);
}

void TfmQueryDuplicateAction::FormKeyDown(int& key, toolkit::ShiftState shift) {
    (void)shift;
    if (key == winsys::keys::kEscape) {
        ModalResult = toolkit::mrCancel;
        key = 0;
    } else if (key == winsys::keys::kEnter || key == winsys::keys::kSpace) {
        ModalResult = toolkit::mrOk;
        key = 0;
    }
}

// Only an item answers: a double click in the empty area below the items
// does nothing.
void TfmQueryDuplicateAction::lbDuplicateActionDblClick(toolkit::TListBox& list, toolkit::Point at) {
    // The position only proves that an item was hit; the answer is read later from the selected
    // index.
    if (list.ItemIndex() >= 0 && list.ItemAtPos(at) >= 0) ModalResult = toolkit::mrOk;
}

void TfmQueryDuplicateAction::lMsgMouseDown(toolkit::TLabel& label, toolkit::Point at,
                                            winsys::MouseButton button) {
    (void)label, (void)at, (void)button;
    // Neither the button nor the position matters: a press with any button starts the move.
    BeginWindowMove();
}

// The chosen item stays marked while another window is in front, where the
// list has no focus mark to show.
void TfmQueryDuplicateAction::lbDuplicateActionDrawItem(toolkit::TListBox& list, int index,
                                                        toolkit::Canvas& canvas, const Rect& area,
                                                        bool selected) {
    const bool foreground = Handle() && Handle()->active();
    const bool focusMark = selected && foreground && list.Focused();
    const bool marked = focusMark || (!foreground && selected);
    toolkit::TFont font = list.EffectiveFont();
    font.color = marked ? toolkit::kSelectionTextColor : winsys::colors::kBlack;
    canvas.fillRect(area, marked ? toolkit::kSelectionColor : list.EffectiveColor());
    canvas.setFont(font);
    const std::string& text = list.Items.at(static_cast<std::size_t>(index));
    const winsys::Size extent = canvas.textExtent(text);
    canvas.textOut(
        {area.left + (area.width() - extent.width) / 2, area.top + (list.ItemHeight - extent.height) / 2},
        text);
}

std::int32_t AskDuplicateAction(toolkit::TApplication& application) {
    const auto dialog = std::make_unique<TfmQueryDuplicateAction>(application, application.ActiveForm());
    // Confirming at once therefore returns 0, kDuplicatePostpone. Any modal result but mrOk gives
    // -1, whatever item was selected.
    dialog->SetChosenAction(0);
    if (dialog->ShowModal() != toolkit::mrOk) return kDuplicateCancelled;
    return dialog->GetChosenAction();
}

} // namespace kv::forms
