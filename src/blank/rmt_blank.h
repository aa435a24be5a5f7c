// The base of every blank (order) the module keeps for the host: the fields
// every kind of order has and the virtual operations, in their fixed slot
// order, with the base behaviour the derived blanks refine.
//
// The host may free a blank while answering one of its requests. A blank is
// owned by shared pointers (the registry's and those of the operations under
// way), and every operation that touches the blank after a host request holds
// the blank itself until it returns.
#pragma once

#include "blank/blank_history.h"
#include "plugin/blank_class.h"
#include "plugin/dial_address.h"
#include "plugin/host_requests.h"
#include "plugin/internal_class.h"
#include "rtl/byte_view.h"
#include "rtl/money.h"
#include "rtl/string_list.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kv::plugin {
class tRMTCall;
class tRMTConn;
class tRMTSession;
} // namespace kv::plugin

namespace kv::blank {

class KeyValueText;
class KeyValueWriter;

class tBlankFormLink;
class tRMTBlankClass;

using CallRef = std::shared_ptr<plugin::tRMTCall>;
using ConnRef = std::shared_ptr<plugin::tRMTConn>;
using SessionRef = std::shared_ptr<plugin::tRMTSession>;

// Sides of an order, passed as their letter.
inline constexpr char kSideA = 'A'; // the calling, ordering and paying subscriber
inline constexpr char kSideB = 'B'; // the called subscriber

enum tBlankStatus : std::int32_t {
    stNew = -1,
    stPostponed = 1,
    stInService = 2,
    stArchived = 5,
    stAnnulled = 6,
};

// The three forms of a telephone number the host's number rules give.
struct tNumberForms {
    std::string First;
    std::string Second;
    std::string Third;
};

// Kinds of value in the value record of a print macro.
enum tMacroValueKind : std::uint8_t {
    mvText = 1,
    mvInteger = 2,
    mvMoney = 3,
    mvDateTime = 5,
};

// Stores a typed value into a macro value record (kind at 0, room in and
// count out at 1, value bytes from 3): nothing without a record; no data
// stores 0 bytes; never more bytes than the room. A failure while copying
// leaves the count as it was.
void SetMacroValue(const ByteView* record, tMacroValueKind kind, const void* data, std::size_t length);

class tRMTBlank : public plugin::tInternalClass {
public:
    // Made through a class reference's Create (a constructor cannot be
    // virtual); the two words become TarSessionId. Asks the host for the
    // operator at the workstation.
    tRMTBlank(std::uint32_t hostHandle, std::uint32_t sessionHandle, std::int32_t tarSessionHigh,
              std::int32_t tarSessionLow);
    // Hides the form without committing its input: there is no blank left
    // to write it into.
    ~tRMTBlank() override;

    // Non-virtual operations.

    // The stored id unless it is none; else the host's (all ones when the
    // host does not answer). The host's answer is not kept.
    plugin::tTarSessionId GetTarSessionId();
    // Blank messages 0x30018 and 0x30019: a history line, then the event.
    // Both need a call.
    void AttachCall(const CallRef& call);
    void DetachCall(const CallRef& call);
    // rqSessionLock and rqSessionUnlock, sent as a pair around work on the
    // blank; nothing is sent for a blank without a session.
    void LockSession();
    void UnlockSession();

    // The class reference that created the blank (or, for a blank made
    // without one, the registered class). Throws BlankOperationError when
    // there is neither.
    const tRMTBlankClass& BlankClass() const;
    // The handle the registry gave the blank; 0 while it is not registered.
    std::uint32_t GetObjectKey() const;

    std::uint32_t GetSessionHandle() const { return SessionHandle; }
    void SetSessionHandle(std::uint32_t handle) { SessionHandle = handle; }
    std::int32_t TarSessionLow() const { return TarSessionId.Low; }
    std::int32_t TarSessionHigh() const { return TarSessionId.High; }
    // From now on GetTarSessionId asks the host.
    void ForgetTarSessionId() { TarSessionId = {}; }

