// The call-order blank's money: the paying account, the cached tariff
// questions, one tariff service per side while the talk runs, and the sums
// they book.
#include "blank/blank_form.h"
#include "blank/blank_tar_service.h"
#include "blank/blank_tar_session.h"
#include "callorder/call_order_blank.h"
#include "callorder/call_order_service_state.h"
#include "platform/clock.h"
#include "plugin/rmt_proxies.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"
#include "rtl/format.h"
#include "rtl/text.h"

#include <algorithm>
#include <cmath>

namespace kv::callorder {

using plugin::kNoChannel;

using namespace kv::literals;
using blank::kSideA;
using blank::kSideB;

namespace {

// No tariff: one currency unit below zero, never a price.
const Money kNoCost = Money::fromUnits(-Money::kUnitsPerCurrency);
// Added to a side's end code when its own call ended the charge.
constexpr std::int32_t kEndedByCall = 501;

// Every moment of one minute gets the answer of its first second, so a
// question asked again within the minute is answered from the cache.
double TariffMinute(double moment) {
    // Worked through: 10:15:00 and 10:15:59 both give 10:15:01. Landing one second inside the
    // minute, not on its edge, keeps rounding of the fraction from stamping the minute before.
    return (std::trunc(moment * kMinutesPerDay) + 1.0 / kSecondsPerMinute) / kMinutesPerDay;
}

// A time that no stamp can show (a damaged stored value) keys the cache
// by nothing rather than failing the question.
std::string MinuteStamp(double minute) { return tryDateTimeToStamp(minute).value_or(std::string()); }

// The cache's names are name=value lines: the question's "=" become "|".
std::string CacheName(std::string_view prefix, std::string text) {
    // A name=value line is cut at its first "=", so a name holding one would not be found again.
    // The prefix is left alone; its number keeps the three kinds of question apart when their
    // texts agree.
    std::replace(text.begin(), text.end(), '=', '|');
    return std::string(prefix) + text;
}

std::string Trimmed(std::string_view text) { return std::string(trimBlanks(text)); }

// Answer is a view into the text given to SplitCached, so that text has to outlive this record.
struct tCachedAnswer {
    std::string_view Answer;
    std::int32_t Error = 0;
};

// "answer,error": split at the first comma; a missing or unreadable error
// reads as 0.
tCachedAnswer SplitCached(std::string_view value) {
    const std::size_t comma = value.find(',');
    // "120,0" reads as answer "120" and error 0; "120" with no comma is all answer.
    if (comma == std::string_view::npos) return {value, 0};
    return {value.substr(0, comma), tryStrToInt(trimBlanks(value.substr(comma + 1))).value_or(0)};
}

// Writes the form SplitCached reads back: 120 seconds without an error become "120,0".
std::string SecondsValue(std::int32_t seconds, std::int32_t error) {
    return kv::format("%d,%d", seconds, error);
}

// A side with no call counts as not incoming, so side A is priced like an outgoing call until its
// call exists.
bool IncomingCall(const blank::CallRef& call) { return call && call->IsIncoming(); }

} // namespace

// A missing session reads as asNone, so a caller that sees another state knows TarSession is set.
std::int32_t tCustomMTF5::GetAccountState() { return TarSession ? TarSession->GetState() : blank::asNone; }

// Opens nothing here and gives no error code, so RefreshAccount reports failure but leaves
// LastError empty.
bool tCustomMTF5::OpenAccount(bool, std::int32_t& error) {
    error = 0;
    return false;
}

std::string tCustomMTF5::TarErrorText() {
    return TarSession ? TarSession->GetErrorText()
                      : plugin::rqErrorText(GetTariffBase(), GetHostReasonCode());
}

// The flag is turned round on its way to OpenAccount, which gets true when the account should not
// be activated. The old state is read before the opening, because afterwards there is nothing left
// to compare with.
bool tCustomMTF5::RefreshAccount(bool activate) {
    const auto keepAlive = KeepAlive();
    const bool changed = AccountChanged();
    const bool wasOpen = GetAccountState() != blank::asNone;
    std::int32_t error = 0;
    const bool ok = OpenAccount(!activate, error);
    if (ok) {
        if (GetAccountState() == blank::asActive) SetAccountFixed(1);
        SetInfoText(BuildInfoText());
    }
    // The chosen items are checked again only when the account is another one or went from open to
    // closed or back; a plain refresh leaves the lists alone.
    if (changed || (GetAccountState() != blank::asNone) != wasOpen) ReconcileItems();
    // Cleared after ReconcileItems, which can set LastError through ChangeItems; what stays is the
    // opening's own error.
    LastError.clear();
    if (error != 0) LastError = plugin::rqErrorText(GetTariffBase(), error);
    RefreshForm();
    return ok;
}

// SummA and SummB hold closed charges, the services the running ones. With SummB at 5 and 3 booked
// on a running side B the total is 8, and it stays 8 after CloseService moves the 3 into SummB and
// drops the service.
Money tCustomMTF5::GetTotalCost() {
    Money total = SummA + SummB;
    if (Running(ServiceB)) total += ServiceB->GetBookedSum();
    if (Running(ServiceA)) total += ServiceA->GetBookedSum();
    return total;
}

bool tCustomMTF5::MoneyAllowsTalk() {
    std::int32_t error = 0;
    const std::int32_t most = GetMaxDuration(error);
    // kNothingPriced passes because an order with nothing to charge needs no money; a plain 0
    // refuses the talk.
    return most > 0 || most == kNothingPriced;
}

// The shortest time that the money allows over both sides. A running charge answers for itself,
// and the tariff question covers just what is not running yet.
std::int32_t tCustomMTF5::GetMaxDuration(std::int32_t& error) {
    const auto keepAlive = KeepAlive();
    error = 0;
    std::int32_t channelA = kNoChannel;
    std::int32_t channelB = kNoChannel;
    std::string numberA;
    std::string numberB;
    std::string items = GetTarItems();
    const std::string sides = GetSides();
    if (sides.find(kSideB) != std::string::npos) {
        channelB = GetChannelB();
        numberB = GetTarNumberB();
    }
    // An incoming side A call is left out of the question, so its number stays empty and costs
    // nothing.
    if (sides.find(kSideA) != std::string::npos && !IncomingCall(GetCall(kSideA))) {
        channelA = GetChannelA();
        numberA = GetTarNumberA();
    }
    // A running service already knows what its money allows; the question
    // is then only about the rest.
    std::int32_t result = kNothingPriced;
    if (Running(ServiceB)) {
        channelB = kNoChannel;
        numberB.clear();
        // The items are charged on side B's service, so once it runs they are already in its
        // answer and must not be asked about again.
        items.clear();
        result = ServiceB->GetAllowedSeconds();
    }
    // Without a running side B charge, a running side A charge is what
    // limits the talk: an order with no side B talks on it alone, and its
    // money runs out there.
    if (Running(ServiceA)) {
        channelA = kNoChannel;
        numberA.clear();
        if (result < 0) result = ServiceA->GetAllowedSeconds();
    }
    // With no number and no items left there is nothing to ask, and the result stands. Otherwise
    // the smaller limit wins: 300 seconds from a running side B and 180 for side A give 180. A
    // negative result is no limit yet, so the answer replaces it.
    if (!numberB.empty() || !numberA.empty() || !items.empty()) {
        const std::int32_t allowed =
            CachedTalkSeconds(numberB, channelB, GetTarTime(), items, numberA, channelA, error);
        if (result < 0 || result >= allowed) result = allowed;
    }
    return result;
}

// Asks for the whole order as if nothing were running: unlike GetMaxDuration it looks neither at
// the open services nor at GetSides. The error is dropped, so a failed question shows only as its
// seconds.
std::int32_t tCustomMTF5::EstimateMaxDuration() {
    const auto keepAlive = KeepAlive();
    const std::string numberA = IncomingCall(GetCall(kSideA)) ? std::string() : GetTarNumberA();
    std::int32_t error = 0;
    return CachedTalkSeconds(GetTarNumberB(), kNoChannel, GetTarTime(), GetTarItems(), numberA, kNoChannel,
                             error);
}

// Both sums start at kNoCost, and a negative sum means "no price". Side B at 10 and side A at 4
// give 10 and 14. If side A has no tariff, costAll is negative while costB stays 10; if side B has
// none, side A is not asked at all.
void tCustomMTF5::ComputeOrderCosts(std::int32_t seconds, Money& costB, Money& costAll) {
    const auto keepAlive = KeepAlive();
    costB = kNoCost;
    costAll = kNoCost;
    if (GetAccountState() == blank::asNone) return;
    const std::string numberB = GetTarNumberB();
    const std::string items = GetTarItems();
    if (!numberB.empty() || !items.empty())
        costB = CachedCost(seconds, numberB, GetTarTime(), GetChannelB(), items, false);
    if (costB >= Money() && !GetDialNumberA().empty()) {
        const Money costA = CachedCost(seconds, GetTarNumberA(), GetTarTime(), GetChannelA(), {}, true);
        costAll = costA;
        if (costA >= Money()) costAll = costB + costA;
    }
}

Money tCustomMTF5::GetDisplayCost(std::int32_t seconds) {
    const auto keepAlive = KeepAlive();
    Money shown = GetTotalCost();
    // Booked money goes before an estimate. Once side B's service is past the opened state its sum
    // is shown even at zero, since the charge is then real.
    if (shown > Money() || (ServiceB && !Opened(ServiceB))) return shown;
    Money costB;
    Money costAll;
    ComputeOrderCosts(seconds, costB, costAll);
    shown = costB;
    if (!IncomingCall(GetCall(kSideA)) && costAll > Money()) shown = costAll;
    // An order without a tariff would show minus one currency unit; it shows zero instead.
    return std::max(shown, Money());
}

Money tCustomMTF5::CachedCost(std::int32_t seconds, std::string_view number, double when, std::int32_t,
                              std::string_view items, bool sideA, std::int32_t* error) {
    std::int32_t ignored = 0;
    std::int32_t& hostError = error ? *error : ignored;
    hostError = 0;
    if (GetTarSessionId().None() || !TarCache || !TarSession) return kNoCost;
    // No time and no items cost nothing, so the tariff is not asked. Without a session the answer
    // is kNoCost even then, because that test comes first.
    if (seconds <= 0 && items.empty()) return Money();

    const double minute = TariffMinute(when);
    // The name holds everything the answer depends on, with numbers at a fixed width so that
    // neighbouring fields do not run together: 60 seconds are written as 0000003c. A new argument
    // to the question has to go into the name too, or old answers would be given for it.
    const std::string name =
        CacheName("1_", kv::format("%s%.8x%32s%.8x%-s%.1x", MinuteStamp(minute), seconds, Trimmed(number),
                                   kNoChannel, Trimmed(items), sideA ? 1 : 0));
    if (const auto index = TarCache->indexOfName(name)) {
        const tCachedAnswer cached = SplitCached(TarCache->valueFromIndex(*index));
        hostError = cached.Error;
        return moneyFromText(cached.Answer, kNoCost);
    }
    const Money cost =
        TarSession->QueryCost(ServiceType, items, hostError, sideA ? blank::skSideA : blank::skSideB, seconds,
                              kNoChannel, number, minute);
    // Failures are stored along with their error, so a refused question is not sent again within
    // the same minute.
    TarCache->setValue(name, kv::format("%s,%d", moneyToText(cost), hostError));
    return cost;
}

// Works like CachedCost, but asks for the seconds one side may use. A missing session and an
// unreadable cached answer both give 0.
std::int32_t tCustomMTF5::CachedServiceSeconds(std::string_view number, std::int32_t, double when,
                                               std::string_view items, bool sideA, std::int32_t& error) {
    error = 0;
    if (GetTarSessionId().None() || !TarCache || !TarSession) return 0;
    const double minute = TariffMinute(when);
    const std::string name =
        CacheName("2_", kv::format("%s%32s%.8x%-s%.1x", MinuteStamp(minute), Trimmed(number), kNoChannel,
                                   Trimmed(items), sideA ? 1 : 0));
    if (const auto index = TarCache->indexOfName(name)) {
        const tCachedAnswer cached = SplitCached(TarCache->valueFromIndex(*index));
        error = cached.Error;
        return tryStrToInt(trimBlanks(cached.Answer)).value_or(0);
    }
    const std::int32_t seconds = TarSession->QueryServiceSeconds(
        ServiceType, items, error, sideA ? blank::skSideA : blank::skSideB, kNoChannel, number, minute);
    TarCache->setValue(name, SecondsValue(seconds, error));
    return seconds;
}

std::int32_t tCustomMTF5::CachedTalkSeconds(std::string_view numberB, std::int32_t, double when,
                                            std::string_view items, std::string_view numberA, std::int32_t,
                                            std::int32_t& error) {
    error = 0;
    // Zero seconds with no error: MoneyAllowsTalk refuses on it, while ChangeItems, which wants an
    // error as well, keeps the operator's choice.
    if (GetTarSessionId().None() || !TarCache || !TarSession) return 0;
    const double minute = TariffMinute(when);
    const std::string name =
        CacheName("3_", kv::format("%s%32s%.8x%-s%32s%.8x", MinuteStamp(minute), Trimmed(numberB), kNoChannel,
                                   Trimmed(items), Trimmed(numberA), kNoChannel));
    if (const auto index = TarCache->indexOfName(name)) {
        const tCachedAnswer cached = SplitCached(TarCache->valueFromIndex(*index));
        error = cached.Error;
        return tryStrToInt(trimBlanks(cached.Answer)).value_or(0);
    }
    // Only side B carries the items, so that they are counted once for the two sides.
    const blank::tTalkSide sideB{std::string(numberB), std::string(items), blank::skSideB, kNoChannel};
    const blank::tTalkSide sideA{std::string(numberA), {}, blank::skSideA, kNoChannel};
    const std::int32_t seconds = TarSession->QueryTalkSeconds(ServiceType, error, minute, sideB, sideA);
    TarCache->setValue(name, SecondsValue(seconds, error));
    return seconds;
}

std::shared_ptr<blank::tBlankTarService> tCustomMTF5::OpenTarService(std::string_view number,
                                                                     std::string_view tarNumber,
                                                                     std::string_view items,
                                                                     std::int32_t channel, bool sideA) {
    const auto keepAlive = KeepAlive();
    // The service takes the tariff number before the dialled one, the reverse of this method's own
    // order. Both are plain text, so a swap would still compile.
    auto service = std::make_shared<blank::tBlankTarService>(TarLink, sideA ? blank::skSideA : blank::skSideB,
                                                             ServiceType, platform::now(), tarNumber, number,
                                                             items, channel);
    if (service->GetState() != blank::tssNotOpened) return service;
    LastError = TarErrorText();
    return nullptr;
}

// The charge is only opened here, not started. Too little money sets the message but does not
// close the service, and the result is still true.
bool tCustomMTF5::OpenServiceA() {
    const auto keepAlive = KeepAlive();
    const blank::CallRef call = GetCall(kSideA);
    if (!call) return false;
    const std::string number = call->GetNumber();
    ServiceA = OpenTarService(number, GetTarNumberA(), {}, call->GetChannel(), true);
    ServiceAEndCode = 0;
    if (ServiceA) {
        call->SetOption(0);
        SetNumberA(number);
        if (!MoneyAllowsTalk()) LastError = "Недостаточно денег для разговора!"_w;
    }
    ShowLastError();
    return ServiceA != nullptr;
}

bool tCustomMTF5::OpenServiceB() {
    const auto keepAlive = KeepAlive();
    const blank::CallRef call = GetCall(kSideB);
    if (!call) return false;
    ServiceB = OpenTarService(call->GetNumber(), GetTarNumberB(), GetTarItems(), call->GetChannel(), false);
    ServiceBEndCode = 0;
    if (ServiceB) {
        call->SetOption(0);
        // The order keeps its own dial number for side B, whereas OpenServiceA stores the number
        // of the call.
        SetNumberB(GetDialNumberB());
    }
    ShowLastError();
    return ServiceB != nullptr;
}

void tCustomMTF5::BreakService(char side, std::int32_t code) {
    const auto keepAlive = KeepAlive();
    // A reference to the member, so that the reset below clears the blank's own service and not a
    // copy.
    std::shared_ptr<blank::tBlankTarService>& service = side == kSideA ? ServiceA : ServiceB;
    if (Running(service)) {
        (side == kSideA ? ServiceAEndCode : ServiceBEndCode) = code;
        service->Update(TalkDuration, false, false, 0, {});
        LastError = TarErrorText();
    }
    // Opened but never started: nothing was booked, so the charge just ends.
    if (Opened(service)) {
        service->Finish(0, code, 0, {});
        service.reset();
        LastError = TarErrorText();
    }
}

void tCustomMTF5::BreakServiceA(std::int32_t code) { BreakService(kSideA, code); }
void tCustomMTF5::BreakServiceB(std::int32_t code) { BreakService(kSideB, code); }

void tCustomMTF5::CloseService(char side, std::int32_t seconds, std::string_view items, bool byCall) {
    const auto keepAlive = KeepAlive();
    // A copy of the pointer, since the booked sum is read from the service after the member has
    // been reset.
    std::shared_ptr<blank::tBlankTarService> service = side == kSideA ? ServiceA : ServiceB;
    if (!service) return;
    // A charge that never started has no talk and no items to book, whatever the caller passes.
    if (Opened(service)) {
        seconds = 0;
        items = {};
    }
    const std::int32_t code = side == kSideA ? ServiceAEndCode : ServiceBEndCode;
    // Remembered for CheckServicesMoney, which compares the order's items with these once the
    // service is gone.
    if (side == kSideB && !Opened(service)) PaidItemsB = std::string(items);
    // An end code of 3 goes out as 504 when the call ended the charge, and as 3 otherwise.
    service->Finish(seconds, byCall ? code + kEndedByCall : code, 0, items);
    // The charge is closed at the office whatever follows: a sum out of
    // range must not leave it to be closed twice.
    (side == kSideA ? ServiceA : ServiceB).reset();
    if (side == kSideA)
        SetSummA(SummA + service->GetBookedSum());
    else
        SetSummB(SummB + service->GetBookedSum());
    LastError = TarErrorText();
}

void tCustomMTF5::CloseServiceA(std::int32_t seconds, std::string_view items, bool byCall) {
    CloseService(kSideA, seconds, items, byCall);
}

void tCustomMTF5::CloseServiceB(std::int32_t seconds, std::string_view items, bool byCall) {
    CloseService(kSideB, seconds, items, byCall);
}

void tCustomMTF5::UpdateServices() {
    const auto keepAlive = KeepAlive();
    if (Running(ServiceB)) ServiceB->Update(TalkDuration, false, true, 0, GetTarItems());
    if (Running(ServiceA)) ServiceA->Update(TalkDuration, false, true, 0, {});
}

// Makes sure that side B's charge carries the current items and that the money covers them,
// opening and starting one when there is none. The work sits in a lambda so that each way out
// still reaches ShowLastError.
bool tCustomMTF5::CheckServicesMoney() {
    const auto keepAlive = KeepAlive();
    const std::string items = GetTarItems();
    const auto check = [&]() {
        if (Running(ServiceB) && ServiceB->GetItems() == items) return true;
        // Side B's charge closed with the talk (the call was let go before the
        // order was closed) and booked these very items: a fresh charge would
        // book the talk and the items a second time.
        if (!ServiceB && PaidItemsB == items) return true;
        if (GetAccountState() != blank::asActive) RefreshAccount(true);
        if (GetAccountState() != blank::asActive) return false;
        if (!ServiceB) {
            const blank::CallRef call = GetCall(kSideB);
            ServiceB = OpenTarService(call ? call->GetNumber() : std::string(), GetTarNumberB(), items,
                                      GetChannelB(), false);
            ServiceBEndCode = 0;
            if (!ServiceB) return false;
        }
        bool ok = false;
        // A charge just opened must be started before it can take the items; one already running
        // goes straight to the update below.
        if (Opened(ServiceB) &&
            ServiceB->Start(GetChannelB(), 0, true, items, GetTarNumberB(), platform::now()))
            ok = ServiceB->Update(TalkDuration, true, true, 0, items);
        if (!ok && Running(ServiceB)) ok = ServiceB->Update(TalkDuration, true, true, 0, items);
        if (!ok) {
            LastError = TarErrorText();
            return false;
        }
        LastError.clear();
        // Zero seconds left is enough, because the items are already paid for; only a negative
        // value means the money is short.
        if (ServiceB->GetAllowedSeconds() >= 0) return true;
        LastError = "Недостаточно денег для оплаты услуг!"_w;
        return false;
    };
    const bool answer = check();
    if (IsShown()) ShowLastError();
    return answer;
}

// Books the items without a talk, straight into SummB and with no service. Each successful call
// adds the cost again, so it belongs once to an order. An open side B charge refuses it, as that
// charge books the items itself.
bool tCustomMTF5::ChargeServicesOnly() {
    const auto keepAlive = KeepAlive();
    const std::string items = GetTarItems();
    const auto charge = [&]() {
        if (ServiceB) return false;
        // Nothing to pay succeeds before the account is touched, so such an order needs no
        // account.
        if (items.empty()) return true;
        if (GetAccountState() == blank::asNone) RefreshAccount(false);
        if (GetAccountState() == blank::asNone || !TarSession) return false;
        const Money cost = TarSession->QueryServicesCost(ServiceType, items, blank::skSideB, kNoChannel,
                                                         GetTarNumberB(), platform::now());
        if (cost < Money()) {
            LastError = TarErrorText();
            return false;
        }
        SetSummB(SummB + cost);
        return true;
    };
    const bool answer = charge();
    if (IsShown()) ShowLastError();
    return answer;
}

Money tCustomMTF5::GetMinuteCostA() {
    const auto keepAlive = KeepAlive();
    // Priced by GetHostNumberA, not by the tariff number the order's other side A costs use;
    // without a tariff the result is the negative kNoCost.
    return CachedCost(60, GetHostNumberA(), platform::now(), GetChannelA(), {}, true);
}

void tCustomMTF5::RefreshFormCost() {
    if (IsShown()) GetForm()->RefreshCost();
}

} // namespace kv::callorder
