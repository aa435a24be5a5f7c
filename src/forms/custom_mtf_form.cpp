/*
 * Builds the blank's window in code and moves it from one bound blank to the next. BuildLayout
 * makes the controls and the menu, which FormCreate then adjusts to the screen. BindBlank is the
 * main path: it commits and releases the blank shown so far, clears the fields, then loads and
 * shows the new blank, or hides the form when given none. The bound blank is a plain pointer the
 * form does not own, while the view blank, which shows a text read-only, is held by the form.
 * Releasing guards the unbinding against re-entry, and an update depth brackets the reloads.
 */
#include "forms/custom_mtf_form.h"

#include "blank/rmt_blank.h"
#include "forms/event_failure_log.h"
#include "forms/font_adjustment.h"
#include "forms/history_view.h"
#include "forms/window_shape.h"
#include "plugin/descriptor.h"
#include "plugin/host_requests.h"
#include "plugin/rmt_proxies.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"
#include "toolkit/edit.h"
#include "toolkit/list_box.h"

#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace kv::forms {

using namespace kv::literals;
using toolkit::TControl;
using toolkit::TLabel;
using toolkit::TPanel;
using winsys::Color;
namespace keys = winsys::keys;

namespace {

constexpr Color kMainColor{0xFFFFE0};
constexpr Color kHistoryColor{0xFFFFF0};
constexpr Color kTabStripColor{0xFFFFD0};
constexpr Color kOtherTabColor{0xEEEEEE};

constexpr int kShadowRight = 8;
constexpr int kShadowBottom = 10;
// The main panel's single border, raised outer bevel, border width and
// lowered inner bevel.
constexpr int kMainInset = 1 + 1 + 2 + 1;
constexpr int kHeaderHeight = 51;
constexpr int kTabStripHeight = 22;
constexpr int kSourceWidth = 28;
constexpr int kTypeWidth = 118;
constexpr int kFreeSpaceWidth = 167;
constexpr int kSmallScreenWidth = 1024;

// Source icons: characters of the symbol font.
constexpr char kIconConnected = '\xF6';
constexpr char kIconSessionCall = '\xF1';
constexpr char kIconSideCall = '\xF5';
constexpr char kIconSession = '\xF7';
constexpr char kIconAnnulled = '\xFD';
constexpr char kIconArchived = '4';

constexpr std::string_view kOrderTimeFormat = "dd'.'mm'.'yyyy hh':'nn";

template <typename T>
T& Place(TControl& parent, int left, int top, int width, int height, std::string name) {
    T& control = parent.Make<T>();
    control.SetBounds(left, top, width, height);
    control.SetName(std::move(name));
    return control;
}

// A panel without a bevel that takes its parent's colour, so it groups controls without being seen
// itself.
TPanel& PlainPanel(TControl& parent, int left, int top, int width, int height, std::string name) {
    TPanel& panel = Place<TPanel>(parent, left, top, width, height, std::move(name));
    panel.BevelOuter = toolkit::TBevelCut::bvNone;
    panel.ParentColor = true;
    return panel;
}

// Swaps the right anchor for a left one down the whole tree, so a later change of a parent's width
// neither moves nor stretches a control. edHistory, for one, goes from all four sides to left, top
// and bottom.
void DropRightAnchors(TControl& control) {
    control.SetAnchors((control.Anchors() & ~toolkit::akRight) | toolkit::akLeft);
    for (int i = 0; i < control.ControlCount(); ++i)
        DropRightAnchors(control.Controls(i));
}

// Walks the whole tree, so edits and lists nested in pages and panels are reached as well. A list
// loses its selection along with its items.
void ClearInputsOf(TControl& control) {
    if (auto* edit = dynamic_cast<toolkit::TEdit*>(&control)) edit->SetText("");
    if (auto* list = dynamic_cast<toolkit::TListBox*>(&control)) {
        list->Items.clear();
        list->SetItemIndex(-1);
    }
    for (int i = 0; i < control.ControlCount(); ++i)
        ClearInputsOf(control.Controls(i));
}

// A host's time out of any calendar shows nothing.
std::string OrderTimeText(double time) {
    return tryFormatDateTime(kOrderTimeFormat, time).value_or(std::string());
}

} // namespace

