// The enquiry form's window: the call-order layout folded down to what an
// enquiry sells, the money line without talk or cost, and the description
// documents the host shows for the services the operator adds.
#include "forms/enquiry_form.h"

#include "callorder/call_order_blank.h"
#include "forms/money_text.h"
#include "plugin/host_requests.h"
#include "rtl/cp1251.h"
#include "rtl/string_list.h"
#include "rtl/text.h"

#include <algorithm>

namespace kv::forms {

using namespace kv::literals;
using callorder::tCustomMTF5;
using toolkit::TControl;

namespace {

// The host shows a service's description under the first title it knows.
const std::string_view kReferenceTitles[] = {"Справка РМТ"_w, "Reference"};
constexpr std::string_view kReferenceExtension = ".dsc";

// Rows of the main page, top to bottom.
constexpr int kHeadingHeight = 16;
constexpr int kAuthorizeHeight = 24;
constexpr int kSeparatorHeight = 10;
constexpr int kPaymentHeight = 38;
constexpr int kBoxGap = 4;
constexpr int kListInset = 6;
constexpr int kListTop = 16;

// Folded away: one pixel high and out of the keyboard's reach.
void Fold(TControl& control) {
    control.SetBounds(control.Left(), control.Top(), control.Width(), 1);
    control.SetEnabled(false);
}

void MoveTo(TControl& control, int top) {
    control.SetBounds(control.Left(), top, control.Width(), control.Height());
}

void Flatten(TControl& control) { control.SetBounds(control.Left(), control.Top(), control.Width(), 1); }

// A group box and its list box, the list filling the box.
void PlaceList(TControl& box, TControl& list, int left, int top, int width, int height) {
    box.SetBounds(left, top, width, height);
    list.SetBounds(kListInset, kListTop, width - 2 * kListInset, height - kListTop - kListInset);
}

std::vector<std::string> CommaItems(std::string_view text) {
    StringList list;
    list.setCommaText(text);
    std::vector<std::string> items;
    for (std::size_t i = 0; i < list.count(); ++i)
        items.push_back(list[i]);
    return items;
}

} // namespace

std::vector<std::string> AddedItems(std::string_view before, std::string_view after) {
    std::vector<std::string> unmatched = CommaItems(before);
    std::vector<std::string> added;
    for (std::string& item : CommaItems(after)) {
        const auto held = std::find(unmatched.begin(), unmatched.end(), item);
        if (held != unmatched.end())
            unmatched.erase(held);
        else
            added.push_back(std::move(item));
    }
    return added;
}

TfmSpravkaMTF::TfmSpravkaMTF(toolkit::TApplication& application, const THtmlLibrary* library)
    : TfmCustomMTF5(application, library) {}

void TfmSpravkaMTF::BuildLayout() {
    TfmCustomMTF5::BuildLayout();
    FitAdditionalPage();
    SetClientSize(kClientWidth, kClientHeight);
    pnlHdrFreeSpace->SetVisible(false);
    // The header's number takes the room the hidden category leaves.
    Panel6->SetBounds(Panel6->Left(), Panel6->Top(), pnlHeader->Width() - Panel6->Left(), Panel6->Height());
    LayOutMainPage();
}

// The notes page keeps its fields, fitted to the smaller window.
void TfmSpravkaMTF::FitAdditionalPage() {
    using namespace toolkit;
    pnlAddFields->SetAnchors(akLeft | akTop | akRight);
    for (TControl* grows :
         {static_cast<TControl*>(pnlText), static_cast<TControl*>(gbNotes), static_cast<TControl*>(mmNotes)})
        grows->SetAnchors(akLeft | akTop | akRight | akBottom);
}

void TfmSpravkaMTF::LayOutMainPage() {
    const int width = tsMainFields->Width();
    const int height = tsMainFields->Height();
    Panel1->SetBounds(0, 0, width, height);
    for (TControl* section : {static_cast<TControl*>(pnlCalledParty), static_cast<TControl*>(pnlCallingParty),
                              static_cast<TControl*>(pnlServices), static_cast<TControl*>(pnlPayment)})
        section->SetBounds(0, section->Top(), width, section->Height());
    Fold(*pnlCalledParty);
    const int servicesTop = LayOutCallingParty(pnlCalledParty->Height());
    const int paymentTop = LayOutPayment();
    LayOutServices(servicesTop, paymentTop - servicesTop);
}

// The heading, the authorisation row, and the panel under them; the
// calling subscriber's own fields folded between.
int TfmSpravkaMTF::LayOutCallingParty(int top) {
    const int width = pnlCallingParty->Width();
    pnlAuthorizeData->SetBounds(0, kHeadingHeight, width, kAuthorizeHeight);
    pnlLocData->SetBounds(0, kHeadingHeight + kAuthorizeHeight, width, pnlLocData->Height());
    Fold(*pnlLocData);
    const int infoTop = pnlLocData->Top() + pnlLocData->Height();
    const int infoHeight = InfoPanelHeight();
    pnlAddInfo->SetBounds(0, infoTop, width, infoHeight);
    imgAdditionalInfo->SetBounds(imgAdditionalInfo->Left(), imgAdditionalInfo->Top(),
                                 width - 2 * imgAdditionalInfo->Left(), infoHeight - 3);
    pnlCallingParty->SetBounds(0, top, width, infoTop + infoHeight);
    return top + pnlCallingParty->Height();
}

// Services on the left, service notes on the right, between a separator
// and the folded cost line.
void TfmSpravkaMTF::LayOutServices(int top, int height) {
    pnlServices->SetBounds(0, top, pnlServices->Width(), height);
    Panel5->SetBounds(0, kSeparatorHeight, pnlServices->Width(), Panel5->Height());
    Fold(*Panel5);
    const int boxTop = kSeparatorHeight + Panel5->Height() + 1;
    const int boxHeight = height - boxTop - 3;
    PlaceList(*gbServices, *lbxServices, kBoxGap, boxTop, kServicesWidth, boxHeight);
    PlaceList(*gbSLNotes, *lbxSLNotes, 2 * kBoxGap + kServicesWidth, boxTop, kSLNotesWidth, boxHeight);
    // The sides swapped, the keyboard follows the screen: the left list first.
    const int firstList = std::min(gbServices->TabOrder(), gbSLNotes->TabOrder());
    gbServices->SetTabOrder(firstList);
    gbSLNotes->SetTabOrder(firstList + 1);
    MoveTo(*Panel11, boxTop + boxHeight + 1);
    Flatten(*Panel11);
    Flatten(*lblOrderPayment);
}

// The money line at the bottom of the page, without the talk.
int TfmSpravkaMTF::LayOutPayment() {
    const int top = Panel1->Height() - kPaymentHeight;
    pnlPayment->SetBounds(0, top, pnlPayment->Width(), kPaymentHeight);
    lblTalkInfo->SetVisible(false);
    lblTalkDate->SetVisible(false);
    const int sumLeft = pnlPayment->Width() - edFullSumm->Width() - 9;
    const int labelOffset = edFullSumm->Left() - lblFullSumm->Left();
    edFullSumm->SetBounds(sumLeft, edFullSumm->Top(), edFullSumm->Width(), edFullSumm->Height());
    lblFullSumm->SetBounds(sumLeft - labelOffset, lblFullSumm->Top(), lblFullSumm->Width(),
                           lblFullSumm->Height());
    return top;
}

void TfmSpravkaMTF::SetServicesText(std::string_view text) {
    tCustomMTF5* blank = CallOrder();
    if (!blank) return;
    const auto keepAlive = blank->weak_from_this().lock();
    const std::string before = blank->GetServices();
    TfmCustomMTF5::SetServicesText(text);
    const std::uint32_t hostHandle = blank->GetHostHandle();
    // A document the host cannot show is passed over: the service stays.
    for (const std::string& item : AddedItems(before, blank->GetServices())) {
        const std::string document = item + std::string(kReferenceExtension);
        for (std::string_view title : kReferenceTitles)
            if (plugin::rqShowReference(hostHandle, title, document, {})) break;
    }
}

void TfmSpravkaMTF::ShowCost() {
    tCustomMTF5* blank = CallOrder();
    if (!blank) return;
    const auto keepAlive = blank->weak_from_this().lock();
    lblTalkInfo->SetCaption("");
    lblTalkDate->SetCaption("");
    std::string sum = MoneyText(blank->GetFullSumm());
    edFullSumm->SetReadOnly(true);
    // An enquiry dials nothing: a blank of the host is enough to price it.
    if (const Money total = blank->GetTotalCost(); total > Money()) {
        sum = MoneyText(total);
        edFullSumm->SetFontColor(kBookedColor);
    } else if (blank->GetHostHandle() != 0) {
        sum = MoneyText(std::max(blank->GetDisplayCost(blank->GetTalkDuration()), Money()));
        edFullSumm->SetFontColor(kExpectedColor);
    }
    edFullSumm->SetText(trimBlanks(sum));
    lblOrderPayment->SetCaption("");
    lblMaxDuration->SetCaption("");
    lblMaxDuration->SetColor(lblOrderPayment->EffectiveColor());
    lblMaxDuration->SetFontColor(lblOrderPayment->Font().color);
}

} // namespace kv::forms
