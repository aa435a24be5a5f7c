// The call-order form's window: its fields as designed, the blank menu's
// print item, and what its creation adds to the base's (placing, the
// underlines, the panels' colours).
#include "forms/call_order_form.h"

#include "rtl/cp1251.h"

#include <string>
#include <utility>

namespace kv::forms {

using namespace kv::literals;
using toolkit::TControl;
using toolkit::TEdit;
using toolkit::TLabel;
using toolkit::TMaskEdit;
using toolkit::TPanel;
using winsys::Color;

namespace {

constexpr Color kCalledPartyColor{0xFFFFE0};
constexpr Color kCostColor{0xFFFFB0};
constexpr Color kHeadingColor{0x808080};
constexpr Color kUnderlineColor{0x808080};
constexpr Color kEditColor{0xFFFFFF};

// Rows of fields: a label at the left, its edit from kFieldLeft on.
constexpr int kPageWidth = 447;
// Labels start at 6 and fields at 100, which is why the left-hand captions are 90 wide: they end
// at 96, before the field.
constexpr int kLabelLeft = 6;
constexpr int kFieldLeft = 100;
constexpr int kFieldHeight = 20;
// A 20-pixel field leaves 4 pixels to the next row, room for the underline that FormCreate draws
// just below it.
constexpr int kRowPitch = 24;
// 447 - 100 - 9 = 338, so a full-width field ends at 438. The narrower fields at the right of
// their rows are sized to end there too.
constexpr int kWideField = kPageWidth - kFieldLeft - 9;
constexpr int kCodeWidth = 92;
// 338 - 92 - 6 = 240: the place and its code share one row and together fill exactly one wide
// field.
constexpr int kPlaceWidth = kWideField - kCodeWidth - 6;

// The section heights of the main page, top to bottom.
constexpr int kCalledHeight = 112;
// BuildLayout adds these heights up to place the sections, so a section that grows pushes down
// those below it and takes the height from the payment section.
constexpr int kCallingHeight = 150;
constexpr int kServicesHeight = 130;

const std::string_view kDashes = "------------------------------------------------------------"
                                 "------------------------------------------------------------";

// The common step under the other helpers. Bounds are relative to the parent, so every panel's
// children count from that panel's own corner.
template <typename T>
T& Place(TControl& parent, int left, int top, int width, int height, std::string name) {
    T& control = parent.Make<T>();
    control.SetBounds(left, top, width, height);
    control.SetName(std::move(name));
    return control;
}

// Spans the page width from its left edge. The lowered bevel lasts only until FormCreate strips
// the section's borders.
TPanel& Section(TControl& parent, int top, int height, std::string name) {
    TPanel& panel = Place<TPanel>(parent, 0, top, kPageWidth, height, std::move(name));
    panel.BevelOuter = toolkit::TBevelCut::bvLowered;
    return panel;
}

// Sized in pixels, so text keeps its proportion to the pixel bounds used here; the Russian charset
// is needed for the Cyrillic captions and values.
winsys::Font BoldFont(int pixels, Color color = winsys::colors::kBlack) {
    return {.face = "MS Sans Serif",
            .size = pixels,
            .unit = winsys::FontUnit::Pixels,
            .bold = true,
            .color = color,
            .charset = winsys::charsets::kRussian};
}

// ParentFont is cleared first so that the control keeps this font rather than following its
// parent's.
void Bold(TControl& control, Color color = winsys::colors::kBlack) {
    control.ParentFont = false;
    control.SetFont(BoldFont(13, color));
}

// A template so that masked edits get the same look as plain ones. The order is the tab order
// within the parent, which is why the numbers start again at 0 in each panel.
template <typename T = TEdit>
T& Field(TControl& parent, int left, int top, int width, std::string name, int order) {
    T& edit = Place<T>(parent, left, top, width, kFieldHeight, std::move(name));
    edit.BorderStyle = toolkit::TBorderStyle::bsNone;
    edit.SetColor(kEditColor);
    edit.ParentFont = false;
    edit.SetFont(BoldFont(16));
    edit.SetTabOrder(order);
    return edit;
}

// Takes the top of the field it belongs to and drops the label 3 pixels, so the 16-pixel label
// sits level with the 20-pixel field. The focus control is the field the caption's & key leads to;
// it is null for the two captions that have no such key.
TLabel& CaptionFor(TControl& parent, int left, int top, int width, std::string_view caption, TControl* focus,
                   std::string name) {
    TLabel& label = Place<TLabel>(parent, left, top + 3, width, 16, std::move(name));
    label.SetCaption(caption);
    label.FocusControl = focus;
    return label;
}

TLabel& Separator(TControl& parent, int top, std::string name) {
    TLabel& label = Place<TLabel>(parent, 4, top, kPageWidth - 8, 10, std::move(name));
    label.SetCaption(kDashes);
    label.SetFontColor(kHeadingColor);
    return label;
}

TLabel& Heading(TControl& parent, std::string_view caption, std::string name) {
    TLabel& label = Place<TLabel>(parent, 4, 1, kPageWidth - 8, 14, std::move(name));
    label.SetCaption(caption);
    Bold(label, kHeadingColor);
    return label;
}

// The top is fixed at 2 because these edits sit in the 24-pixel Panel5: 2 + 20 + 1 puts the
// underline at 23, the panel's last row.
TMaskEdit& Masked(TControl& parent, int left, int width, std::string_view mask, std::string name, int order) {
    TMaskEdit& edit = Field<TMaskEdit>(parent, left, 2, width, std::move(name), order);
    edit.SetEditMask(mask);
    return edit;
}

} // namespace

// Only the show event is hung here. The control pointers are still null until BuildLayout fills
// them, so nothing in the constructor may touch a control.
TfmCustomMTF5::TfmCustomMTF5(toolkit::TApplication& application, const THtmlLibrary* library)
    : TfmCustomMTF(application), Library(library) {
    OnShow = [this](toolkit::TForm&) { FormShow(); };
}

void TfmCustomMTF5::BuildLayout() {
    // The base goes first because everything below rearranges or fills the panels, pages and menu
    // it makes.
    TfmCustomMTF::BuildLayout();
    // The base frame follows the wider window: the shadows keep to the
    // edges, the main panel, header and pages take the difference.
    using namespace toolkit;
    pnlBShadow->SetAnchors(akLeft | akRight | akBottom);
    pnlRShadow->SetAnchors(akTop | akRight | akBottom);
    // The casts give the two pointers one common type, which the braced list needs.
    for (TControl* grows : {static_cast<TControl*>(MainPanel), static_cast<TControl*>(pcPages)})
        grows->SetAnchors(akLeft | akTop | akRight | akBottom);
    pnlHeader->SetAnchors(akLeft | akTop | akRight);
    Panel6->SetAnchors(akLeft | akTop | akRight);
    pnlHdrFreeSpace->SetAnchors(akTop | akRight);
    tbsPages->SetAnchors(akLeft | akRight | akBottom);
    // The anchors must be in place before this call: the change of size is what makes the base's
    // controls stretch or move with the edges.
    SetClientSize(kClientWidth, kClientHeight);
    // Laid out on pages without their own tabs, as they are shown.
    for (int i = 0; i < pcPages->PageCount(); ++i)
        pcPages->Pages(i).TabVisible = false;
    // Run after the tabs are hidden and before the builders, which read the page sizes to lay out
    // their own controls.
    pcPages->LayoutPages();
    tbsPages->Tabs = {std::string(" Осн.поля "_w), std::string(" Доп.поля "_w), std::string(" История"_w)};
    // One event drives both steps, and their order matters: the change handler gets the new index
    // before the click handler runs.
    tbsPages->OnChange = [this](TTabSet& tabs) {
        tbsPagesChange(tabs.TabIndex());
        tbsPagesClick();
    };

    BuildHeader();
    // Takes the page's size as it stands now, after the resize and the page layout; BuildPayment
    // later derives its height from this panel.
    Panel1 = &Place<TPanel>(*tsMainFields, 0, 0, tsMainFields->Width(), tsMainFields->Height(), "Panel1");
    Panel1->BevelOuter = TBevelCut::bvNone;
    Panel1->ParentColor = true;
    int top = 0;
    BuildCalledParty(*Panel1, top);
    // Each call advances the running top before passing it on, giving section tops of 0, 112, 262
    // and 392.
    BuildCallingParty(*Panel1, top += kCalledHeight);
    BuildServices(*Panel1, top += kCallingHeight);
    BuildPayment(*Panel1, top += kServicesHeight);
    BuildAddFields();

    // The base has already filled the menu, so this separator and the print item land at its end.
    N30 = &BlankMenu.Add("-");
    N30->SetName("N30");
    miPrint = &BlankMenu.Add("Печать"_w);
    miPrint->SetName("miPrint");
    miPrint->OnClick = [this](TMenuItem&) { miPrintClick(); };
    // Comes last because it draws on imgAdditionalInfo, which BuildCallingParty has to make first.
    InfoPanel = std::make_unique<TInfoPanel>(*imgAdditionalInfo, Library);
}

void TfmCustomMTF5::BuildHeader() {
    pnlHdrFreeSpace->BevelInner = toolkit::TBevelCut::bvRaised;
    pnlHdrFreeSpace->BevelOuter = toolkit::TBevelCut::bvLowered;
    const int width = pnlHdrFreeSpace->Width();
    // Starts at 50 and is 56 narrower than the panel, leaving 6 pixels free at the right, as much
    // as the label has at the left.
    edCategType = &Field(*pnlHdrFreeSpace, 50, 15, width - 56, "edCategType", 0);
    // The category is displayed, not typed, and Tab passes it by.
    edCategType->SetReadOnly(true);
    edCategType->SetTabStop(false);
    lblCategType = &CaptionFor(*pnlHdrFreeSpace, 6, 15, 42, "&Катег."_w, edCategType, "lblCategType");
}

// Four rows at 16, 40, 64 and 88. The last underline falls at 109, inside the section's 112
// pixels, so another row needs a larger kCalledHeight.
void TfmCustomMTF5::BuildCalledParty(TControl& parent, int top) {
    pnlCalledParty = &Section(parent, top, kCalledHeight, "pnlCalledParty");
    pnlCalledParty->SetColor(kCalledPartyColor);
    pnlCalledParty->SetTabOrder(0);
    TPanel& p = *pnlCalledParty;
    Label3 = &Heading(p,
                      "--Вызываемая сторона-------------------------------------------------"
                      "--------------"_w,
                      "Label3");
    int row = 16;
    edDestPlace = &Field(p, kFieldLeft, row, kPlaceWidth, "edDestPlace", 0);
    // The place runs from 100 to 340 and the code from 346 to 438, with a gap of 6 between them.
    edDestCode = &Field(p, kFieldLeft + kPlaceWidth + 6, row, kCodeWidth, "edDestCode", 1);
    lblDestPlace = &CaptionFor(p, kLabelLeft, row, 90, "&1.Нас.пункт"_w, edDestPlace, "lblDestPlace");
    // The field's call moves the row on; the label's call after it reads the new value, so the two
    // statements must keep this order.
    edDestPhones = &Field(p, kFieldLeft, row += kRowPitch, kWideField, "edDestPhones", 2);
    lblDestPhones = &CaptionFor(p, kLabelLeft, row, 90, "&2.Телефон"_w, edDestPhones, "lblDestPhones");
    edDestName = &Field(p, kFieldLeft, row += kRowPitch, kWideField, "edDestName", 3);
    lblDestName = &CaptionFor(p, kLabelLeft, row, 90, "Фамилия"_w, nullptr, "lblDestName");
    edDestAddress = &Field(p, kFieldLeft, row += kRowPitch, kWideField, "edDestAddress", 4);
    lblDestAddress = &CaptionFor(p, kLabelLeft, row, 90, "&Адрес"_w, edDestAddress, "lblDestAddress");
    for (TEdit* edit : {edDestPlace, edDestCode, edDestPhones, edDestName, edDestAddress})
        edit->CharCase = toolkit::TEditCharCase::ecUpperCase;
}

void TfmCustomMTF5::BuildCallingParty(TControl& parent, int top) {
    pnlCallingParty = &Section(parent, top, kCallingHeight, "pnlCallingParty");
    pnlCallingParty->SetTabOrder(1);
    TPanel& p = *pnlCallingParty;
    lblCallingParty = &Heading(p, "", "lblCallingParty");
    // A band from 16 to 40 that stays empty here; the section's rows start below it whether or not
    // something is put on it.
    pnlAuthorizeData = &Place<TPanel>(p, 0, 16, kPageWidth, 24, "pnlAuthorizeData");
    pnlAuthorizeData->SetTabOrder(0);
    // Two rows at 2 and 26. The second underline falls at 47, the last pixel row of the 48.
    pnlLocData = &Place<TPanel>(p, 0, 40, kPageWidth, 2 * kRowPitch, "pnlLocData");
    pnlLocData->SetTabOrder(1);
    for (TPanel* panel : {pnlAuthorizeData, pnlLocData})
        panel->ParentColor = true;
    edLocPhones = &Field(*pnlLocData, kFieldLeft, 2, kWideField, "edLocPhones", 0);
    lblLocPhones = &CaptionFor(*pnlLocData, kLabelLeft, 2, 90, "&4.Соед.по №"_w, edLocPhones, "lblLocPhones");
    edLocName = &Field(*pnlLocData, kFieldLeft, 2 + kRowPitch, kWideField, "edLocName", 1);
    lblLocName = &CaptionFor(*pnlLocData, kLabelLeft, 2 + kRowPitch, 90, "Фамилия"_w, nullptr, "lblLocName");
    for (TEdit* edit : {edLocPhones, edLocName})
        edit->CharCase = toolkit::TEditCharCase::ecUpperCase;
    // 40 + 48 = 88, which leaves 62 of the section's 150 pixels for the information panel. The
    // image's height follows from that, so a taller calling section enlarges the panel.
    const int infoTop = 40 + 2 * kRowPitch;
    pnlAddInfo = &Place<TPanel>(p, 0, infoTop, kPageWidth, kCallingHeight - infoTop, "pnlAddInfo");
    pnlAddInfo->BevelOuter = toolkit::TBevelCut::bvNone;
    pnlAddInfo->ParentColor = true;
    pnlAddInfo->SetTabOrder(2);
    imgAdditionalInfo = &Place<toolkit::TImage>(*pnlAddInfo, 4, 1, kPageWidth - 8, pnlAddInfo->Height() - 3,
                                                "imgAdditionalInfo");
}

// Stacks the separator (0 to 10), Panel5 with date, time and duration (10 to 34), the two list
// boxes (36 to 112) and the cost line (113 to 130). They fill kServicesHeight exactly, so one part
// can only grow together with that constant.
void TfmCustomMTF5::BuildServices(TControl& parent, int top) {
    pnlServices = &Section(parent, top, kServicesHeight, "pnlServices");
    pnlServices->SetTabOrder(2);
    TPanel& p = *pnlServices;
    lblServicesSeparator = &Separator(p, 0, "lblServicesSeparator");
    Panel5 = &Place<TPanel>(p, 0, 10, kPageWidth, 24, "Panel5");
    Panel5->BevelOuter = toolkit::TBevelCut::bvNone;
    Panel5->ParentColor = true;
    Panel5->SetTabOrder(0);
    meOrderDate = &Masked(*Panel5, 52, 96, "!99/99/9999;1; ", "meOrderDate", 0);
    meOrderDate->CharCase = toolkit::TEditCharCase::ecUpperCase;
    lblOrderDate = &CaptionFor(*Panel5, kLabelLeft, 2, 44, "&7.Дата"_w, meOrderDate, "lblOrderDate");
    meOrderTime = &Masked(*Panel5, 212, 52, "!90:00;1; ", "meOrderTime", 1);
    lblOrderTime = &CaptionFor(*Panel5, 158, 2, 52, "&8.Время"_w, meOrderTime, "lblOrderTime");
    meZakDur = &Masked(*Panel5, 330, 108, "!999м.99с.;1; "_w, "meZakDur", 2);
    lblZakDur = &CaptionFor(*Panel5, 274, 2, 54, "&9.Длит."_w, meZakDur, "lblZakDur");

    const int boxTop = 36;
    const int boxHeight = 76;
    // 435 / 2 rounds down to 217. The services box takes what is left, 218, so the odd pixel goes
    // to it and it ends at 443, 4 pixels from the edge.
    const int half = (kPageWidth - 12) / 2;
    gbSLNotes = &Place<toolkit::TGroupBox>(p, 4, boxTop, half, boxHeight, "gbSLNotes");
    gbSLNotes->SetCaption("&Отметки"_w);
    gbSLNotes->SetTabOrder(1);
    lbxSLNotes = &Place<toolkit::TListBox>(*gbSLNotes, 6, 16, half - 12, boxHeight - 22, "lbxSLNotes");
    gbServices =
        &Place<toolkit::TGroupBox>(p, 8 + half, boxTop, kPageWidth - 12 - half, boxHeight, "gbServices");
    gbServices->SetCaption("&Услуги"_w);
    gbServices->SetTabOrder(2);
    lbxServices = &Place<toolkit::TListBox>(*gbServices, 6, 16, gbServices->Width() - 12, boxHeight - 22,
                                            "lbxServices");
    // Both lists are reachable by Tab; their enter, exit and key handlers are hung later by
    // FormCreate.
    for (toolkit::TListBox* list : {lbxSLNotes, lbxServices}) {
        list->SetTabStop(true);
        list->Flat = true;
    }

    Panel11 = &Place<TPanel>(p, 0, boxTop + boxHeight + 1, kPageWidth, 17, "Panel11");
    Panel11->BevelOuter = toolkit::TBevelCut::bvNone;
    Panel11->ParentColor = true;
    lblOrderPayment = &Place<TLabel>(*Panel11, 4, 0, 250, 16, "lblOrderPayment");
    lblOrderPayment->SetCaption("      Стоимость заказа :"_w);
    lblMaxDuration = &Place<TLabel>(*Panel11, 254, 0, kPageWidth - 258, 16, "lblMaxDuration");
    // Panel11 follows its parent's colour but these labels must not, so ParentColor is cleared
    // before the cost colour is set.
    for (TLabel* label : {lblOrderPayment, lblMaxDuration}) {
        Bold(*label);
        label->ParentColor = false;
        label->SetColor(kCostColor);
    }
}

void TfmCustomMTF5::BuildPayment(TControl& parent, int top) {
    // Takes all the height the three sections above leave, so it has no constant of its own.
    pnlPayment = &Section(parent, top, parent.Height() - top, "pnlPayment");
    pnlPayment->SetTabOrder(3);
    TPanel& p = *pnlPayment;
    lblPaymentSeparator = &Separator(p, 0, "lblPaymentSeparator");
    lblTalkInfo = &Place<TLabel>(p, 4, 10, 200, 14, "lblTalkInfo");
    lblTalkInfo->SetCaption("  Разговор "_w);
    lblTalkDate = &Place<TLabel>(p, 4, 24, 200, 14, "lblTalkDate");
    lblTalkDate->Alignment = toolkit::TAlignment::taCenter;
    for (TLabel* label : {lblTalkInfo, lblTalkDate})
        Bold(*label);
    // 447 - 319 = 128 wide from 310, which ends at 438 like the fields above it.
    edFullSumm = &Field(p, 310, 12, kPageWidth - 319, "edFullSumm", 0);
    lblFullSumm = &CaptionFor(p, 250, 12, 58, "&0.Сумма"_w, edFullSumm, "lblFullSumm");
    // Nothing of the money takes the keyboard.
    pnlPayment->SetEnabled(false);
}

// Divides the page into a 60-pixel strip for additional fields, empty here, and the notes below
// it, which take the remaining height.
void TfmCustomMTF5::BuildAddFields() {
    const int width = tsAddFields->Width();
    const int height = tsAddFields->Height();
    constexpr int kAddFieldsHeight = 60;
    pnlAddFields = &Section(*tsAddFields, 0, kAddFieldsHeight, "pnlAddFields");
    // Section made the panel as wide as the main page; these bounds replace that width with the
    // width of this page.
    pnlAddFields->SetBounds(0, 0, width, kAddFieldsHeight);
    pnlAddFields->SetTabOrder(0);
    pnlText = &Section(*tsAddFields, kAddFieldsHeight, height - kAddFieldsHeight, "pnlText");
    pnlText->SetBounds(0, kAddFieldsHeight, width, height - kAddFieldsHeight);
    pnlText->SetTabOrder(1);
    gbNotes = &Place<toolkit::TGroupBox>(*pnlText, 4, 0, width - 8, pnlText->Height() - 4, "gbNotes");
    gbNotes->SetCaption("&Заметки"_w);
    mmNotes =
        &Place<toolkit::TMemo>(*gbNotes, 6, 16, gbNotes->Width() - 12, gbNotes->Height() - 22, "mmNotes");
    mmNotes->ParentFont = false;
    // The same face and size as the entry fields, but without asking for bold.
    mmNotes->SetFont({.face = "MS Sans Serif",
                      .size = 16,
                      .unit = winsys::FontUnit::Pixels,
                      .charset = winsys::charsets::kRussian});
    mmNotes->SetTabStop(true);
}

// Needs a finished layout, since it works through the control pointers. The base's creation runs
// first, then the handlers are hung, the window placed, the underlines drawn and the borders
// stripped.
void TfmCustomMTF5::FormCreate() {
    TfmCustomMTF::FormCreate();
    RegisterFieldHandlers();
    const winsys::ScreenInfo screen = Application().Desktop().screen();
    // Adds the frame on both sides, and the caption for the height, so that the window as it
    // appears on the screen is what gets placed.
    const int outerWidth = Width() + 2 * screen.frameWidth;
    const int outerHeight = Height() + 2 * screen.frameHeight + screen.captionHeight;
    // The designed position is chosen so that the coordinates set next are the ones used when the
    // form is shown.
    Position = toolkit::TPosition::poDesigned;
    // Centred vertically, but horizontally around two fifths of the screen: on a width of 1280
    // with an outer width of 473, the left edge is 512 - 236 = 276.
    SetScreenPosition({screen.width * 2 / 5 - outerWidth / 2, (screen.height - outerHeight) / 2});
    Underline();
    // The sections lose their designed edges, and the called side follows its parent's colour
    // instead of kCalledPartyColor.
    for (TPanel* panel : {pnlCalledParty, pnlCallingParty, pnlServices, pnlPayment, pnlAddFields, pnlText}) {
        panel->ParentColor = true;
        panel->BevelOuter = toolkit::TBevelCut::bvNone;
        panel->BevelInner = toolkit::TBevelCut::bvNone;
        panel->BorderStyle = toolkit::TBorderStyle::bsNone;
    }
    // These two already follow their parent's colour since BuildCallingParty, so only their edges
    // remain to be removed.
    for (TPanel* panel : {pnlAuthorizeData, pnlLocData}) {
        panel->BevelOuter = toolkit::TBevelCut::bvNone;
        panel->BevelInner = toolkit::TBevelCut::bvNone;
        panel->BorderStyle = toolkit::TBorderStyle::bsNone;
    }
    // Both edits are laid out 338 wide. This ties the name to the telephone field's width, should
    // that differ by now.
    edDestName->SetBounds(edDestName->Left(), edDestName->Top(), edDestPhones->Width(), edDestName->Height());
}

// The pointers come from BuildLayout and must not be null, since UnderlineEdit uses each one
// unchecked. A field left out of this list gets no line from FormCreate.
std::vector<TEdit*> TfmCustomMTF5::UnderlinedEdits() const {
    return {edCategType, edDestPlace, edDestCode,  edDestPhones, edDestName, edDestAddress,
            edLocName,   edLocPhones, meOrderDate, meOrderTime,  meZakDur,   edFullSumm};
}

void TfmCustomMTF5::Underline() {
    for (TEdit* edit : UnderlinedEdits())
        UnderlineEdit(*edit);
}

// The line is made in the edit's own parent, so the edit's coordinates serve unchanged: a field at
// 16 with height 20 gets its line at 37. The bounds are copied once, so code that moves, resizes
// or hides a field later must do the same to its line, which can be found by the edit's name plus
// "Underline" or through Underlines.
void TfmCustomMTF5::UnderlineEdit(TEdit& edit) {
    auto& line = edit.Parent()->Make<toolkit::TShape>();
    line.SetName(edit.Name() + "Underline");
    line.SetBounds(edit.Left(), edit.Top() + edit.Height() + 1, edit.Width(), 1);
    line.PenColor = kUnderlineColor;
    Underlines.push_back(&line);
}

} // namespace kv::forms