// Raises the form's update depth for as long as it lives, however the
// reload it brackets ends.
class TfmCustomMTF::tUpdating {
public:
    // Brackets nest: while RefreshFromBlank runs ReloadView the depth is 2, and it is back to 0
    // only when the outer bracket ends.
    explicit tUpdating(TfmCustomMTF& form) : Form(form) { Form.SetUpdateDepth(Form.FUpdateDepth + 1); }
    ~tUpdating() { Form.SetUpdateDepth(Form.FUpdateDepth - 1); }
    // A copy would lower the depth a second time when destroyed, so copying is ruled out.
    tUpdating(const tUpdating&) = delete;
    tUpdating& operator=(const tUpdating&) = delete;

private:
    TfmCustomMTF& Form;
};

TfmCustomMTF::TfmCustomMTF(toolkit::TApplication& application) : TForm(application) {
    // The module makes its blank form first, on the desktop all its windows use.
    LogEventFailures(application.Desktop());
    // A derived form's constructor runs after this one and may replace a handler, as
    // TfmSpravkaCredit does with OnShow.
    OnShow = [this](TForm&) { FormShow(); };
    OnHide = [this](TForm&) { FormHide(); };
    OnActivate = [this](TForm&) { FormActivate(); };
    OnDeactivate = [this](TForm&) { FormDeactivate(); };
}

TfmCustomMTF::~TfmCustomMTF() {
    // The handlers go first: a hide during destruction would otherwise run FormHide, which binds,
    // clears and calls the host on a form already being taken apart.
    OnShow = OnHide = OnActivate = OnDeactivate = nullptr;
    // The bound blank lets go of the form without writing into it (and
    // keeps no pointer to it, whether or not it is still the module's form);
    // the view blank goes while the form can still be asked about it.
    if (blank::tRMTBlank* bound = std::exchange(FCurrentBlank, nullptr)) bound->SetForm(nullptr);
    FViewBlank.reset();
}

// Lets the blank go without committing the input. FCurrentBlank is already null when the forms are
// hidden, so the unbinding in FormHide finds nothing to commit.
void TfmCustomMTF::Retire() {
    if (blank::tRMTBlank* bound = std::exchange(FCurrentBlank, nullptr)) bound->SetForm(nullptr);
    // Loops over a copy of the list, since hiding a form runs handlers that could change the
    // application's own list.
    for (toolkit::TForm* form : std::vector(Application().Forms()))
        form->Hide();
}

