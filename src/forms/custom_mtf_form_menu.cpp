// The blank menu's actions: each asks the blank's permission, then the
// operator, then acts; attaching the session's current call to a side; and
// handing the blank back to the host's queue of open blanks.
#include "blank/rmt_blank.h"
#include "forms/custom_mtf_form.h"
#include "forms/message_dialog.h"
#include "plugin/host_requests.h"
#include "plugin/rmt_proxies.h"
#include "rtl/cp1251.h"

namespace kv::forms {

using namespace kv::literals;
using blank::tRMTBlank;

struct TfmCustomMTF::tMenuAction {
    bool (tRMTBlank::*Permission)();
    std::string_view Question; // empty: the operator is not asked
    void (*Perform)(tRMTBlank& blank);
};

namespace {

const std::string_view kArchiveQuestion = "Архивировать бланк?"_w;
const std::string_view kAnnulQuestion = "Аннулировать заказ?"_w;
const std::string_view kPostponeQuestion = "Отложить заказ?"_w;
const std::string_view kDuplicateQuestion = "Создать дубль бланка?"_w;
const std::string_view kNoCallToAttach = "Не указан вызов для привязки!"_w;

} // namespace

void TfmCustomMTF::RunMenuAction(const tMenuAction& action) {
    tRMTBlank* blank = FCurrentBlank;
    if (!blank || blank->IsReadOnly()) return;
    const auto keepAlive = blank->weak_from_this().lock();
    CommitInput();
    if (!(blank->*action.Permission)()) {
        blank->ShowLastError();
        return;
    }
    if (!action.Question.empty() && !Confirm(action.Question)) return;
    // The host may have taken the blank away while the question was open:
    // the answer was about the blank shown, and only that one acts on it.
    if (!StillShows(blank)) return;
    action.Perform(*blank);
}

bool TfmCustomMTF::Confirm(std::string_view question) {
    return ShowMessageDialog(Application(), question, TMsgDlgType::mtWarning,
                             buttons::mbOK | buttons::mbCancel, toolkit::mrCancel,
                             kQuestionSeconds) == toolkit::mrOk;
}

void TfmCustomMTF::ArchiveBlank() {
    RunMenuAction({&tRMTBlank::CanArchive, kArchiveQuestion, [](tRMTBlank& b) { (void)b.Archive(0); }});
}

void TfmCustomMTF::AnnulBlank() {
    RunMenuAction({&tRMTBlank::CanAnnul, kAnnulQuestion, [](tRMTBlank& b) { (void)b.Annul(0); }});
}

void TfmCustomMTF::PostponeBlank() {
    RunMenuAction({&tRMTBlank::CanPostpone, kPostponeQuestion, [](tRMTBlank& b) { (void)b.Postpone(); }});
}

void TfmCustomMTF::ExecuteBlank() {
    RunMenuAction({&tRMTBlank::CanExecute, {}, [](tRMTBlank& b) { (void)b.Execute(); }});
}

void TfmCustomMTF::DuplicateBlank() {
    RunMenuAction({&tRMTBlank::CanDuplicate, kDuplicateQuestion, [](tRMTBlank& b) { (void)b.Duplicate(0); }});
}

void TfmCustomMTF::AttachCurrentCall(char side) {
    tRMTBlank* blank = FCurrentBlank;
    if (!blank) return;
    const auto keepAlive = blank->weak_from_this().lock();
    const blank::SessionRef current = plugin::rqCurrentSession();
    const blank::CallRef call = current ? current->QueryActiveCall() : nullptr;
    if (!call) {
        blank->ShowMessage(kNoCallToAttach);
        return;
    }
    if (!blank->CanAttachAs(side)) {
        blank->ShowLastError();
        return;
    }
    if (const blank::SessionRef own = blank->GetSession()) own->AttachSessionCall(call.get(), side);
}

void TfmCustomMTF::miCancelClick() {
    const blank::SessionRef session = GetBlankSession();
    BindBlank(nullptr);
    if (session) session->CancelSession();
}

} // namespace kv::forms
