// What the call-order form does besides moving values: focusing a field of a
// kind, showing, turning to the main page, printing, changing the services
// and notes through the blank, and duplicating the order.
#include "callorder/call_order_blank.h"
#include "forms/call_order_form.h"
#include "forms/duplicate_action_dialog.h"
#include "forms/message_dialog.h"
#include "rtl/cp1251.h"

namespace kv::forms {

using namespace kv::literals;
using callorder::tCustomMTF5;

namespace {

const std::string_view kDuplicateArchiveWarning =
    "После дублирования текущий\r\n бланк будет архивирован! \r\n        Продолжить?"_w;

// What a duplication makes of the current order.
constexpr std::int32_t kArchiveOnDuplicate = 1;
constexpr std::int32_t kNoDuplicate = -1;

} // namespace

bool TfmCustomMTF5::FocusField(std::int32_t kind) {
    toolkit::TControl* target = nullptr;
    if (kind == 1) target = edLocPhones;
    if (kind == 2) target = edDestPhones;
    if (kind == 3) target = meZakDur->CanFocus() ? meZakDur : FindNextControl(meZakDur, true);
    if (!target || !target->CanFocus()) return false;
    return FocusControl(target);
}

void TfmCustomMTF5::FormShow() {
    TfmCustomMTF::FormShow();
    if (ActiveControl() == edDestPhones) OnDestPhonesShownFocused();
}

void TfmCustomMTF5::tbsPagesChange(int newTab) {
    if (newTab == 0) UpdateEnabling();
}

void TfmCustomMTF5::miPrintClick() {
    blank::tRMTBlank* blank = FCurrentBlank;
    if (!blank) return;
    const auto keepAlive = blank->weak_from_this().lock();
    if (blank->GetHostHandle() != 0) CommitInput();
    blank->Print();
}

void TfmCustomMTF5::SetServicesText(std::string_view text) {
    tCustomMTF5* blank = CallOrder();
    if (!blank) return;
    const auto keepAlive = blank->weak_from_this().lock();
    (void)blank->SetServices(text);
    blank->RefreshForm();
}

void TfmCustomMTF5::SetServiceNotesText(std::string_view text) {
    tCustomMTF5* blank = CallOrder();
    if (!blank) return;
    const auto keepAlive = blank->weak_from_this().lock();
    (void)blank->SetSLNotes(text);
    blank->RefreshForm();
}

void TfmCustomMTF5::DuplicateBlank() {
    tCustomMTF5* blank = CallOrder();
    if (!blank || blank->IsReadOnly()) return;
    const auto keepAlive = blank->weak_from_this().lock();
    CommitInput();
    blank->SetLastError("");
    if (!blank->CanDuplicate()) {
        blank->ShowLastError();
        return;
    }
    // Money already booked: the order can only be archived behind its copy.
    const std::int32_t choice = blank->GetTotalCost() > Money()
                                    ? (ConfirmDuplicateArchive() ? kArchiveOnDuplicate : kNoDuplicate)
                                    : AskDuplicateChoice();
    // The answer was about the order shown; the host may have taken it away
    // while the question was open.
    if (choice < 0 || !StillShows(blank)) return;
    (void)blank->Duplicate(choice);
}

bool TfmCustomMTF5::ConfirmDuplicateArchive() {
    return ShowMessageDialog(Application(), kDuplicateArchiveWarning, TMsgDlgType::mtWarning,
                             buttons::mbYes | buttons::mbNo, toolkit::mrNo,
                             kDuplicateWarningSeconds) == toolkit::mrYes;
}

std::int32_t TfmCustomMTF5::AskDuplicateChoice() { return AskDuplicateAction(Application()); }

} // namespace kv::forms