void TfmCustomMTF::BuildLayout() {
    BorderStyle = toolkit::TFormBorderStyle::bsDialog;
    Position = toolkit::TPosition::poScreenCenter;
    KeyPreview = true;
    PopupMenu = &BlankMenu;
    SetClientSize(kClientWidth, kClientHeight);

    const int mainWidth = kClientWidth - kShadowRight;
    const int mainHeight = kClientHeight - kShadowBottom;
    // The bottom strip spans the full width and the right one stops at the main panel's height, so
    // the two meet at the corner without overlapping.
    pnlBShadow = &Place<TPanel>(*this, 0, mainHeight, kClientWidth, kShadowBottom, "pnlBShadow");
    pnlRShadow = &Place<TPanel>(*this, mainWidth, 0, kShadowRight, mainHeight, "pnlRShadow");
    for (TPanel* shadow : {pnlBShadow, pnlRShadow}) {
        shadow->BevelOuter = toolkit::TBevelCut::bvNone;
        shadow->SetColor(winsys::colors::kBlack);
    }

    MainPanel = &Place<TPanel>(*this, 0, 0, mainWidth, mainHeight, "MainPanel");
    MainPanel->SetColor(kMainColor);
    MainPanel->BevelInner = toolkit::TBevelCut::bvLowered;
    MainPanel->BorderWidth = 2;
    MainPanel->BorderStyle = toolkit::TBorderStyle::bsSingle;
    MainPanel->ParentFont = false;
    MainPanel->SetFont({.face = "MS Sans Serif",
                        .size = 13,
                        .unit = winsys::FontUnit::Pixels,
                        .charset = winsys::charsets::kRussian});

    // kMainInset is 5, so the usable width is mainWidth less 10.
    const int inner = mainWidth - 2 * kMainInset;
    pnlHeader = &PlainPanel(*MainPanel, kMainInset, kMainInset, inner, kHeaderHeight, "pnlHeader");
    lblSource = &Place<TLabel>(*pnlHeader, 0, 0, kSourceWidth, kHeaderHeight, "lblSource");
    lblSource->ParentFont = false;
    lblSource->SetFont({.face = "Wingdings",
                        .size = 35,
                        .unit = winsys::FontUnit::Pixels,
                        .charset = winsys::charsets::kSymbol});
    lblSource->Alignment = toolkit::TAlignment::taCenter;

    Panel2 = &PlainPanel(*pnlHeader, kSourceWidth, 0, kTypeWidth, kHeaderHeight, "Panel2");
    lblDate = &Place<TLabel>(*Panel2, 4, 6, kTypeWidth - 4, 18, "lblDate");
    lblPaymType = &Place<TLabel>(*Panel2, 4, 26, kTypeWidth - 4, 18, "lblPaymType");
    lblPaymType->ParentFont = false;
    // Starts from a copy of the main panel's font, so the type name differs from the other
    // captions only in being bold.
    toolkit::TFont typeFont = MainPanel->Font();
    typeFont.bold = true;
    lblPaymType->SetFont(typeFont);

    const int numberLeft = kSourceWidth + kTypeWidth;
    // The number takes what the other header parts leave: 28 + 118 on its left and 167 on its
    // right, so its width is inner less 313.
    const int numberWidth = inner - numberLeft - kFreeSpaceWidth;
    Panel6 = &PlainPanel(*pnlHeader, numberLeft, 0, numberWidth, kHeaderHeight, "Panel6");
    lblNumberSign = &Place<TLabel>(*Panel6, 4, 16, 14, 20, "lblNumberSign");
    lblNumberSign->SetCaption("№"_w);
    lblNOrder = &Place<TLabel>(*Panel6, 18, 14, numberWidth - 20, 22, "lblNOrder");
    lblNOrder->ParentFont = false;
    lblNOrder->SetFont({.face = "MS Sans Serif",
                        .size = 16,
                        .unit = winsys::FontUnit::Pixels,
                        .bold = true,
                        .charset = winsys::charsets::kRussian});
    pnlHdrFreeSpace = &PlainPanel(*pnlHeader, inner - kFreeSpaceWidth, 0, kFreeSpaceWidth, kHeaderHeight,
                                  "pnlHdrFreeSpace");
    pnlHdrFreeSpace->ParentColor = false;

    // The pages fill the height between header and tab strip: they start at 5 + 51 = 56 and end at
    // mainHeight - 27, which makes them mainHeight - 83 high.
    const int tabsTop = mainHeight - kMainInset - kTabStripHeight;
    const int pagesTop = kMainInset + kHeaderHeight;
    pcPages =
        &Place<toolkit::TPageControl>(*MainPanel, kMainInset, pagesTop, inner, tabsTop - pagesTop, "pcPages");
    // SelectPage uses the tab's index as the page's index, so the pages must be added in the same
    // order as the captions in tbsPages->Tabs.
    tsMainFields = &pcPages->AddPage("", "tsMainFields");
    tsAddFields = &pcPages->AddPage("", "tsAddFields");
    tsHistory = &pcPages->AddPage("", "tsHistory");
    const winsys::Rect page = tsHistory->BoundsRect();
    edHistory = &Place<toolkit::TRichEdit>(*tsHistory, 0, 0, page.width(), page.height(), "edHistory");
    edHistory->SetColor(kHistoryColor);
    edHistory->ReadOnly = true;
    edHistory->ScrollBars = toolkit::TScrollStyle::ssBoth;
    edHistory->SetAnchors(toolkit::akLeft | toolkit::akTop | toolkit::akRight | toolkit::akBottom);
    mmHistory = &Place<toolkit::TMemo>(*tsHistory, 0, 0, 100, 40, "mmHistory");
    mmHistory->SetVisible(false);

    tbsPages = &Place<toolkit::TTabSet>(*MainPanel, kMainInset, tabsTop, inner, kTabStripHeight, "tbsPages");
    tbsPages->Tabs = {std::string(" Осн.поля"_w), std::string(" Доп.поля"_w), std::string(" История "_w)};
    tbsPages->BackgroundColor = kTabStripColor;
    tbsPages->SelectedColor = kMainColor;
    tbsPages->UnselectedColor = kOtherTabColor;
    tbsPages->OnChange = [this](toolkit::TTabSet&) { tbsPagesClick(); };

    // Adds one menu item and returns its address for the form's member. The separators pass no
    // action and so get no click handler.
    const auto item = [this](std::string name, std::string_view caption, toolkit::TShortCut shortcut,
                             void (TfmCustomMTF::*action)()) {
        toolkit::TMenuItem& added = BlankMenu.Add(caption, shortcut);
        added.SetName(std::move(name));
        if (action) added.OnClick = [this, action](toolkit::TMenuItem&) { (this->*action)(); };
        return &added;
    };
    using toolkit::TShortCut;
    miDuplicate = item("miDuplicate", "Дубль бланка"_w, {keys::kInsert}, &TfmCustomMTF::DuplicateBlank);
    miArchivate = item("miArchivate", "В архив"_w, {keys::kEnd}, &TfmCustomMTF::ArchiveBlank);
    miAnnulate = item("miAnnulate", "Аннулировать"_w, {keys::kDel}, &TfmCustomMTF::AnnulBlank);
    miPostpone = item("miPostpone", "Отложить"_w, {keys::kHome}, &TfmCustomMTF::PostponeBlank);
    miCancel = item("miCancel", "В очередь открытых"_w, {keys::kEscape}, &TfmCustomMTF::miCancelClick);
    N1 = item("N1", "-", {}, nullptr);
    miAttachAsA = item("miAttachAsA", "Привязать как А"_w, {keys::kPageUp, winsys::shift::kCtrl},
                       &TfmCustomMTF::miAttachAsAClick);
    miAttachAsB = item("miAttachAsB", "Привязать как Б"_w, {keys::kPageDown, winsys::shift::kCtrl},
                       &TfmCustomMTF::miAttachAsBClick);
    N2 = item("N2", "-", {}, nullptr);
    miExecute = item("miExecute", "Исполнить"_w, {keys::kPageUp}, &TfmCustomMTF::ExecuteBlank);
    BlankMenu.OnPopup = [this](toolkit::TPopupMenu&) { BlankMenuPopup(); };
}

