/*
 * Answers for a blank by asking the host under its handle, by reading the blank's own fields, or
 * with neutral defaults. With host handle 0 the order number, order time and host time come from
 * the fields alone. Form work checks first that the module's form is bound to this blank and
 * visible, and several call events commit the form's input before they go on. Methods such as
 * GetOrderTime hold the result of KeepAlive while they call out, because they touch the blank
 * again afterwards. The class reference at the end takes a general blank and forwards to the
 * matching method here.
 */
#include "blank/rmt_blank.h"

#include "blank/blank_error.h"
#include "blank/blank_form.h"
#include "blank/blank_message.h"
#include "platform/clock.h"
#include "plugin/descriptor.h"
#include "plugin/frame.h"
#include "plugin/rmt_proxies.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"
#include "rtl/format.h"

#include <cmath>

namespace kv::blank {

using namespace kv::literals;

namespace {

constexpr std::int32_t kOperatorParam = 1;
constexpr std::int32_t kHostParam3 = 3;
constexpr std::int32_t kTalkMarginParam = 101;
constexpr std::int32_t kDefaultTalkMargin = 30;
constexpr std::uint32_t kTariffBaseMask = 0xF;
constexpr std::int32_t kNoTariffBase = 15;

// Drops the seconds by counting whole minutes and going back to days: 12:34:56 becomes 12:34:00.
// Truncation goes towards zero, so a time before day 0 moves forward instead of back.
double StartOfMinute(double time) { return std::trunc(time * kMinutesPerDay) / kMinutesPerDay; }

// Turns a null call into an exception before anything is read from it. The reference answered is
// good only while the caller's CallRef holds the call.
const plugin::tRMTCall& NeedCall(const CallRef& call) {
    if (!call) throw BlankOperationError("the operation needs a call");
    return *call;
}

// For requests whose failure must not stop what follows.
template <class Request>
void Quietly(Request&& request) noexcept {
    // Being noexcept, this must let nothing out: an exception that escaped would end the process.
    // The failure is dropped without a trace, so it suits only requests whose outcome nobody
    // needs.
    try {
        request();
    } catch (...) {
    }
}

// The session stays locked while the host prints, and is unlocked also when
// printing fails; the failure then goes on to the caller.
template <class PrintRequest>
void PrintWhileLocked(const SessionRef& session, PrintRequest&& print) {
    // Unlocking is quiet so that a failure in it cannot take the place of the printing failure
    // being passed on. It is requested even when the lock request failed, since that failure is
    // not remembered.
    const auto unlock = [&] {
        if (session) Quietly([&] { session->RequestUnlock(); });
    };
    if (session) Quietly([&] { session->RequestLock(); });
    try {
        print();
    } catch (...) {
        unlock();
        throw;
    }
    // This stands outside the try block, so each path unlocks once: here after success, in the
    // handler after a failure.
    unlock();
}

} // namespace

// The parameters come high half first, but the identifier is built low half first; swapping either
// order would mix up the halves.
tRMTBlank::tRMTBlank(std::uint32_t hostHandle, std::uint32_t sessionHandle, std::int32_t tarSessionHigh,
                     std::int32_t tarSessionLow)
    : tInternalClass(hostHandle), SessionHandle(sessionHandle), TarSessionId{tarSessionLow, tarSessionHigh} {
    // One clock reading serves both times, so ProcTime is the start of the very minute OrderTime
    // lies in, even when the minute turns during construction.
    const double now = platform::now();
    ProcTime = StartOfMinute(now);
    OrderTime = now;
    FirstOper = plugin::rqHostParam(kOperatorParam, -1);
}

// Form is cleared before the form unbinds, so the form does not commit its
// input into the parts of the blank that are already gone. The module's form
// is asked directly: it must forget this blank even if the blank lost track
// of it.
tRMTBlank::~tRMTBlank() {
    Form = nullptr;
    // Quiet because a destructor must not let an exception out. The form is unbound only if it
    // still shows this blank; otherwise it would lose another blank's binding.
    Quietly([this] {
        tBlankFormLink* form = ModuleBlankForm();
        if (form && BoundTo(form)) form->BindBlank(nullptr);
    });
}

// Non-virtual operations.

plugin::tTarSessionId tRMTBlank::GetTarSessionId() {
    // A scratch blank (host handle 0) is no blank of the host's to ask about.
    if (!TarSessionId.None() || HostHandle == 0) return TarSessionId;
    // The answer is not stored, so as long as the blank has no identifier of its own each call
    // asks the host again.
    return plugin::rqBlankTarSessionId(HostHandle);
}

// The call's details are read and the history line is written before the hook runs, so the entry
// is there even if an override of the hook throws. A null call throws before anything is recorded.
void tRMTBlank::AttachCall(const CallRef& call) {
    const auto keepAlive = KeepAlive();
    const plugin::tRMTCall& c = NeedCall(call);
    const std::string info = c.GetInfo();
    const std::int32_t channel = c.GetChannel();
    const std::string number = c.GetAni();
    // Without info the line leaves out its last field altogether, rather than showing it empty.
    History.Add(info.empty()
                    ? kv::format("Присоединен вызов [Канал=%d,АОН=%s]"_w, channel, number)
                    : kv::format("Присоединен вызов [Канал=%d,АОН=%s,Инф.=%s]"_w, channel, number, info),
                platform::now());
    OnCallAttached(call);
}

// Works as AttachCall does, history first and hook second, but the line never carries the call's
// info.
void tRMTBlank::DetachCall(const CallRef& call) {
    const auto keepAlive = KeepAlive();
    const plugin::tRMTCall& c = NeedCall(call);
    const std::int32_t channel = c.GetChannel();
    const std::string number = c.GetAni();
    History.Add(kv::format("Отсоединен вызов [Канал=%d,АОН=%s]"_w, channel, number), platform::now());
    OnCallDetached(call);
}

void tRMTBlank::LockSession() {
    // Does nothing without a session. Unlike the locking around printing, a failed request reaches
    // the caller.
    if (const SessionRef session = GetSession()) session->RequestLock();
}

void tRMTBlank::UnlockSession() {
    if (const SessionRef session = GetSession()) session->RequestUnlock();
}

const tRMTBlankClass& tRMTBlank::BlankClass() const {
    // The blank's own class goes first, then the one the module registered. The cast gives null
    // both for no registered class and for one of another type, so both cases end in the exception
    // below.
    if (ClassRef) return *ClassRef;
    if (const auto* registered = dynamic_cast<const tRMTBlankClass*>(plugin::Descriptor().BlankClass))
        return *registered;
    throw BlankOperationError("the blank has no class");
}

std::uint32_t tRMTBlank::GetObjectKey() const {
    const plugin::tObjectManager* manager = plugin::ObjectManager();
    return manager ? manager->BlankKey(this) : 0;
}

// The stored pointer counts only while it equals the module's present form. It is compared, not
// followed, so a form that has since been replaced is not touched; callers must expect null.
tBlankFormLink* tRMTBlank::GetForm() const { return Form && Form == ModuleBlankForm() ? Form : nullptr; }

// Follows the pointer without a check, so callers test for null first.
bool tRMTBlank::BoundTo(const tBlankFormLink* form) const { return form->CurrentBlank() == this; }

// Slots 2 .. 6.

void tRMTBlank::SetForm(tBlankFormLink* form) {
    // Hiding has to come before the assignment below: GetForm finds the form through the member
    // that is about to be cleared.
    if (!form && IsShown()) {
        const auto keepAlive = KeepAlive();
        GetForm()->Hide();
    }
    Form = form;
}

bool tRMTBlank::IsFormUpdating() {
    const tBlankFormLink* form = GetForm();
    // Asks only about the module's form being in an update; it need not be visible or bound to
    // this blank.
    return form && form->UpdateDepth() > 0;
}

std::string tRMTBlank::GetInfoText() { return InfoText; }
void tRMTBlank::SetInfoText(std::string_view text) { InfoText = text; }

std::int32_t tRMTBlank::GetTariffBase() {
    // The tariff base is the low four bits of the identifier's high half: 0x23 gives 3, while 0x2F
    // gives 15, which stands for none and is answered as -1. The cast to unsigned keeps the
    // masking free of sign questions.
    const auto base =
        static_cast<std::int32_t>(static_cast<std::uint32_t>(GetTarSessionId().High) & kTariffBaseMask);
    return base == kNoTariffBase ? -1 : base;
}

// Slots 7 .. 12.

std::int32_t tRMTBlank::GetHostReasonCode() { return plugin::rqBlankReasonCode(HostHandle); }
std::int32_t tRMTBlank::GetHostInputZone() { return plugin::rqBlankInputZone(HostHandle); }
std::string tRMTBlank::GetHostNumberA() { return plugin::rqBlankNumberA(HostHandle); }

// Looked up by handle on every call and not kept, so callers that need the same session twice
// should hold the reference. Null when there is no object manager.
SessionRef tRMTBlank::GetSession() {
    plugin::tObjectManager* manager = plugin::ObjectManager();
    return manager ? manager->SessionFor(SessionHandle) : nullptr;
}

// The host's number is passed on without being stored, so OrderNo matters only for a blank without
// a host handle.
std::int32_t tRMTBlank::GetOrderNo() { return HostHandle ? plugin::rqBlankOrderNo(HostHandle) : OrderNo; }

double tRMTBlank::GetOrderTime() {
    if (!HostHandle) return OrderTime;
    const auto keepAlive = KeepAlive();
    const double answer = plugin::rqBlankOrderTime(HostHandle);
    // The host's answer replaces the creation time set by the constructor. The member is written
    // after the call out, which is why the blank is kept alive across it.
    OrderTime = answer;
    return answer;
}

// Slots 13 .. 22.

double tRMTBlank::GetProcTime() { return ProcTime; }
void tRMTBlank::SetProcTime(double value) { ProcTime = value; }
double tRMTBlank::GetExecTime() { return ExecTime; }
void tRMTBlank::SetExecTime(double value) { ExecTime = value; }
std::int32_t tRMTBlank::GetPriorityKey() { return PriorityKey; }
void tRMTBlank::SetPriorityKey(std::int32_t value) { PriorityKey = value; }
std::int32_t tRMTBlank::GetOrderDuration() { return OrderDuration; }
void tRMTBlank::SetOrderDuration(std::int32_t value) { OrderDuration = value; }
std::int32_t tRMTBlank::GetStatus() { return Status; }
void tRMTBlank::SetStatus(std::int32_t value) { Status = value; }

// Slots 23 .. 33.

std::int32_t tRMTBlank::GetFirstOper() { return FirstOper; }
// Set by Close and Postpone from the operator current at that moment, whereas FirstOper is taken
// once at construction.
std::int32_t tRMTBlank::GetLastOper() { return LastOper; }
double tRMTBlank::GetCloseTime() { return CloseTime; }

double tRMTBlank::GetHostTime() {
    if (!HostHandle) return HostTime;
    const auto keepAlive = KeepAlive();
    const double answer = plugin::rqBlankHostTime(HostHandle);
    HostTime = answer;
    return answer;
}

// Asked afresh each time, so it follows a change of operator while the blank exists.
std::int32_t tRMTBlank::GetCurOper() { return plugin::rqHostParam(kOperatorParam, -1); }
std::int32_t tRMTBlank::GetHostParam3() { return plugin::rqHostParam(kHostParam3, -1); }

CallRef tRMTBlank::GetSessionCall() {
    const SessionRef session = GetSession();
    return session ? session->QueryCall() : nullptr;
}

CallRef tRMTBlank::GetCall(char side) { return plugin::rqBlankCall(HostHandle, side); }
ConnRef tRMTBlank::GetConnection() { return plugin::rqBlankConnection(HostHandle); }

bool tRMTBlank::IsShown() {
    const tBlankFormLink* form = GetForm();
    // The order matters: GetForm may answer null, and BoundTo would follow it. After a true answer
    // callers use GetForm without another check.
    return form && BoundTo(form) && form->Visible();
}

std::string tRMTBlank::GetSides() { return {kSideA, kSideB}; }

// Slots 34 .. 43.

std::int32_t tRMTBlank::GetTalkDuration() { return 0; }
void tRMTBlank::SetTalkDuration(std::int32_t) {}
std::int32_t tRMTBlank::GetSideValue(char) { return 0; }
void tRMTBlank::SetSideValue(char, std::int32_t) {}
std::int32_t tRMTBlank::GetAllowedDuration() { return 0; }
std::int32_t tRMTBlank::GetSideValue2(char) { return 0; }
std::int32_t tRMTBlank::Spare40() { return 0; }
void tRMTBlank::Spare41() {}
std::int32_t tRMTBlank::Spare42() { return 0; }
void tRMTBlank::Spare43() {}

// Slots 44 .. 50.

std::int32_t tRMTBlank::GetTag1() { return Tag1; }
void tRMTBlank::SetTag1(std::int32_t value) { Tag1 = value; }
std::int32_t tRMTBlank::GetTag2() { return Tag2; }
void tRMTBlank::SetTag2(std::int32_t value) { Tag2 = value; }
std::string tRMTBlank::GetDisplayNumberB() { return {}; }
std::string tRMTBlank::GetDisplayNumberA() { return {}; }
Money tRMTBlank::GetTotalCost() { return {}; }

// Slots 51 .. 55.

plugin::tRMTDialAddressList& tRMTBlank::GetDialList(char side) {
    // Lists are filed under the side as a one-character name and made on first request, so asking
    // for a side is enough to create its entry.
    const std::string name(1, side);
    std::optional<std::size_t> index = DialLists.indexOf(name);
    if (!index) index = DialLists.add(name);
    auto list = DialLists.object<plugin::tRMTDialAddressList>(*index);
    // An entry may exist without an object. The new list is handed to DialLists before returning,
    // because the reference answered must outlive the local pointer.
    if (!list) {
        list = std::make_shared<plugin::tRMTDialAddressList>();
        DialLists.setObject(*index, list);
    }
    return *list;
}

std::string tRMTBlank::GetColumnText(std::int32_t index) {
    switch (index) {
    case 0: {
        const char* name = BlankClass().GetTypeName();
        // A class may have no type name; making a string from a null pointer would be undefined,
        // so it becomes the empty text.
        return name ? name : "";
    }
    case 1:
        return {};
    default:
        // This is a text of length three made of NUL bytes, not an empty one: a test for emptiness
        // fails, though a reader of C strings sees nothing.
        return std::string(3, '\0');
    }
}

std::int32_t tRMTBlank::GetServiceFlag() { return 0; }
std::int32_t tRMTBlank::GetTag3() { return Tag3; }
std::string tRMTBlank::GetSideText(char, std::int32_t) { return {}; }

// Slots 56 .. 59.

bool tRMTBlank::ReloadFromHost() {
    const auto keepAlive = KeepAlive();
    const std::optional<std::string> data = plugin::rqBlankData(HostHandle);
    // No data from the host answers false without loading, while empty data is still loaded with
    // length 0. The buffer lives only until this returns, so an override of LoadFromBuffer must
    // copy what it keeps.
    return data && LoadFromBuffer(data->data(), static_cast<std::int32_t>(data->size()));
}

bool tRMTBlank::NotifyHost() { return plugin::rqBlankNotify(HostHandle); }

// The base has nothing to store: it reports success with length 0 and leaves the area untouched.
// LoadFromBuffer likewise accepts anything and reads nothing.
bool tRMTBlank::SaveToBuffer(std::span<char>, std::int32_t& length, std::int32_t& result) {
    length = 0;
    result = plugin::rcOk;
    return true;
}

bool tRMTBlank::LoadFromBuffer(const char*, std::int32_t) { return true; }

// Slots 71 .. 74.

void tRMTBlank::RefreshForm() {
    const auto keepAlive = KeepAlive();
    if (IsShown()) GetForm()->RefreshFromBlank();
}

void tRMTBlank::AfterCreate(bool) {}
void tRMTBlank::OnTimer() {}

void tRMTBlank::UpdateFormState() {
    const auto keepAlive = KeepAlive();
    if (!IsShown()) return;
    tBlankFormLink* form = GetForm();
    form->ShowSourceIcon();
    form->UpdateEnabling();
}

// Slots 75 .. 94.

void tRMTBlank::OnCallAttached(const CallRef&) { CommitFormInput(); }
void tRMTBlank::OnCallDetached(const CallRef&) { CommitFormInput(); }
void tRMTBlank::OnCallReleased(const CallRef&, std::int32_t) { CommitFormInput(); }
void tRMTBlank::OnCallTariffData(const CallRef&) {}
void tRMTBlank::OnCallStateChanged(const CallRef&) {}
// The state of the call serves as the answer; a null call throws through NeedCall.
std::int32_t tRMTBlank::GetCallReadiness(const CallRef& call) { return NeedCall(call).GetState(); }

bool tRMTBlank::OnCallConnected(const CallRef&) {
    CommitFormInput();
    return true;
}

bool tRMTBlank::QueryProceed() {
    CommitFormInput();
    return true;
}

void tRMTBlank::OnExecuteStart() {}

// The margin is the host's and distrusted: the difference is taken in 64 bits.
bool tRMTBlank::OnTalkCheck() {
    const auto keepAlive = KeepAlive();
    const std::int32_t margin = plugin::rqHostParam(kTalkMarginParam, kDefaultTalkMargin);
    const std::int32_t allowed = GetAllowedDuration();
    // With 120 allowed and a margin of 30, a talk of 90 is not yet near its end and one of 91 is.
    // A negative allowance never warns. The base values of 0 and 0 with margin 30 give -30 < 0, so
    // they do count as near the end.
    const bool nearEnd = allowed >= 0 && std::int64_t{allowed} - margin < std::int64_t{GetTalkDuration()};
    const ConnRef connection = GetConnection();
    if (!connection) throw BlankOperationError("talk check without a connection");
    // Called with false as well, so the connection hears at every check whether the warning
    // applies.
    connection->Warn(nearEnd);
    return true;
}

void tRMTBlank::OnResetTarTime() {}
void tRMTBlank::OnBackToOpen() {}

bool tRMTBlank::CanConnectSides() {
    CommitFormInput();
    return true;
}

void tRMTBlank::ConnectSides() {}
void tRMTBlank::OnTalkEvent(std::uint8_t) {}
void tRMTBlank::OnTalkEnd(std::int32_t, std::uint8_t) {}
void tRMTBlank::OnNotice(std::int32_t) {}
void tRMTBlank::OnCallInfoChanged(const CallRef&) {}
void tRMTBlank::OnIntList(std::int32_t, std::span<const std::int32_t>, std::uint8_t) {}
bool tRMTBlank::CanUseCall(const CallRef&) { return true; }

// Slots 95 .. 100.

void tRMTBlank::ShowMessage(std::string_view text) {
    // An empty text sends no request, so callers can pass a message on without testing it.
    if (!text.empty()) plugin::rqShowMessage(HostHandle, text);
}

bool tRMTBlank::ShowForm(std::int32_t fieldKind) {
    const auto keepAlive = KeepAlive();
    tBlankFormLink* form = ModuleBlankForm();
    if (!form) return false;
    // The form may still be showing another blank, so it is hidden before it changes over to this
    // one.
    if (form->Visible()) form->Hide();
    form->BindBlank(this);
    // Form is not set here, so IsShown can be true only if binding led to it being set and the
    // form became visible. Otherwise no field is focused and the answer is false.
    return IsShown() && form->FocusField(fieldKind);
}

void tRMTBlank::HideForm() {
    const auto keepAlive = KeepAlive();
    // Only a form that shows this blank is unbound; one bound elsewhere is left alone. The link is
    // dropped in either case, and from then on GetForm answers null.
    if (IsShown()) GetForm()->BindBlank(nullptr);
    Form = nullptr;
}

void tRMTBlank::CommitFormInput() {
    const auto keepAlive = KeepAlive();
    // Does nothing once Form is null, which is what the destructor relies on when it clears the
    // member before unbinding.
    if (IsShown()) GetForm()->CommitInput();
}

void tRMTBlank::Print() {
    const auto keepAlive = KeepAlive();
    // The session is looked up once, so the one unlocked is the one that was locked. The key and
    // the template are fetched inside the request, so a blank without a class throws there and the
    // session is still unlocked.
    PrintWhileLocked(GetSession(), [this] {
        plugin::rqBlankPrint(HostHandle, GetObjectKey(), BlankClass().PrintTemplateId());
    });
}

void tRMTBlank::PrintAs(std::int32_t templateId) {
    const auto keepAlive = KeepAlive();
    PrintWhileLocked(GetSession(), [&] { plugin::rqBlankPrintAs(HostHandle, GetObjectKey(), templateId); });
}

// Slots 101 .. 111.

bool tRMTBlank::CanAttachAs(char side) { return (side == kSideA || side == kSideB) && !GetCall(side); }

bool tRMTBlank::CanArchive() { return true; }
bool tRMTBlank::CanAnnul() { return true; }
bool tRMTBlank::CanPostpone() { return true; }
bool tRMTBlank::CanExecute() { return true; }
bool tRMTBlank::CanDuplicate() { return !GetConnection(); }

// Operator and time are recorded before the command goes out, so they are in place while the host
// carries it out. The answer is the host's, and a refusal does not take them back.
bool tRMTBlank::Close(bool (*hostCommand)(std::uint32_t key)) {
    const auto keepAlive = KeepAlive();
    LastOper = GetCurOper();
    CloseTime = platform::now();
    return hostCommand(HostHandle);
}

// Archiving and annulling differ only in the host command; the base ignores the argument.
bool tRMTBlank::Archive(std::int32_t) { return Close(&plugin::rqBlankArchive); }
bool tRMTBlank::Annul(std::int32_t) { return Close(&plugin::rqBlankAnnul); }

bool tRMTBlank::Postpone() {
    const auto keepAlive = KeepAlive();
    // A postponed blank is not closed, so the operator is recorded but CloseTime stays as it was.
    LastOper = GetCurOper();
    return plugin::rqBlankPostpone(HostHandle);
}

bool tRMTBlank::Execute() { return plugin::rqBlankExecute(HostHandle); }

std::shared_ptr<tRMTBlank> tRMTBlank::Duplicate(std::int32_t) {
    // Null both when the host gives no copy and when the copy is not of this class, so callers
    // must check.
    return std::dynamic_pointer_cast<tRMTBlank>(plugin::rqBlankDuplicate(HostHandle));
}

// Slots 112 .. 118.

bool tRMTBlank::CanUseSide(char) { return true; }
bool tRMTBlank::HasCallOn(char side) { return GetCall(side) != nullptr; }
bool tRMTBlank::IsReadyToTalk() { return true; }

tNumberForms tRMTBlank::TranslateNumber(std::string_view number) {
    const std::string text(number);
    // Without numbering rules of its own the base gives the number unchanged in all three forms.
    return {text, text, text};
}

std::int32_t tRMTBlank::LookupNumber(std::string_view) { return 0; }
std::int32_t tRMTBlank::Spare117() { return 0; }

void tRMTBlank::ShowLastError() {
    const auto keepAlive = KeepAlive();
    // The error is not cleared by showing it, so a second call shows it again.
    if (!LastError.empty()) ShowMessage(LastError);
}

// The class reference.

bool tRMTBlankClass::LoadFromBuffer(plugin::tInternalClass& blank, const char* data,
                                    std::int32_t length) const {
    // The class reference holds no state of the blank: it turns the general blank into this class
    // and calls the method, so an override in a derived blank takes effect.
    return AsBlank(blank).LoadFromBuffer(data, length);
}

void tRMTBlankClass::AfterCreate(plugin::tInternalClass& blank, bool fromData) const {
    AsBlank(blank).AfterCreate(fromData);
}

void tRMTBlankClass::ForgetTarSessionId(plugin::tInternalClass& blank) const {
    AsBlank(blank).ForgetTarSessionId();
}

// Manager message 3 keeps the value area alone: a macro whose only answer is
// its text is not expanded for it.
void tRMTBlankClass::ExpandMacro(plugin::tInternalClass& blank, std::int32_t templateId,
                                 std::string_view name, const ByteView& valueArea) const {
    if (tRMTBlank::IsTextOnlyMacro(name)) return;
    // The value area goes along by address and no optional last argument is given.
    AsBlank(blank).ExpandMacro(templateId, name, &valueArea, std::nullopt);
}

bool tRMTBlankClass::HandleBlankMessage(plugin::tInternalClass& blank, std::uint32_t code, void* buffer,
                                        std::int32_t* result) const {
    // The parameter called blank does not hide the namespace here, because a name before the
    // double colon is looked up among namespaces and types only.
    return blank::RunBlankMessage(AsBlank(blank), code, buffer, result);
}

} // namespace kv::blank
