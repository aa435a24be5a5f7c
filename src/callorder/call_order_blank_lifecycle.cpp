// The life of a call order: taken or created, checked and executed, put back
// in the queue, archived, annulled or duplicated, with the history line and
// the host's command of each step.
#include "blank/blank_tar_service.h"
#include "blank/blank_tar_session.h"
#include "callorder/call_order_blank.h"
#include "callorder/comma_list.h"
#include "platform/clock.h"
#include "plugin/descriptor.h"
#include "plugin/directory_lookups.h"
#include "plugin/rmt_proxies.h"
#include "plugin/service_request.h"
#include "rtl/cp1251.h"
#include "rtl/format.h"
#include "rtl/text.h"

namespace kv::callorder {

using plugin::kNoChannel;

using namespace kv::literals;
using blank::kSideA;
using blank::kSideB;

namespace {

// A call on side A in this mode goes back to the blank's session.
constexpr std::uint8_t kReturnedCallMode = 1;
constexpr std::int32_t kNoField = 0;

// Duplicate compares against the first and last of these as a range, so a new kind must stay
// inside it and be handled in closeSource, where whatever is neither keep nor archive is annulled.
enum tDuplicateKind : std::int32_t {
    dkKeep = 0,
    dkArchive = 1,
    dkAnnul = 2,
};

bool IsBlank(std::string_view text) { return trimBlanks(text).empty(); }

std::string NoTariffText(std::string_view number) {
    return kv::format("Номер \"%s\". Не настроены параметры тарификации!"_w, number);
}

// What a status change alters, kept so that a command the host refuses
// leaves the order as it was: a final status the host does not hold would
// make the form show an open order read-only, and the stored order would
// say it was closed.
class tStatusChange {
public:
    // Takes its snapshot here, so it must be constructed before the execution time or the account
    // flag is changed; a later snapshot would restore the new values after a refusal.
    explicit tStatusChange(tCustomMTF5& order)
        : Order(order), OldStatus(order.GetStatus()), OldExecTime(order.GetExecTime()),
          OldAccountFixed(order.GetAccountFixed()) {}
    // The new status and its history line, before the host is told: the
    // host may store the order while it carries the command out.
    void Enter(std::int32_t status, std::string_view line) {
        // The line and its time are remembered because Settle finds the history entry by exactly
        // this pair.
        Line = line;
        Time = platform::now();
        Order.SetStatus(status);
        Order.GetHistory().Add(Line, Time);
    }
    // Passes the host's answer through, undoing the change when it is a refusal. Meant to be
    // called once, after Enter.
    bool Settle(bool accepted) {
        if (accepted) return true;
        Order.GetHistory().Remove(Line, Time);
        Order.SetStatus(OldStatus);
        Order.SetExecTime(OldExecTime);
        Order.SetAccountFixed(OldAccountFixed);
        return false;
    }

private:
    tCustomMTF5& Order;
    std::int32_t OldStatus;
    double OldExecTime;
    std::uint8_t OldAccountFixed;
    std::string Line;
    double Time = 0;
};

// Archive and annul: the execution time is the talk's start, or now.
template <class HostCommand>
bool CloseOrder(tCustomMTF5& order, std::int32_t status, std::string_view line, HostCommand&& command) {
    // Built ahead of SetExecTime so that a refused command also brings back the old execution
    // time.
    tStatusChange change(order);
    const double talkStart = order.GetTalkStart();
    // A start of 0 means there was no talk, which is also what ResetForDuplicate writes.
    order.SetExecTime(talkStart > 0 ? talkStart : platform::now());
    change.Enter(status, line);
    return change.Settle(command());
}

} // namespace

// Gives side A's call back to the session, but only in the returned mode; in other modes, or with
// no call or session, nothing happens. Archive, Annul and Postpone call it before the order
// changes status.
void tCustomMTF5::ReturnCallA() {
    const auto keepAlive = KeepAlive();
    const blank::CallRef call = GetCall(kSideA);
    if (!call || call->GetMode() != kReturnedCallMode) return;
    if (const blank::SessionRef session = GetSession()) session->SetCall(call.get());
}

// Does nothing for an order without a host. A loaded order first recovers its caller, from the
// call on side A or else from the first local phone, and only then checks whether the account is
// known. Failing to find the account does not stop it from going into service.
void tCustomMTF5::AfterCreate(bool loaded) {
    if (HostHandle == 0) return;
    const auto keepAlive = KeepAlive();
    if (loaded) {
        if (const blank::CallRef call = GetCall(kSideA)) {
            if (const blank::SessionRef session = GetSession())
                session->AttachSessionCall(call.get(), kSideA);
        } else if (const std::string first = FirstItem(LocPhones); !first.empty()) {
            IdentifyByNumber(first);
        }
        History.Add(kv::format("Взят оператором %d"_w, GetCurOper()), platform::now());
        // Identification above may already have found the account, so the refresh is made only if
        // it is still missing. The error goes both to the panel and to the operator.
        if (GetAccountState() == blank::asNone && !RefreshAccount(false)) {
            SetInfoText(LastError);
            ShowLastError();
        }
    } else {
        History.Add(kv::format("Создан оператором %d"_w, GetCurOper()), platform::now());
    }
    SetStatus(blank::stInService);
    ReadDirectories();
    // Skipped without an account, so that the error text put in the panel above is not
    // overwritten.
    if (GetAccountState() != blank::asNone) SetInfoText(BuildInfoText());
}

// Still the id the order was made with: the host is asked for it only once
// the order is made.
void tCustomMTF5::ReadDirectories() {
    // Having no currency list at all means both directories are skipped, the input zones included.
    // Otherwise each shared list is requested for this session, with a callback that fills it and
    // reports whether the lookup succeeded.
    if (!Currencies) return;
    const std::uint64_t session = GetTarSessionId().Bits();
    plugin::tSharedDirectories& shared = plugin::SharedDirectories();
    Currencies = shared.Get(plugin::tSharedDirectory::Currencies, session, [](StringList& list) {
        return plugin::LookupCurrencies(list) == plugin::kServiceOk;
    });
    InputZones = shared.Get(plugin::tSharedDirectory::InputZones, session, [](StringList& list) {
        return plugin::LookupInputZones(list) == plugin::kServiceOk;
    });
}

// Checks.

bool tCustomMTF5::CanAttachAs(char side) {
    // After the base class agrees, the side must carry no money: neither a sum on the order nor
    // one booked by its service. An unknown side is refused.
    if (!tRMTBlank::CanAttachAs(side)) return false;
    const auto nothingBooked = [](const Money& summ,
                                  const std::shared_ptr<blank::tBlankTarService>& service) {
        return summ == Money{} && (!service || service->GetBookedSum() == Money{});
    };
    if (side == kSideB) return nothingBooked(SummB, ServiceB);
    if (side == kSideA) return nothingBooked(SummA, ServiceA);
    return false;
}

bool tCustomMTF5::CanArchive() { return true; }
bool tCustomMTF5::CanAnnul() { return true; }

// Exact comparisons with zero: a negative total or duration also keeps the order out of the queue.
// The sum is tested first, so its message wins when both apply.
bool tCustomMTF5::CanPostpone() {
    if (GetTotalCost() != Money{}) {
        LastError = "Нельзя ставить в очередь бланки с суммой!"_w;
        return false;
    }
    if (TalkDuration != 0) {
        LastError = "Нельзя ставить в очередь бланки с разговором!"_w;
        return false;
    }
    return true;
}

// Checks run from the account through the destination to the local phone, then the tariffs, and
// the first failure supplies the text. The final side test can refuse without setting a text of
// its own.
bool tCustomMTF5::CanExecute() {
    const auto keepAlive = KeepAlive();
    // A refusal found while the form is loading its fields keeps the text
    // the operator is already looking at.
    const auto refuse = [this](std::string_view text) {
        if (!IsFormUpdating()) LastError = text;
        return false;
    };
    if (!tRMTBlank::CanExecute()) return false;
    if (GetAccountState() == blank::asNone) {
        // An earlier error is kept, since it may say why the account could not be had.
        if (!IsFormUpdating() && LastError.empty()) LastError = "Бланк не авторизован!"_w;
        return false;
    }
    // Tried before the destination is judged, as the tests below depend on its phones.
    if (IsBlank(DestPhones)) LookupPlaceNumbers();
    if (DestCode.empty() && IsBlank(DestPhones)) return refuse("Не введен код населенного пункта!"_w);
    if (GetDialList(kSideB).Count() == 0) return refuse("Не введен телефон вызываемого абонента!"_w);
    // A call already on side A replaces the local phone, and its missing tariff is forgiven below
    // as well.
    const bool callOnA = GetCall(kSideA) != nullptr;
    if (LocPhones.empty() && !callOnA) return refuse("Не введен телефон местного абонента!"_w);

    const std::string numberB = GetDialNumberB();
    const std::string numberA = GetDialNumberA();
    // Tariffs are checked only when both numbers are known. A negative cost marks a missing
    // tariff: costB of -1 refuses naming number B, while 0 passes as a valid price. A negative
    // total with a good costB is put down to number A.
    if (!numberB.empty() && !numberA.empty()) {
        Money costB;
        Money costAll;
        ComputeOrderCosts(GetOrderDuration(), costB, costAll);
        if (costB < Money{}) return refuse(NoTariffText(numberB));
        if (!callOnA && costAll < Money{}) return refuse(NoTariffText(numberA));
    }
    return (GetCall(kSideA) || CanUseSide(kSideA)) && (GetCall(kSideB) || CanUseSide(kSideB));
}

// Needs a known account, and refuses while the connection is in the connected state; a connection
// in another state does not prevent it.
bool tCustomMTF5::CanDuplicate() {
    if (GetAccountState() == blank::asNone) return false;
    const blank::ConnRef connection = GetConnection();
    return !connection || connection->GetState() != plugin::csConnected;
}

// The message starts as LastError and is updated on the way, so it can hold text even when the
// answer is true; callers should read it only after a refusal. The services are updated first,
// because both the duration and the cost below depend on them.
bool tCustomMTF5::CanAnnulNow(std::string& message) {
    const auto keepAlive = KeepAlive();
    message = LastError;
    UpdateServices();
    if (TalkDuration > 0) {
        message = "Нельзя аннулировать бланки с разговором!"_w;
        return false;
    }
    Money cost = GetTotalCost();
    // A zero total is not yet proof that nothing is owed when side B has no service or one merely
    // opened. The cost is then worked out from the tariff: with a total of 0 and a computed cost
    // of 5, the order cannot be annulled.
    if (cost == Money{} && (!ServiceB || ServiceB->GetState() == blank::tssOpened)) {
        if (GetAccountState() == blank::asNone) RefreshAccount(false);
        message = LastError;
        if (GetAccountState() != blank::asNone) {
            cost = CachedCost(TalkDuration, GetTarNumberB(), GetTarTime(), kNoChannel, GetTarItems(), false);
            message = LastError;
        }
    }
    if (cost > Money{}) {
        message = "Нельзя аннулировать бланки с суммой!"_w;
        return false;
    }
    StringList notes;
    // A note is demanded only when the list of allowed notes has something to choose from.
    if (SLNotes.empty() && GetAllowedNotes(notes) > 0) {
        message = "Нельзя аннулировать бланки без отметок!"_w;
        return false;
    }
    return true;
}

// Actions.

bool tCustomMTF5::Archive(std::int32_t keepCallA) {
    // Order matters here: the connection goes first, then side A, then the money check, and side B
    // only if that passes. The full sum is taken after both services are closed and before the
    // status changes, since the host may store the order during its command.
    const auto keepAlive = KeepAlive();
    LastError.clear();
    bool hadConnection = false;
    // Set only for a connection that is not in the connected state. In a live talk the connection
    // is left alone and neither call is hung up here.
    if (const blank::ConnRef connection = GetConnection();
        connection && connection->GetState() != plugin::csConnected) {
        hadConnection = true;
        connection->Release();
    }
    // A nonzero keepCallA leaves the caller on the line; Duplicate relies on this to pass the call
    // to the copy.
    if (hadConnection && keepCallA == 0)
        if (const blank::CallRef call = GetCall(kSideA)) HangUpCall(call, ServiceA.get());
    CloseServiceA(TalkDuration, {}, false);
    ReturnCallA();
    // A refusal here returns before side B is closed and before the status or history is touched.
    if (!CheckServicesMoney()) return false;
    if (hadConnection)
        if (const blank::CallRef call = GetCall(kSideB)) HangUpCall(call, ServiceB.get());
    CloseServiceB(TalkDuration, GetTarItems(), false);
    SetFullSumm(GetTotalCost());
    return DoArchive(keepCallA != 0);
}

bool tCustomMTF5::Annul(std::int32_t keepCallA) {
    const auto keepAlive = KeepAlive();
    LastError.clear();
    bool hadConnection = false;
    // Unlike Archive, this also ends a connection in the connected state; one already released
    // only sets the flag, so that the calls are still hung up below.
    if (const blank::ConnRef connection = GetConnection()) {
        hadConnection = true;
        if (connection->GetState() != plugin::csReleased) connection->Release();
    }
    const bool wasShown = IsShown();
    HideForm();
    ReturnCallA();
    std::string message;
    // Asked after the connection is released, so that a talk just ended counts. At this point
    // neither service has been closed, and a form that was visible comes back with the reason.
    if (!CanAnnulNow(message)) {
        LastError = message;
        if (wasShown) {
            ShowForm(kNoField);
            ShowLastError();
        }
        return false;
    }
    if (hadConnection && keepCallA == 0)
        if (const blank::CallRef call = GetCall(kSideA)) HangUpCall(call, ServiceA.get());
    CloseServiceA(TalkDuration, {}, false);
    // The money check is skipped when ChargeServicesOnly succeeds. When both fail, side B stays
    // open and the status is unchanged.
    bool result = ChargeServicesOnly() || CheckServicesMoney();
    if (result) {
        if (hadConnection)
            if (const blank::CallRef call = GetCall(kSideB)) HangUpCall(call, ServiceB.get());
        CloseServiceB(TalkDuration, GetTarItems(), false);
        SetFullSumm(GetTotalCost());
        result = DoAnnul(keepCallA != 0);
    }
    // Covers a failed money check and a host refusal alike. Here the form is shown even if it was
    // hidden before, so the operator sees the error.
    if (!result) {
        ShowForm(kNoField);
        ShowLastError();
    }
    return result;
}

bool tCustomMTF5::Postpone() {
    const auto keepAlive = KeepAlive();
    LastError.clear();
    ReturnCallA();
    // Brings the total up to date before it is tested. After a refusal LastError stays empty, and
    // the message appears only while the form is shown.
    UpdateServices();
    if (GetTotalCost() != Money{}) {
        if (IsShown()) ShowMessage("Нельзя ставить в очередь бланки с суммой!"_w);
        return false;
    }
    // The host is asked each time: hanging up side A may end the connection.
    if (GetConnection())
        if (const blank::CallRef call = GetCall(kSideA)) HangUpCall(call, ServiceA.get());
    CloseServiceA(TalkDuration, {}, false);
    if (GetConnection())
        if (const blank::CallRef call = GetCall(kSideB)) HangUpCall(call, ServiceB.get());
    CloseServiceB(TalkDuration, GetTarItems(), false);
    return DoPostpone();
}

// Tries to make the account active, checks the order and the money, then hands over to the base
// class. A view-only account stops here with false, like a missing one.
bool tCustomMTF5::Execute() {
    const auto keepAlive = KeepAlive();
    LastError.clear();
    if (GetAccountState() != blank::asActive && !RefreshAccount(true)) {
        if (GetAccountState() == blank::asNone) SetInfoText(LastError);
        ShowLastError();
    }
    if (GetAccountState() != blank::asActive) return false;

    // Taken once, so the whole attempt follows the same path: an order that already has a
    // connection skips CanExecute and the lookup of place numbers.
    const bool hasConnection = GetConnection() != nullptr;
    bool result = false;
    // A refusal or warning the operator was shown on the way is not shown a
    // second time at the end.
    std::string shown;
    const auto showLastError = [&] {
        ShowLastError();
        shown = LastError;
    };
    const auto execute = [&] {
        if (!hasConnection && !CanExecute()) {
            showLastError();
            return;
        }
        // Cleared so that a text found after the money check must have come from that check; the
        // tests for an empty LastError depend on it.
        LastError.clear();
        // Too little money has three outcomes. A host reason code ends the attempt with the tariff
        // error, and a call already on side A ends it with the plain message. With neither, the
        // operator is warned and execution goes on below.
        if (!MoneyAllowsTalk()) {
            if (GetHostReasonCode() != 0) {
                if (LastError.empty()) LastError = TarErrorText();
                return;
            }
            if (GetCall(kSideA)) {
                LastError = "Недостаточно денег для разговора."_w;
                return;
            }
            if (LastError.empty()) LastError = "Недостаточно денег для разговора."_w;
            showLastError();
        }
        if (!hasConnection) {
            LookupPlaceNumbers();
            NewLocPhones.clear();
            NewDestPhones.clear();
        }
        result = tRMTBlank::Execute();
    };
    execute();
    // Asked again: executing may have given the order its connection.
    if (!GetConnection()) {
        if (LastError != shown) ShowLastError();
        RefreshAccount(false);
    }
    return result;
}

// Returns the copy, or null when the kind is out of range, annulment is refused or no copy can be
// made. The copy is created first, the source is closed next, and the copy then receives the call
// and is shown. A source that could not be closed does not take the copy away.
std::shared_ptr<blank::tRMTBlank> tCustomMTF5::Duplicate(std::int32_t kind) {
    const auto keepAlive = KeepAlive();
    const bool wasShown = IsShown();
    HideForm();
    LockSession();
    // Tracks whether this method still holds the session lock, since closeSource gives it up for a
    // while; finish unlocks only if it is true.
    bool locked = true;
    bool closed = false;
    std::shared_ptr<tCustomMTF5> copy;

    // Each lock of a session is paired with its unlock, also when a step
    // fails on the way.
    const auto handOver = [&](const blank::CallRef& callA) {
        copy->LockSession();
        try {
            // Applies only to a source that stays open with a connection; a closed one has already
            // been through Archive or Annul.
            if (!closed && GetConnection())
                if (const blank::SessionRef session = GetSession()) session->KeepConnection();
            // The copy learns its caller from the moved call or, without one, from the first local
            // phone, which ResetForDuplicate leaves in place.
            if (callA) {
                if (const blank::SessionRef session = copy->GetSession())
                    session->AttachSessionCall(callA.get(), kSideA);
            } else if (const std::string first = FirstItem(copy->GetLocPhones()); !first.empty()) {
                copy->IdentifyByNumber(first);
            }
            copy->ShowForm(kNoField);
        } catch (...) {
            copy->UnlockSession();
            throw;
        }
        copy->UnlockSession();
    };
    const auto closeSource = [&] {
        if (kind == dkKeep) {
            // A kept order that has no cost yet gets its account and form refreshed; one with a
            // cost is left as it is.
            if (!(GetTotalCost() > Money{})) {
                if (GetAccountState() == blank::asActive) RefreshAccount(false);
                RefreshForm();
            }
            return;
        }
        // The lock is given up before closing and taken again only if closing fails, so the unlock
        // in finish still has its pair.
        UnlockSession();
        locked = false;
        // The argument 1 keeps side A's call up, because the copy is about to take it over.
        closed = kind == dkArchive ? Archive(1) : Annul(1);
        if (closed) return;
        LockSession();
        locked = true;
    };
    const auto duplicate = [&] {
        if (kind < dkKeep || kind > dkAnnul) return;
        std::string message;
        // Asked before the copy exists, so a refusal leaves no stray order behind. Annul asks
        // again later, after releasing the connection.
        if (kind == dkAnnul && !CanAnnulNow(message)) {
            LastError = message;
            ShowLastError();
            return;
        }
        copy = std::dynamic_pointer_cast<tCustomMTF5>(tRMTBlank::Duplicate(kind));
        if (!copy) {
            LastError = "Не удается создать дубль бланка!"_w;
            ShowLastError();
            return;
        }
        copy->ResetForDuplicate();
        blank::CallRef callA = GetCall(kSideA);
        // Only a call on side A on the line moves to the copy.
        if (callA && callA->GetLineState() != plugin::kOnLine) callA.reset();
        // The call is put with the source's session before the source is closed, and the local
        // reference is kept for handOver.
        if (callA)
            if (const blank::SessionRef session = GetSession()) session->SetCall(callA.get());
        closeSource();
        handOver(callA);
    };
    const auto finish = [&] {
        // The source's form returns only if it was visible, the order is still open and there is
        // no copy. A kept order therefore stays hidden behind its copy. This runs on success and
        // on exceptions alike.
        if (!closed && wasShown && !copy) ShowForm(kNoField);
        if (locked) UnlockSession();
    };
    try {
        duplicate();
    } catch (...) {
        finish();
        throw;
    }
    finish();
    return copy;
}

// Wipes what belongs to the source's own talk: notes, numbers, times, sums and the fixed-account
// flag. A new per-talk field must be reset here too, or the copy would start with the old order's
// value.
void tCustomMTF5::ResetForDuplicate() {
    const double now = platform::now();
    // The time only moves forward: one already set for later than now is kept.
    if (now > GetProcTime()) SetProcTime(now);
    SLNotes.clear();
    NumberA.clear();
    NumberB.clear();
    TalkStart = 0;
    TalkEnd = 0;
    TalkDuration = 0;
    FullSumm = Money{};
    SummA = Money{};
    SummB = Money{};
    AccountFixed = 0;
}

// Status changes.

bool tCustomMTF5::DoArchive(bool keepCallA) {
    const auto keepAlive = KeepAlive();
    // The base class command runs inside CloseOrder, after the new status and history line are in
    // place, and its answer decides whether they stay.
    return CloseOrder(*this, blank::stArchived, "Архивирован"_w,
                      [&] { return tRMTBlank::Archive(keepCallA ? 1 : 0); });
}

bool tCustomMTF5::DoAnnul(bool keepCallA) {
    const auto keepAlive = KeepAlive();
    return CloseOrder(*this, blank::stAnnulled, "Аннулирован"_w,
                      [&] { return tRMTBlank::Annul(keepCallA ? 1 : 0); });
}

bool tCustomMTF5::DoPostpone() {
    const auto keepAlive = KeepAlive();
    tStatusChange change(*this);
    // Changed after the snapshot, so a refused postponement restores the old flag. Unlike closing,
    // this leaves the execution time as it was.
    if (GetAccountState() != blank::asNone) SetAccountFixed(1);
    change.Enter(blank::stPostponed, "Отложен"_w);
    return change.Settle(tRMTBlank::Postpone());
}

} // namespace kv::callorder
