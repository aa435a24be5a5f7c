// How a call order follows the host's calls: attached to a side, put
// through, changing state, released; which side may take a call, hanging one
// up, and what the host says the call's channel is.
#include "blank/blank_error.h"
#include "blank/blank_tar_service.h"
#include "blank/blank_tar_session.h"
#include "callorder/call_order_blank.h"
#include "callorder/call_order_service_state.h"
#include "callorder/comma_list.h"
#include "plugin/rmt_proxies.h"
#include "rtl/cp1251.h"

#include <algorithm>
#include <initializer_list>

namespace kv::callorder {

using plugin::kOffLine;

using namespace kv::literals;
using blank::kSideA;
using blank::kSideB;

namespace {

// Host parameters, with the defaults the office works by without them.
constexpr std::int32_t kIdentifyParam = 4;
constexpr std::int32_t kIncomingNumberParam = 105; // 1: an incoming caller's number joins LocPhones
constexpr std::int32_t kArchiveTalkedParam = 104;  // 1: an idle call A archives a talked order
constexpr std::int32_t kReleaseSlmAParam = 108;    // not 0: an SLM channel of call A is released too
constexpr std::int32_t kReleaseSlmBParam = 109;    // likewise for call B

// The call states the blank acts on; the others are the host's own.
constexpr std::int32_t kIdleState = 0;
constexpr std::int32_t kWaitingState = 11;

// The two properties of a channel the host describes.
constexpr std::int32_t kChannelType = 2;
constexpr std::int32_t kChannelDirection = 3;

const plugin::tRMTCall& NeedCall(const blank::CallRef& call) {
    if (!call) throw blank::BlankOperationError("the call event needs a call");
    return *call;
}

bool ChannelIs(std::int32_t channel, std::int32_t property, std::initializer_list<std::string_view> texts) {
    const std::optional<std::string> text = plugin::rqChannelInfo(channel, property);
    return text && !text->empty() && std::find(texts.begin(), texts.end(), *text) != texts.end();
}

// An idle call goes back to the host unless its channel is kept: one
// waiting (11) unless its channel is an SLM line the host keeps waiting,
// one idle (0) unless its channel dials out.
void ReleaseIdleCall(const plugin::tRMTCall& call, std::int32_t slmParam) {
    const std::int32_t channel = call.GetChannel();
    if (tCustomMTF5::IsKeptChannel(channel)) return;
    const std::int32_t state = call.GetState();
    const bool release = (state == kWaitingState &&
                          (!tCustomMTF5::IsSlmChannel(channel) || plugin::rqHostParam(slmParam, 0) != 0)) ||
                         (state == kIdleState && !tCustomMTF5::IsOutgoingChannel(channel));
    if (release) call.Release();
}

void HandTariffData(const plugin::tRMTCall& call, const std::shared_ptr<blank::tBlankTarService>& service) {
    if (!service) return;
    plugin::tCallTarData data;
    if (call.GetTarData(data)) service->SetCallTariffData(data.B, data.A, data.C, data.D);
}

} // namespace

bool tCustomMTF5::IsKeptChannel(std::int32_t channel) {
    return ChannelIs(channel, kChannelType, {"ПА"_w, "МГЛ"_w, "АДАСЭ(д)"_w});
}

bool tCustomMTF5::IsSlmChannel(std::int32_t channel) { return ChannelIs(channel, kChannelType, {"СЛМ"_w}); }

bool tCustomMTF5::IsOutgoingChannel(std::int32_t channel) {
    return ChannelIs(channel, kChannelDirection, {"исход"_w});
}

// The call's own number is not a newly typed one: it is already on the call,
// so it is not handed over to the call again (NewLocPhones stays).
void tCustomMTF5::OnCallAttached(const blank::CallRef& call) {
    const auto keepAlive = KeepAlive();
    tRMTBlank::OnCallAttached(call);
    const plugin::tRMTCall& c = NeedCall(call);
    if (c.GetSide() == kSideA) {
        if (const blank::SessionRef session = GetSession()) session->SetCall(&c);
        const bool incoming = c.IsIncoming();
        std::string number;
        if (incoming) {
            NumberCache.clear();
            if (TarSession && !GetTarSessionId().None())
                TarSession->Identify(c.GetChannel(), c.GetAni(), 0, c.GetIdentKind(),
                                     plugin::rqHostParam(kIdentifyParam, 0), c.GetIdentCode(),
                                     c.GetIdentText(), c.GetCallTime());
            number = TarSession ? TarSession->GetCallerNumber() : GetHostNumberA();
        } else {
            number = c.GetNumber();
            IdentifyByNumber(number);
        }
        StringList phones = CommaItems(LocPhones);
        if (!number.empty() && (!incoming || plugin::rqHostParam(kIncomingNumberParam, 1) == 1) &&
            !phones.indexOf(number)) {
            phones.insert(0, number);
            const std::string typed = NewLocPhones;
            SetLocPhones(phones.commaText());
            NewLocPhones = typed;
        }
    }
    RefreshForm();
}

void tCustomMTF5::OnCallDetached(const blank::CallRef& call) {
    const auto keepAlive = KeepAlive();
    tRMTBlank::OnCallDetached(call);
    const plugin::tRMTCall& c = NeedCall(call);
    const char side = c.GetSide();
    if (side == kSideA) {
        CloseServiceA(TalkDuration, {}, false);
        if (!GetConnection() && c.IsIncoming()) IdentifyByNumber(FirstItem(LocPhones));
    } else if (side == kSideB) {
        CloseServiceB(TalkDuration, GetTarItems(), false);
    }
}

void tCustomMTF5::OnCallReleased(const blank::CallRef& call, std::int32_t value) {
    const auto keepAlive = KeepAlive();
    tRMTBlank::OnCallReleased(call, value);
    const char side = NeedCall(call).GetSide();
    if (side == kSideA) {
        CloseServiceA(TalkDuration, {}, false);
        IdentifyByNumber(FirstItem(LocPhones));
    } else if (side == kSideB) {
        CloseServiceB(TalkDuration, GetTarItems(), false);
    }
}

void tCustomMTF5::OnCallTariffData(const blank::CallRef& call) {
    const auto keepAlive = KeepAlive();
    const plugin::tRMTCall& c = NeedCall(call);
    const char side = c.GetSide();
    if (side == kSideB) HandTariffData(c, ServiceB);
    if (side == kSideA) HandTariffData(c, ServiceA);
}

// Off the line, a started charge is broken off with the call's state as its
// code, and an opened one that never started is closed by the call.
void tCustomMTF5::OnCallStateChanged(const blank::CallRef& call) {
    const auto keepAlive = KeepAlive();
    const plugin::tRMTCall& c = NeedCall(call);
    const char side = c.GetSide();
    if (side == kSideB) {
        HandTariffData(c, ServiceB);
        if (c.GetLineState() == kOffLine) {
            const std::int32_t code = c.GetState();
            if (StateOf(ServiceB) == blank::tssStarted)
                BreakServiceB(code);
            else if (StateOf(ServiceB) == blank::tssOpened)
                CloseServiceB(0, {}, true);
            if (StateOf(ServiceA) == blank::tssStarted) BreakServiceA(code);
        }
        ReleaseIdleCall(c, kReleaseSlmBParam);
        return;
    }
    if (side != kSideA) return;
    HandTariffData(c, ServiceA);
    if (c.GetLineState() == kOffLine) {
        const std::int32_t code = c.GetState();
        if (StateOf(ServiceB) == blank::tssStarted) BreakServiceB(code);
        if (StateOf(ServiceA) == blank::tssStarted)
            BreakServiceA(code);
        else if (StateOf(ServiceA) == blank::tssOpened)
            CloseServiceA(0, {}, true);
    }
    const std::int32_t state = c.GetState();
    if (state != kWaitingState && state != kIdleState) return;
    if (plugin::rqHostParam(kArchiveTalkedParam, 0) == 1 && GetConnection() && TalkDuration > 0) {
        Archive(0);
    } else {
        const plugin::tRMTDialAddressList& list = GetDialList(kSideA);
        if (const plugin::tDialAddress* first = list.Get(0)) {
            plugin::tDialAddress address = *first;
            call->SetDialAddress(&address);
        } else {
            call->SetDialAddress(nullptr);
        }
        if (TalkDuration > 0) {
            const blank::CallRef callB = GetCall(kSideB);
            if (callB && callB->GetLineState() == plugin::kOnLine && GetMinuteCostA() > Money())
                HangUpCall(callB, ServiceB.get());
        }
    }
    if (!c.IsIncoming()) ReleaseIdleCall(c, kReleaseSlmAParam);
}

// The state is the host's and distrusted: the difference wraps rather than
// overflows.
std::int32_t tCustomMTF5::GetCallReadiness(const blank::CallRef& call) {
    const plugin::tRMTCall& c = NeedCall(call);
    if (c.GetSide() != kSideA) return tRMTBlank::GetCallReadiness(call);
    if (const std::uint8_t mode = c.GetMode(); mode != 0) return mode;
    const std::int32_t state = c.GetState();
    if (state == kIdleState) return 0;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(state) - kWaitingState);
}

