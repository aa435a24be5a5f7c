// Which fields of the call-order form the operator may change: decided by
// the talk, the calls and connection, the money booked and the account.
#include "callorder/call_order_blank.h"
#include "forms/call_order_form.h"
#include "forms/call_order_form_text_fields.h"
#include "plugin/rmt_proxies.h"

namespace kv::forms {

using callorder::tCustomMTF5;

namespace {

constexpr winsys::Color kReadOnlyText{0x808080};

// What the field states depend on, asked once per update.
struct tOrderState {
    bool NoTalk = false;
    bool NoConn = false;
    bool CallAFree = false; // no call on side A, or an incoming one
    bool CallBExists = false;
    bool CallBOffLine = false;
    bool FreeB = false;
    bool NoCost = false;
    bool Account = false;
    bool NoSummA = false;
    bool NoSummB = false;
    bool ConnOpen = false;
    bool ConnNotOne = false;
    bool DialsB = false;
};

// Side B is free when it has no call, its call dials a special number of
// the place (a call without a dial address counts as an ordinary one), or
// its call is incoming.
bool SideBFree(const blank::CallRef& call) {
    if (!call) return true;
    const std::optional<plugin::tDialAddress> address = call->GetDialAddress();
    if (address && address->Special()) return true;
    return call->IsIncoming();
}

tOrderState StateOf(tCustomMTF5& blank) {
    tOrderState state;
    state.NoTalk = blank.GetTalkDuration() == 0;
    const blank::ConnRef connection = blank.GetConnection();
    state.NoConn = !connection;
    const blank::CallRef callA = blank.GetCall(blank::kSideA);
    const blank::CallRef callB = blank.GetCall(blank::kSideB);
    state.CallAFree = !callA || callA->IsIncoming();
    state.CallBExists = callB != nullptr;
    state.FreeB = SideBFree(callB);
    state.CallBOffLine = callB && callB->GetLineState() == plugin::kOffLine;
    state.NoCost = blank.GetTotalCost() <= Money();
    state.Account = blank.GetAccountState() != 0;
    state.NoSummA = blank.GetSummA() == Money();
    state.NoSummB = blank.GetSummB() == Money();
    const plugin::tConnectionState connState = connection ? connection->GetState() : plugin::csReleased;
    state.ConnOpen = state.NoConn || connState == plugin::csReleased;
    state.ConnNotOne = state.NoConn || connState != plugin::csConnected;
    state.DialsB = !blank.GetDialNumberB().empty();
    return state;
}

bool IsFree(tFieldFreedom freedom, const tOrderState& s) {
    switch (freedom) {
    case tFieldFreedom::Always:
        return true;
    case tFieldFreedom::DestinationFree:
        return s.NoTalk && (s.FreeB || (s.CallBExists && s.CallBOffLine)) && s.NoSummB;
    case tFieldFreedom::DestPhonesFree:
        return s.NoTalk && s.FreeB && s.NoSummB;
    case tFieldFreedom::LocPhonesFree:
        return s.NoTalk && s.NoConn && s.NoSummA && s.NoSummB && s.CallAFree;
    }
    return false;
}

void SetReadOnly(toolkit::TEdit& edit, bool readOnly) {
    edit.SetReadOnly(readOnly);
    edit.SetFontColor(readOnly ? kReadOnlyText : winsys::colors::kBlack);
}

} // namespace

void TfmCustomMTF5::UpdateEnabling() {
    TfmCustomMTF::UpdateEnabling();
    tCustomMTF5* blank = CallOrder();
    if (!blank) return;
    const auto keepAlive = blank->weak_from_this().lock();
    const bool printable = blank->GetCurOper() >= 0;
    miPrint->SetEnabled(printable);
    miPrint->SetVisible(printable);
    const std::int32_t status = blank->GetStatus();
    if (blank == ViewBlank() || status == blank::stArchived || status == blank::stAnnulled) return;
    UpdateFieldStates(*blank);
}

void TfmCustomMTF5::UpdateFieldStates(tCustomMTF5& blank) {
    const tOrderState s = StateOf(blank);
    edCategType->SetEnabled(s.NoTalk);
    for (const tTextField& field : TextFields()) {
        toolkit::TEdit& edit = *(this->*field.Edit);
        const bool changeable = IsFree(field.FreeWhen, s);
        if (field.Lock == tFieldLock::ReadOnly)
            SetReadOnly(edit, !changeable);
        else
            edit.SetEnabled(changeable);
    }
    const bool timeFree = s.NoTalk && s.NoCost && s.ConnOpen;
    meOrderDate->SetEnabled(timeFree);
    meOrderTime->SetEnabled(timeFree);
    meZakDur->SetEnabled(s.Account && s.DialsB && blank.CanExecute() && s.ConnNotOne);
    lbxSLNotes->SetEnabled(s.Account && s.ConnNotOne);
    lbxServices->SetEnabled(s.Account && s.ConnNotOne);
}

} // namespace kv::forms
