// The credit enquiry form: the paying subscriber's telephone in the
// authorisation row, the account opened when the operator leaves it, the
// Info button, and what the form moves between that field and the blank.
#include "forms/credit_enquiry_form.h"

#include "blank/blank_tar_session.h"
#include "forms/font_adjustment.h"
#include "plugin/host_requests.h"
#include "rtl/cp1251.h"
#include "rtl/text.h"
#include "toolkit/shape.h"

#include <string>

namespace kv::forms {

using namespace kv::literals;
using credit::tCreditSpravkaMTF;
using toolkit::TControl;

namespace {

constexpr winsys::Color kAlertColor = winsys::colors::kRed;
constexpr winsys::Color kTrustedColor{0x008000};

// The authorisation row: caption, field, and the button at the right.
constexpr int kLabelLeft = 6;
constexpr int kFieldLeft = 100;
constexpr int kFieldTop = 2;
constexpr int kFieldHeight = 20;
constexpr int kButtonWidth = 64;
constexpr int kButtonHeight = 22;
constexpr int kRightMargin = 9;
constexpr int kGap = 6;

} // namespace

TfmSpravkaCredit::TfmSpravkaCredit(toolkit::TApplication& application, const THtmlLibrary* library)
    : TfmSpravkaMTF(application, library) {
    OnShow = [this](toolkit::TForm&) { FormShow(); };
}

tCreditSpravkaMTF* TfmSpravkaCredit::CreditEnquiry() const {
    return dynamic_cast<tCreditSpravkaMTF*>(FCurrentBlank);
}

void TfmSpravkaCredit::BuildLayout() {
    TfmSpravkaMTF::BuildLayout();
    TControl& row = *pnlAuthorizeData;
    const int buttonLeft = row.Width() - kRightMargin - kButtonWidth;

    edCliPhone = &row.Make<toolkit::TEdit>();
    edCliPhone->SetName("edCliPhone");
    edCliPhone->SetBounds(kFieldLeft, kFieldTop, buttonLeft - kGap - kFieldLeft, kFieldHeight);
    edCliPhone->BorderStyle = toolkit::TBorderStyle::bsNone;
    edCliPhone->SetColor(winsys::colors::kWhite);
    edCliPhone->ParentFont = false;
    edCliPhone->SetFont({.face = "MS Sans Serif",
                         .size = 16,
                         .unit = winsys::FontUnit::Pixels,
                         .bold = true,
                         .charset = winsys::charsets::kRussian});
    edCliPhone->CharCase = toolkit::TEditCharCase::ecUpperCase;
    edCliPhone->SetTabOrder(0);
    edCliPhone->OnChange = [this](toolkit::TEdit&) { edCliPhoneChange(); };

    lblCliPhone = &row.Make<toolkit::TLabel>();
    lblCliPhone->SetName("lblCliPhone");
    lblCliPhone->SetBounds(kLabelLeft, kFieldTop + 3, kFieldLeft - kLabelLeft - 4, 16);
    lblCliPhone->SetCaption("&3.Телефон"_w);
    lblCliPhone->FocusControl = edCliPhone;

    btnInfo = &row.Make<toolkit::TButton>();
    btnInfo->SetName("btnInfo");
    btnInfo->SetBounds(buttonLeft, 1, kButtonWidth, kButtonHeight);
    btnInfo->SetCaption("&Инфо"_w);
    btnInfo->SetTabStop(false);
    btnInfo->OnClick = [this](toolkit::TButton&) { btnInfoClick(); };

    lblMaxDuration->SetBounds(lblMaxDuration->Left(), lblMaxDuration->Top(), lblMaxDuration->Width(), 1);
    miAttachAsB->SetVisible(false);
}

void TfmSpravkaCredit::FormCreate() {
    TfmSpravkaMTF::FormCreate();
    UnderlineEdit(*edCliPhone);
    RegisterExitHandler(*edCliPhone, [this](TControl& control, std::int32_t reason, TControl*& next) {
        edCliPhoneExit(control, reason, next);
    });
    // Once more, shrinking: a font the first pass changed is no longer
    // "MS Sans Serif" and stays as it is.
    AdjustFonts(*this, true, Application().Desktop().screen());
}

void TfmSpravkaCredit::FormShow() {
    TfmCustomMTF5::FormShow();
    blank::tRMTBlank* blank = FCurrentBlank;
    if (!blank) return;
    // Only a blank shown for the first time starts at the paying number.
    if (tsMainFields->Enabled() && blank->GetDisplayCount() < 2 && edCliPhone->Enabled() &&
        edCliPhone->CanFocus())
        FocusControl(edCliPhone);
}

void TfmSpravkaCredit::edCliPhoneChange() { edCliPhone->SetFontColor(winsys::colors::kBlack); }

void TfmSpravkaCredit::edCliPhoneExit(TControl&, std::int32_t, TControl*&) {
    if (!edCliPhone->Modified) return;
    edCliPhone->Modified = false;
    tCreditSpravkaMTF* blank = CreditEnquiry();
    if (!blank) return;
    const auto keepAlive = blank->weak_from_this().lock();
    const std::string phone(trimBlanks(edCliPhone->Text()));
    // A new client loses the services and notes chosen for the previous one.
    if (phone != blank->GetCliPhone()) {
        (void)blank->SetServices("");
        (void)blank->SetSLNotes("");
    }
    if (plugin::rqHostParam(kCliPhoneAsLocPhonesParam, 0) == 1) {
        blank->SetLocName("");
        edLocPhones->SetText(phone);
        blank->SetLocPhones(phone);
        edLocPhones->Modified = false;
    }
    blank->SetCliPhone(phone);
}

void TfmSpravkaCredit::btnInfoClick() {
    tCreditSpravkaMTF* blank = CreditEnquiry();
    if (!blank) return;
    const auto keepAlive = blank->weak_from_this().lock();
    blank->CommitFormInput();
    // An open account is shown already; a refresh that opens one redraws
    // the panel itself.
    if (blank->GetAccountState() != blank::asNone || blank->RefreshAccount(false)) return;
    const std::string error = blank->GetLastError();
    blank->SetInfoText(error);
    blank->ShowMessage(error);
}

void TfmSpravkaCredit::LoadFromBlank() {
    TfmSpravkaMTF::LoadFromBlank();
    tCreditSpravkaMTF* blank = CreditEnquiry();
    if (!blank) return;
    const auto keepAlive = blank->weak_from_this().lock();
    btnInfo->SetVisible(blank->GetHostHandle() != 0);
    edCliPhone->SetText(blank->GetCliPhone());
    // Loaded, not typed: as every field after a reload.
    edCliPhone->Modified = false;
    edCliPhone->SetFontColor(blank->GetCliPhoneAlert() ? kAlertColor : kTrustedColor);
}

void TfmSpravkaCredit::ClearFields() {
    edCliPhone->SetText("");
    TfmSpravkaMTF::ClearFields();
}

void TfmSpravkaCredit::CommitInput() {
    TfmSpravkaMTF::CommitInput();
    if (tCreditSpravkaMTF* blank = CreditEnquiry()) blank->StoreFormCliPhone(edCliPhone->Text());
}

void TfmSpravkaCredit::UpdateEnabling() {
    TfmSpravkaMTF::UpdateEnabling();
    // Only the paying side A ever takes a call on a credit enquiry.
    miAttachAsB->SetVisible(false);
    miAttachAsB->SetEnabled(false);
    tCreditSpravkaMTF* blank = CreditEnquiry();
    if (!blank) return;
    const auto keepAlive = blank->weak_from_this().lock();
    // The number names the account: it is fixed once anything has run or
    // been charged on it.
    edCliPhone->SetEnabled(blank->GetTalkDuration() == 0 && !blank->GetConnection() &&
                           blank->GetAccountState() != blank::asActive && blank->GetAccountFixed() == 0 &&
                           blank->GetSummB() == Money() && blank->GetSummA() == Money());
}

} // namespace kv::forms