// A charge already running (a side put through again during the talk) is
// closed by the call, and the new one is started at once for the seconds
// talked, marked; the other side's running charge is told the same.
bool tCustomMTF5::OnCallConnected(const blank::CallRef& call) {
    if (!tRMTBlank::OnCallConnected(call)) return false;
    const auto keepAlive = KeepAlive();
    const plugin::tRMTCall& c = NeedCall(call);
    const char side = c.GetSide();
    if (side != kSideA && side != kSideB) return true;
    const bool sideA = side == kSideA;
    const double t = GetTarTime();
    if (sideA) {
        AutoDialA = false;
        CloseServiceA(TalkDuration, {}, true);
        const std::string dialled = GetDialNumberA();
        if (dialled != GetHostNumberA()) IdentifyByNumber(dialled);
    } else {
        AutoDialB = false;
        CloseServiceB(TalkDuration, GetTarItems(), true);
    }
    if (!HasCallOn(side) || !(sideA ? OpenServiceA() : OpenServiceB())) return false;
    std::int32_t error = 0;
    if (TalkDuration <= 0) {
        if (sideA) return true;
        TarTime = t;
        return GetMaxDuration(error) > 0;
    }
    const std::shared_ptr<blank::tBlankTarService> service = sideA ? ServiceA : ServiceB;
    const std::shared_ptr<blank::tBlankTarService> other = sideA ? ServiceB : ServiceA;
    const std::string items = sideA ? std::string() : GetTarItems();
    const std::string tarNumber = sideA ? GetTarNumberA() : GetTarNumberB();
    if (!service || !service->Start(c.GetChannel(), 0, true, items, tarNumber, t) ||
        !service->Update(TalkDuration, true, false, 0, items))
        return false;
    if (other && other->GetState() != blank::tssOpened &&
        !other->Update(TalkDuration, true, true, 0, sideA ? GetTarItems() : std::string()))
        return false;
    return GetMaxDuration(error) > 0;
}

void tCustomMTF5::OnCallInfoChanged(const blank::CallRef& call) {
    const auto keepAlive = KeepAlive();
    const plugin::tRMTCall& c = NeedCall(call);
    if (c.GetSide() != kSideA) return;
    CommitFormInput();
    IdentifyByNumber(c.GetNumber());
    RefreshForm();
}

bool tCustomMTF5::CanUseSide(char side) {
    if (!tRMTBlank::CanUseSide(side)) return false;
    if (side == kSideB) return SummB == Money{} && TalkDuration <= 0;
    if (side == kSideA) return SummA == Money{} && TalkDuration <= 0;
    return true;
}

std::int32_t tCustomMTF5::HangUpCall(const blank::CallRef& call, blank::tBlankTarService* service) {
    const std::int32_t channel = call->GetChannel();
    if (channel < 0) return channel;
    if (call->GetLineState() == kOffLine) return 0;
    if (service) service->StampCloseTime();
    return call->HangUp() ? 1 : 0;
}

} // namespace kv::callorder