    // The form that shows the blank, only while it is still the module's
    // form: a form the module has freed is never reached through a blank.
    tBlankFormLink* GetForm() const;
    bool IsReadOnly() const { return ReadOnly; }
    void SetReadOnly(bool value) { ReadOnly = value; }
    std::int32_t GetDisplayCount() const { return DisplayCount; }
    void CountDisplay() { ++DisplayCount; }
    const std::string& GetLastError() const { return LastError; }
    void SetLastError(std::string text) { LastError = std::move(text); }
    tBlankHistory& GetHistory() { return History; }
    const tBlankHistory& GetHistory() const { return History; }

    // Virtual operations, in slot order.

    // Slots 0, 1: the key/value text.
    virtual std::string SaveToText();
    virtual void LoadFromText(std::string_view text);
    // Slots 2 .. 6.
    virtual void SetForm(tBlankFormLink* form);
    virtual bool IsFormUpdating();
    virtual std::string GetInfoText();
    virtual void SetInfoText(std::string_view text);
    // Bits 32..35 of the tariff session id; -1 for 15 (none).
    virtual std::int32_t GetTariffBase();
    // Slots 7 .. 12: the host's view of the blank.
    virtual std::int32_t GetHostReasonCode();
    virtual std::int32_t GetHostInputZone();
    virtual std::string GetHostNumberA();
    virtual SessionRef GetSession();
    // Without a host handle: the blank's own number and time, no request.
    virtual std::int32_t GetOrderNo();
    virtual double GetOrderTime();
    // Slots 13 .. 22.
    virtual double GetProcTime();
    virtual void SetProcTime(double value);
    virtual double GetExecTime();
    virtual void SetExecTime(double value);
    virtual std::int32_t GetPriorityKey();
    virtual void SetPriorityKey(std::int32_t value);
    // Seconds; -1 is none.
    virtual std::int32_t GetOrderDuration();
    virtual void SetOrderDuration(std::int32_t value);
    virtual std::int32_t GetStatus();
    virtual void SetStatus(std::int32_t value);
    // Slots 23 .. 33.
    virtual std::int32_t GetFirstOper();
    virtual std::int32_t GetLastOper();
    virtual double GetCloseTime();
    virtual double GetHostTime();
    virtual std::int32_t GetCurOper();
    virtual std::int32_t GetHostParam3();
    virtual CallRef GetSessionCall();
    virtual CallRef GetCall(char side);
    virtual ConnRef GetConnection();
    virtual bool IsShown();
    virtual std::string GetSides();
    // Slots 34 .. 43.
    virtual std::int32_t GetTalkDuration();
    virtual void SetTalkDuration(std::int32_t value);
    virtual std::int32_t GetSideValue(char side);
    virtual void SetSideValue(char side, std::int32_t value);
    virtual std::int32_t GetAllowedDuration();
    virtual std::int32_t GetSideValue2(char side);
    virtual std::int32_t Spare40();
    virtual void Spare41();
    virtual std::int32_t Spare42();
    virtual void Spare43();
    // Slots 44 .. 50.
    virtual std::int32_t GetTag1();
    virtual void SetTag1(std::int32_t value);
    virtual std::int32_t GetTag2();
    virtual void SetTag2(std::int32_t value);
    virtual std::string GetDisplayNumberB();
    virtual std::string GetDisplayNumberA();
    virtual Money GetTotalCost();
    // Slots 51 .. 55. The list of a side, created empty on first use; the
    // blank owns it.
    virtual plugin::tRMTDialAddressList& GetDialList(char side);
    // 0: the type name; 1: empty; any other: three NUL characters.
    virtual std::string GetColumnText(std::int32_t index);
    virtual std::int32_t GetServiceFlag();
    virtual std::int32_t GetTag3();
    virtual std::string GetSideText(char side, std::int32_t kind);
    // Slots 56 .. 59. Whether the host gave its stored text and it loaded.
    virtual bool ReloadFromHost();
    virtual bool NotifyHost();
    // Writes the key/value text into `area` when it fits; `length` := the
    // text's length, also when it does not fit; `result` := a result code.
    virtual bool SaveToBuffer(std::span<char> area, std::int32_t& length, std::int32_t& result);
    virtual bool LoadFromBuffer(const char* data, std::int32_t length);
    // Slots 60, 61: the property record of blank messages 0x30002/0x30003
    // (the whole message, its size checked by the caller).
    virtual bool GetProperty(const ByteView& record, std::int32_t& result);
    virtual bool SetProperty(const ByteView& record, std::int32_t& result);
    // Slots 62, 63: print templates and macros.
    virtual std::string GetPrintTemplate();
    // The text of a macro; the value record (when given) gets its typed
    // value. No format: the macro's default one.
    virtual std::string ExpandMacro(std::int32_t templateId, std::string_view name,
                                    const ByteView* valueRecord, std::optional<std::string_view> format);
    // Whether the macro answers a text and never a typed value (HISTORY,
    // whose text grows with the history): asked for its value alone, it is
    // left unexpanded.
    static bool IsTextOnlyMacro(std::string_view name);
    // Slots 64 .. 70 are the class functions GetTemplateIds, GetMacroHelp,
    // Create, GetPaymentType, GetTypeName, DescribeBlankText, GetTypeFlags:
    // tRMTBlankClass answers them; BlankClass() reaches them from a blank.