void TfmCustomMTF::FormCreate() {
    FViewBlank = CreateViewBlank();
    FCurrentBlank = nullptr;
    LastFocused = nullptr;
    ClearInputs();
    DropRightAnchors(*this);
    // The pages' own tabs are hidden because tbsPages does the choosing; the layout is redone once
    // all the flags are set.
    for (int i = 0; i < pcPages->PageCount(); ++i)
        pcPages->Pages(i).TabVisible = false;
    pcPages->LayoutPages();
    pcPages->SetActivePage(&pcPages->Pages(0));
    const winsys::ScreenInfo screen = Application().Desktop().screen();
    // Shrinks the form on narrow screens only: a width of 800 scales it by 800/1024, about 78 per
    // cent. This comes before ApplyShadowedShape, so the shape is made from panels already scaled.
    if (screen.width < kSmallScreenWidth) ScaleBy(screen.width, kSmallScreenWidth);
    ApplyShadowedShape(*this, *pnlRShadow, *pnlBShadow);
    pnlHdrFreeSpace->ParentColor = true;
    tbsPages->SetTabIndex(0);
    // Gives the window a title before any blank is bound; BindBlank sets both captions again from
    // the blank's own class.
    if (const plugin::tBlankClass* blankClass = plugin::Descriptor().BlankClass) {
        lblPaymType->SetCaption(blankClass->GetTypeName());
        SetCaption(blankClass->GetTypeName());
    }
    AdjustFonts(*this, true, screen);
}

