// The talk between a call order's two sides: the charges opened as the
// order is executed, the sides connected, the periodic and event updates,
// the talk's end and the numbers typed during it handed to the calls.
#include "blank/blank_tar_service.h"
#include "blank/blank_tar_session.h"
#include "callorder/call_order_blank.h"
#include "callorder/call_order_service_state.h"
#include "callorder/comma_list.h"
#include "log/module_log.h"
#include "platform/clock.h"
#include "plugin/rmt_proxies.h"

namespace kv::callorder {

using plugin::kNoChannel;
using plugin::kOffLine;

using blank::kSideA;
using blank::kSideB;

namespace {

// Host parameters: what the host sets on a call off the line as the order
// is executed (-1 when it has none).
constexpr std::int32_t kExecuteParamA = 102;
constexpr std::int32_t kExecuteParamB = 103;

// A period this short would update the host every few seconds: it is left
// to the talk's events and its end.
constexpr std::int32_t kShortestPeriod = 5;

// End codes of a charge, and the states the calls are told at the talk's end.
constexpr std::int32_t kEndConnected = 9;
constexpr std::int32_t kEndTalkOver = 8;
constexpr std::int32_t kCallTalkOver = 4;
constexpr std::int32_t kCallMoneyOver = 9;

enum tTalkEnd : std::int32_t {
    teNormal = 1,
    teWithoutUpdate = 2,
    teMoneyOver = 3,
};

// The number typed for a side during the talk goes to the side's call when
// the dial list has it: the call is released and dials it from its entry.
void HandOverNewNumber(tCustomMTF5& blank, char side, std::string& newPhones, bool& autoDial) {
    const std::string first = FirstItem(newPhones);
    if (first.empty() || !blank.CanUseSide(side)) return;
    const blank::CallRef call = blank.GetCall(side);
    if (!call) return;
    const plugin::tRMTDialAddressList& list = blank.GetDialList(side);
    for (std::int32_t i = 0; i < list.Count(); ++i) {
        const plugin::tDialAddress* entry = list.Get(i);
        if (!entry || entry->DisplayText() != first) continue;
        plugin::tDialAddress address = *entry;
        newPhones.clear();
        call->Release();
        call->SetDialAddress(&address);
        call->SetOption(0);
        autoDial = true;
        return;
    }
}

// A handed-over number the host has not started dialling (the call has no
// channel yet) is dialled by force.
void ForceDial(const blank::CallRef& call, bool& autoDial, std::string_view line) {
    if (!autoDial || !call || call->GetChannel() != kNoChannel) return;
    log::LogWrite(line);
    autoDial = false;
    call->SetFlag(0);
}

// True when an update was sent.
bool PeriodicUpdate(blank::tBlankTarService* service, std::int32_t seconds, std::string_view items) {
    if (!service || !service->IsRunning()) return false;
    const std::int32_t period = service->GetPeriod();
    if (period <= kShortestPeriod || seconds < 1 || seconds % period != 1) return false;
    service->Update(seconds, false, false, 0, items);
    return true;
}

// Starts a side's charge from the moment of connection when it is only
// opened, and tells it the talk so far.
bool JoinCharge(blank::tBlankTarService& service, std::int32_t channel, std::string_view items,
                std::string_view tarNumber, double moment, bool update, std::int32_t seconds) {
    bool ok = true;
    if (service.GetState() == blank::tssOpened)
        ok = service.Start(channel, 0, false, items, tarNumber, moment);
    if (update) ok = ok && service.Update(seconds, false, true, 0, items);
    return ok;
}

void ReleaseConnection(const blank::ConnRef& connection) {
    if (connection) connection->Release();
}

} // namespace

void tCustomMTF5::OnTimer() {
    const auto keepAlive = KeepAlive();
    tRMTBlank::OnTimer();
    if (AutoDialB) ForceDial(GetCall(kSideB), AutoDialB, "Forced AutoDial B");
    if (AutoDialA) ForceDial(GetCall(kSideA), AutoDialA, "Forced AutoDial A");
    bool sent = PeriodicUpdate(ServiceB.get(), TalkDuration, GetTarItems());
    sent = PeriodicUpdate(ServiceA.get(), TalkDuration, {}) || sent;
    if (!IsShown()) return;
    const auto talking = [this] {
        const blank::ConnRef connection = GetConnection();
        return connection && connection->GetState() == plugin::csConnected;
    };
    if (sent || talking()) RefreshFormCost();
}

void tCustomMTF5::OnExecuteStart() {
    const auto keepAlive = KeepAlive();
    const blank::CallRef callA = GetCall(kSideA);
    if (callA) {
        callA->SetParam(-1);
        if (callA->GetLineState() == kOffLine)
            callA->SetParam(plugin::rqHostParam(kExecuteParamA, -1));
        else if (!callA->IsIncoming() && !ServiceA)
            OpenServiceA();
    }
    const blank::CallRef callB = GetCall(kSideB);
    if (callB) {
        if (callB->GetLineState() == kOffLine)
            callB->SetParam(plugin::rqHostParam(kExecuteParamB, -1));
        else if (!ServiceB)
            OpenServiceB();
    }
    TarTime = platform::now();
    for (const blank::CallRef& call : {callA, callB})
        if (call && call->GetParam() >= 0) call->SetFlag(0);
}

bool tCustomMTF5::OnTalkCheck() {
    const auto keepAlive = KeepAlive();
    const bool answer = tRMTBlank::OnTalkCheck();
    HandOverNewNumber(*this, kSideB, NewDestPhones, AutoDialB);
    HandOverNewNumber(*this, kSideA, NewLocPhones, AutoDialA);
    return answer;
}

void tCustomMTF5::OnResetTarTime() { TarTime = 0; }

void tCustomMTF5::OnBackToOpen() {
    const auto keepAlive = KeepAlive();
    NumberCache.clear();
    const std::int32_t status = GetStatus();
    if (status == blank::stPostponed || status == blank::stArchived || status == blank::stAnnulled) return;
    if (!(GetTotalCost() > Money())) {
        if (GetAccountState() == blank::asActive) {
            const blank::CallRef callA = GetCall(kSideA);
            if (!callA || callA->GetLineState() == kOffLine) RefreshAccount(false);
        }
        RefreshForm();
    }
    TarTime = 0;
}

bool tCustomMTF5::CanConnectSides() {
    const auto keepAlive = KeepAlive();
    if (!tRMTBlank::CanConnectSides()) return false;
    if (!GetCall(kSideB) || !(ServiceB || OpenServiceB())) return false;
    const blank::CallRef callA = GetCall(kSideA);
    if (!callA || !(callA->IsIncoming() || ServiceA || OpenServiceA())) return false;
    return GetAllowedDuration() >= TalkDuration;
}

void tCustomMTF5::ConnectSides() {
    const auto keepAlive = KeepAlive();
    const std::shared_ptr<blank::tBlankTarService> serviceB = ServiceB;
    const std::shared_ptr<blank::tBlankTarService> serviceA = ServiceA;
    const blank::CallRef callA = GetCall(kSideA);
    bool ok = GetCall(kSideB) && serviceB && callA && (callA->IsIncoming() || serviceA);
    const double moment = TalkConnectTime > 0 ? TalkConnectTime : platform::now();
    if (ok) {
        const std::string items = GetTarItems();
        ok = JoinCharge(*serviceB, GetChannelB(), items, GetTarNumberB(), moment,
                        TalkDuration > 0 || !items.empty(), TalkDuration);
        ServiceBEndCode = kEndConnected;
    }
    if (ok && serviceA) {
        ok =
            JoinCharge(*serviceA, GetChannelA(), {}, GetTarNumberA(), moment, TalkDuration > 0, TalkDuration);
        ServiceAEndCode = kEndConnected;
    }
    if (!ok) {
        ReleaseConnection(GetConnection());
        return;
    }
    TalkConnectTime = moment;
    SetNumberA(GetDialNumberA());
    SetNumberB(GetDialNumberB());
    if (!(GetTalkStart() > 0)) SetTalkStart(TalkConnectTime);
}

void tCustomMTF5::OnTalkEvent(std::uint8_t event) {
    if (event != teNormal) return;
    const auto keepAlive = KeepAlive();
    const std::shared_ptr<blank::tBlankTarService> serviceB = ServiceB;
    const bool ok = serviceB && serviceB->Update(TalkDuration, false, true, 0, GetTarItems());
    if (const std::shared_ptr<blank::tBlankTarService> serviceA = ServiceA)
        serviceA->Update(TalkDuration, false, true, 0, {});
    if (!ok) ReleaseConnection(GetConnection());
}

void tCustomMTF5::OnTalkEnd(std::int32_t kind, std::uint8_t) {
    const auto keepAlive = KeepAlive();
    SetTalkEnd(platform::now());
    if (kind != teWithoutUpdate) UpdateServices();
    if (StateOf(ServiceB) == blank::tssStarted) ServiceBEndCode = kEndTalkOver;
    if (StateOf(ServiceA) == blank::tssStarted) ServiceAEndCode = kEndTalkOver;
    std::int32_t error = 0;
    if (kind == teNormal && GetMaxDuration(error) == TalkDuration) kind = teMoneyOver;
    NotifyCallsTalkEnd(kind);
}

void tCustomMTF5::NotifyCallsTalkEnd(std::int32_t kind) {
    if (kind != teNormal && kind != teMoneyOver) return;
    const auto keepAlive = KeepAlive();
    const blank::CallRef callA = GetCall(kSideA);
    const blank::CallRef callB = GetCall(kSideB);
    if (kind == teNormal) {
        for (const blank::CallRef& call : {callA, callB})
            if (call) static_cast<void>(call->SetState(kCallTalkOver));
        return;
    }
    if (callA) static_cast<void>(callA->SetState(kCallMoneyOver));
    if (callB && !callB->IsIncoming()) callB->Release();
}

bool tCustomMTF5::IsReadyToTalk() {
    const auto keepAlive = KeepAlive();
    if (!tRMTBlank::IsReadyToTalk()) return false;
    const blank::CallRef callA = GetCall(kSideA);
    if (!callA || !GetCall(kSideB)) return false;
    const blank::tTarServiceState stateB = StateOf(ServiceB);
    if (stateB == blank::tssNotOpened) return false;
    if (ServiceA) return stateB == ServiceA->GetState() || TalkDuration == 0;
    return callA->IsIncoming();
}

} // namespace kv::callorder