    // Slots 71 .. 74.
    virtual void RefreshForm();
    virtual void AfterCreate(bool loaded);
    virtual void OnTimer();
    virtual void UpdateFormState();
    // Slots 75 .. 94: call and talk events. Those given a call need one.
    virtual void OnCallAttached(const CallRef& call);
    virtual void OnCallDetached(const CallRef& call);
    virtual void OnCallReleased(const CallRef& call, std::int32_t value);
    virtual void OnCallTariffData(const CallRef& call);
    virtual void OnCallStateChanged(const CallRef& call);
    virtual std::int32_t GetCallReadiness(const CallRef& call);
    virtual bool OnCallConnected(const CallRef& call);
    virtual bool QueryProceed();
    virtual void OnExecuteStart();
    // Warns the connection when the allowed talk is nearly used up. Throws
    // BlankOperationError without a connection.
    virtual bool OnTalkCheck();
    virtual void OnResetTarTime();
    virtual void OnBackToOpen();
    virtual bool CanConnectSides();
    virtual void ConnectSides();
    virtual void OnTalkEvent(std::uint8_t event);
    virtual void OnTalkEnd(std::int32_t kind, std::uint8_t value);
    virtual void OnNotice(std::int32_t value);
    virtual void OnCallInfoChanged(const CallRef& call);
    virtual void OnIntList(std::int32_t value, std::span<const std::int32_t> values, std::uint8_t flag);
    virtual bool CanUseCall(const CallRef& call);
    // Slots 95 .. 100: the host's message box and the form.
    virtual void ShowMessage(std::string_view text);
    virtual bool ShowForm(std::int32_t fieldKind);
    virtual void HideForm();
    virtual void CommitFormInput();
    virtual void Print();
    virtual void PrintAs(std::int32_t templateId);
    // Slots 101 .. 111: checks and actions. A refusing check leaves its
    // reason in LastError.
    virtual bool CanAttachAs(char side);
    virtual bool CanArchive();
    virtual bool CanAnnul();
    virtual bool CanPostpone();
    virtual bool CanExecute();
    virtual bool CanDuplicate();
    virtual bool Archive(std::int32_t flag);
    virtual bool Annul(std::int32_t flag);
    virtual bool Postpone();
    virtual bool Execute();
    // The copy the host made, when it is one of the module's blanks. `kind`
    // (what becomes of this blank: 0 stays open, 1 archived, 2 annulled) is
    // for the derived blanks.
    virtual std::shared_ptr<tRMTBlank> Duplicate(std::int32_t kind);
    // Slots 112 .. 118.
    virtual bool CanUseSide(char side);
    virtual bool HasCallOn(char side);
    virtual bool IsReadyToTalk();
    virtual tNumberForms TranslateNumber(std::string_view number);
    virtual std::int32_t LookupNumber(std::string_view number);
    virtual std::int32_t Spare117();
    virtual void ShowLastError();

protected:
    // Each class level writes its keys into, and reads them from, the one
    // text SaveToText and LoadFromText parse once, the base keys first; an
    // override calls the inherited one before its own keys.
    virtual void WriteKeys(KeyValueWriter& text);
    virtual void ReadKeys(const KeyValueText& text);
    // The text SaveToText answers, still in its writer: a blank that copies
    // it out (into the host's area) copies it once.
    KeyValueWriter WrittenKeys();