// The window.

bool TfmCustomMTF::Visible() const { return Handle() && Handle()->visible(); }

// Gives 0 while there is no window; otherwise the native handle is narrowed to 32 bits.
std::uint32_t TfmCustomMTF::WindowHandle() const {
    return Handle() ? static_cast<std::uint32_t>(Handle()->nativeHandle()) : 0;
}

plugin::FormOrigin TfmCustomMTF::GetContentOrigin() const {
    const winsys::Rect panel = MainPanel->FormRect();
    // The point lies 3 pixels inside the main panel's top left corner, turned from the form's
    // coordinates into the screen's.
    const winsys::Point at = ClientToScreen({panel.left + 3, panel.top + 3});
    return {at.x, at.y};
}

void TfmCustomMTF::FormShow() {
    plugin::rqFormShown();
    tbsPages->SetTabIndex(0);
    // With no control to start from, the search yields the first one that can take the focus.
    FocusControl(FindNextControl(nullptr, true));
}

void TfmCustomMTF::FormActivate() {
    // While the host is busy the form only yields the thread: it is not raised and OnActivated
    // does not run for this activation.
    if (plugin::rqHostBusy() != 0) {
        std::this_thread::yield();
        return;
    }
    if (Handle()) Handle()->bringToTop();
    OnActivated();
}

// Only another of the module's own non-modal windows taking the activation
// unbinds: the module's questions and pick lists run modally over the form
// (which they disable) and the blank menu is no form.
void TfmCustomMTF::FormDeactivate() {
    if (!FCurrentBlank || !Handle() || !Handle()->enabled()) return;
    const winsys::Window* taking = Application().Desktop().activeWindow();
    // If no window of the desktop is active, or the active one is not in the application's list of
    // forms, the loop finds no match and the blank stays bound.
    for (const TForm* other : Application().Forms())
        if (other != this && taking && other->Handle() == taking && !other->Modal()) {
            BindBlank(nullptr);
            return;
        }
}

void TfmCustomMTF::FormHide() {
    // Unbinding comes first, so input not yet committed reaches the blank before the host hears
    // that the form is hidden.
    BindBlank(nullptr);
    plugin::rqFormHidden();
}

void TfmCustomMTF::tbsPagesClick() { SelectPage(tbsPages->TabIndex()); }

void TfmCustomMTF::SelectPage(int index) {
    // An index outside the pages, such as -1 for no tab, leaves the current page as it is.
    if (index >= 0 && index < pcPages->PageCount()) pcPages->SetActivePage(&pcPages->Pages(index));
}

// Binding.