    // Holds the blank while an operation that asks the host still uses it;
    // null for a blank that no shared pointer owns (its owner keeps it).
    plugin::ObjectRef KeepAlive() { return weak_from_this().lock(); }

    std::uint32_t SessionHandle;
    bool ReadOnly = false;
    tBlankFormLink* Form = nullptr; // not owned
    std::int32_t DisplayCount = 0;
    std::string InfoText;
    // Name: the side letter; object: that side's tRMTDialAddressList.
    StringList DialLists;
    plugin::tTarSessionId TarSessionId;
    std::int32_t Tag1 = 0;
    std::int32_t Tag2 = 0;
    std::string LastError;
    double ProcTime = 0;
    double ExecTime = 0;
    std::int32_t PriorityKey = 0;
    std::int32_t Status = stNew;
    std::int32_t OrderNo = -1;
    double OrderTime = 0;
    tBlankHistory History;
    std::int32_t FirstOper = -1;
    std::int32_t LastOper = -1;
    double CloseTime = 0;
    double HostTime = 0;
    std::int32_t OrderDuration = -1;
    std::int32_t Tag3 = -2;

private:
    friend class tRMTBlankClass;

    // Archive and Annul: the closing operator and time, then the host's command.
    bool Close(bool (*hostCommand)(std::uint32_t key));
    // The form shows this blank (bound, whether visible or not).
    bool BoundTo(const tBlankFormLink* form) const;

    const tRMTBlankClass* ClassRef = nullptr;
};

// The class reference of tRMTBlank: the class functions, answered without an
// instance, as virtual functions so that a base class function reaches the
// derived class's answers (the template ids follow the payment type); and
// the instance operations the frame needs, forwarded to the blank.
class tRMTBlankClass : public plugin::tBlankClass {
public:
    // Slots 64, 65, 70 (class functions; GetPaymentType, GetTypeName and
    // DescribeBlankText are the concrete class's).
    std::int32_t GetTemplateIds(std::span<std::int32_t> ids) const override;
    std::string GetMacroHelp(std::int32_t templateId) const override;
    std::int32_t GetTypeFlags() const override { return -1; }
    // The print template of the class's blanks: 1000 + 100 x payment type.
    std::int32_t PrintTemplateId() const { return 1000 + 100 * GetPaymentType(); }

    bool LoadFromBuffer(plugin::tInternalClass& blank, const char* data, std::int32_t length) const override;
    void AfterCreate(plugin::tInternalClass& blank, bool fromData) const override;
    void ForgetTarSessionId(plugin::tInternalClass& blank) const override;
    void ExpandMacro(plugin::tInternalClass& blank, std::int32_t templateId, std::string_view name,
                     const ByteView& valueArea) const override;
    bool HandleBlankMessage(plugin::tInternalClass& blank, std::uint32_t code, void* buffer,
                            std::int32_t* result) const override;

protected:
    // What a concrete class's Create returns: a new blank that knows this
    // class as its own.
    template <class Blank>
    plugin::ObjectRef Make(std::uint32_t hostReference, std::uint32_t sessionHandle,
                           std::int32_t tarSessionHigh, std::int32_t tarSessionLow) const {
        auto blank = std::make_shared<Blank>(hostReference, sessionHandle, tarSessionHigh, tarSessionLow);
        static_cast<tRMTBlank&>(*blank).ClassRef = this;
        return blank;
    }

    static tRMTBlank& AsBlank(plugin::tInternalClass& blank) { return static_cast<tRMTBlank&>(blank); }
};

} // namespace kv::blank