void TfmCustomMTF::BindBlank(blank::tRMTBlank* blank) {
    // Letting the blank go hides a shown form, whose hiding unbinds again:
    // that inner unbinding leaves the blank to this one, so its input is
    // committed once.
    if (FCurrentBlank && FCurrentBlank->GetForm() == this && !Releasing) {
        // Kept in a local because the inner unbinding sets FCurrentBlank to null while this one is
        // still at work.
        blank::tRMTBlank* leaving = FCurrentBlank;
        const auto keepAlive = leaving->weak_from_this().lock();
        Releasing = true;
        try {
            CommitInput();
            // Asked again because CommitInput may already have detached the blank or given it
            // another form, which must not be cleared here.
            if (leaving->GetForm() == this) leaving->SetForm(nullptr);
        } catch (...) {
            // Were the flag left set, later bindings would skip the commit. The rethrow also
            // leaves before the new blank is taken.
            Releasing = false;
            throw;
        }
        Releasing = false;
    }
    // Set only after the old blank is released, since an inner BindBlank(nullptr) would wipe the
    // new pointer. The fields are cleared next, so nothing typed for the old blank stays behind
    // for the new one.
    FCurrentBlank = blank;
    ClearFields();
    if (!blank) {
        // Hiding a shown form comes back here through FormHide, but FCurrentBlank is null by then,
        // so nothing is committed twice.
        Hide();
        return;
    }
    // An optional, so that the bracket can be closed by hand before the form is shown; if loading
    // throws, its destructor still lowers the depth.
    std::optional<tUpdating> updating(std::in_place, *this);
    SetEnabled(true);
    tbsPages->SetEnabled(true);
    pcPages->SetEnabled(true);
    // The view blank gets the history page alone and no popup menu, as the menu's actions are
    // meant for a real order.
    if (blank == FViewBlank.get()) {
        LockToHistory();
        PopupMenu = nullptr;
    } else {
        pnlHeader->SetEnabled(true);
        PopupMenu = &BlankMenu;
    }
    if (tbsPages->Visible()) tbsPages->SetTabIndex(0);
    blank->SetForm(this);
    lblNOrder->SetCaption(std::to_string(blank->GetOrderNo()));
    lblDate->SetCaption(OrderTimeText(blank->GetOrderTime()));
    const char* typeName = blank->BlankClass().GetTypeName();
    lblPaymType->SetCaption(typeName);
    SetCaption(typeName);
    ReloadView();
    UpdateMenu();
    updating.reset();
    // This showing is counted before Show runs the OnShow handler, which in TfmSpravkaCredit reads
    // the count to tell a first showing from a later one.
    CountDisplay();
    Show();
}

// The tab strip and the page control stay enabled so that the history can still be reached and
// scrolled; only the header and the two input pages are locked. The page shown is not changed
// here.
void TfmCustomMTF::LockToHistory() {
    tbsPages->SetEnabled(true);
    pcPages->SetEnabled(true);
    pnlHeader->SetEnabled(false);
    tsMainFields->SetEnabled(false);
    tsAddFields->SetEnabled(false);
    tsHistory->SetEnabled(true);
}

void TfmCustomMTF::ShowBlankText(const char* data, std::int32_t length) {
    // The text ends at its first zero byte, and never beyond the area the
    // host said it gave.
    if (!data || length <= 0) {
        ClearFields();
        Show();
        return;
    }
    const auto n = static_cast<std::size_t>(length);
    // With a length of 10 and a zero at offset 4 the text is 4 characters long; with no zero among
    // the 10 it is all of them.
    const void* zero = std::memchr(data, 0, n);
    const std::string_view text(data,
                                zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - data) : n);
    // Releases whatever is bound, committing its input, before the view blank's content is
    // replaced, since the view blank may itself be the one on show. This hides the form until the
    // second BindBlank shows it again.
    BindBlank(nullptr);
    if (!FViewBlank) return; // no blank class to read the text with
    FViewBlank->LoadFromText(text);
    FViewBlank->SetReadOnly(true);
    BindBlank(FViewBlank.get());
    SetEnabled(true);
    LockToHistory();
}

std::shared_ptr<blank::tRMTBlank> TfmCustomMTF::CreateViewBlank() {
    const plugin::tBlankClass* blankClass = plugin::Descriptor().BlankClass;
    if (!blankClass) return nullptr;
    // The cast gives null if the class makes a blank that is no tRMTBlank. FViewBlank then stays
    // empty, just as without a blank class, and ShowBlankText stops before reading the text.
    return std::dynamic_pointer_cast<blank::tRMTBlank>(blankClass->Create(0, 0, -1, -1));
}

blank::SessionRef TfmCustomMTF::GetBlankSession() const {
    return FCurrentBlank ? FCurrentBlank->GetSession() : nullptr;
}

void TfmCustomMTF::CountDisplay() {
    if (FCurrentBlank) FCurrentBlank->CountDisplay();
}

// Loading the controls.

bool TfmCustomMTF::IsEditModified(const TControl& control) const {
    const auto* edit = dynamic_cast<const toolkit::TEdit*>(&control);
    // Only an edit can count as modified, and only while a blank is bound to take its text.
    return edit && edit->Modified && FCurrentBlank;
}

void TfmCustomMTF::ClearInputs() { ClearInputsOf(*this); }

void TfmCustomMTF::ShowHistory(const blank::tBlankHistory& history) {
    forms::ShowHistory(*edHistory, history);
}

// Only the history is loaded at this level; a derived form calls its parent's version and then
// fills its own fields.
void TfmCustomMTF::LoadFromBlank() {
    if (FCurrentBlank) ShowHistory(FCurrentBlank->GetHistory());
}

// No field is known at this level, so the answer is false whatever the kind.
bool TfmCustomMTF::FocusField(std::int32_t /*kind*/) { return false; }

void TfmCustomMTF::ReloadView() {
    const tUpdating updating(*this);
    ShowSourceIcon();
    LoadFromBlank();
    // The field states are set after the load, so they are worked out from the blank once its
    // values are on show.
    UpdateEnabling();
}

void TfmCustomMTF::RefreshFromBlank() {
    // Held across UpdateMenu as well, so the form counts as updating until the menu is done, not
    // just during ReloadView's own bracket.
    const tUpdating updating(*this);
    ReloadView();
    UpdateMenu();
}

void TfmCustomMTF::ShowSourceIcon() {
    blank::tRMTBlank* blank = FCurrentBlank;
    if (!blank) return;
    // Keeps the blank alive through the getters below, which may call out to the host.
    const auto keepAlive = blank->weak_from_this().lock();
    const auto show = [this](char symbol, Color color) {
        lblSource->SetFontColor(color);
        lblSource->SetCaption(std::string(1, symbol));
    };
    // A session outranks the status: an archived blank that still has one shows a session icon.
    // Within a session the closest link wins, from the connection through the session's call and a
    // side's call down to the bare session.
    if (blank->GetSession()) {
        if (blank->GetConnection())
            show(kIconConnected, winsys::colors::kBlack);
        else if (blank->GetSessionCall())
            show(kIconSessionCall, winsys::colors::kBlack);
        else if (blank->GetCall(blank::kSideA) || blank->GetCall(blank::kSideB))
            show(kIconSideCall, winsys::colors::kBlack);
        else
            show(kIconSession, winsys::colors::kBlack);
        return;
    }
    const std::int32_t status = blank->GetStatus();
    if (status == blank::stAnnulled)
        show(kIconAnnulled, winsys::colors::kRed);
    else if (status == blank::stArchived)
        show(kIconArchived, winsys::colors::kBlue);
    else
        lblSource->SetCaption("");
}

void TfmCustomMTF::UpdateEnabling() {
    blank::tRMTBlank* blank = FCurrentBlank;
    if (!blank) return;
    const std::int32_t status = blank->GetStatus();
    // The view blank is locked whatever its status; any other blank is locked once archived or
    // annulled, and its menu items are then hidden as well as disabled.
    if (blank == FViewBlank.get() || status == blank::stArchived || status == blank::stAnnulled) {
        LockToHistory();
        SetMenuItems(false);
        return;
    }
    pcPages->SetEnabled(true);
    pnlHeader->SetEnabled(true);
    tsMainFields->SetEnabled(true);
    tsAddFields->SetEnabled(true);
    SetMenuItems(true);
}

// Turns on every item, separators included, so narrower rules must come after it: TfmSpravkaCredit
// calls its parent's UpdateEnabling first and only then hides miAttachAsB.
void TfmCustomMTF::SetMenuItems(bool on) {
    for (int i = 0; i < BlankMenu.Count(); ++i) {
        BlankMenu.Items(i).SetVisible(on);
        BlankMenu.Items(i).SetEnabled(on);
    }
}

} // namespace kv::forms
