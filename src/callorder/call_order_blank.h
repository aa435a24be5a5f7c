// The call-order blank, on which the enquiry blanks are built: the two sides
// of a long-distance call, the services and notes ordered with it, the talk
// and its money, the account that pays and the information-panel text.
#pragma once

#include "blank/rmt_blank.h"
#include "blank/tar_blank_link.h"
#include "callorder/call_order_form_input.h"
#include "callorder/info_values.h"
#include "plugin/shared_directories.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace kv::blank {
class tBlankTarSession;
class tBlankTarService;
} // namespace kv::blank

namespace kv::callorder {

struct tCallOrderField;

class tCustomMTF5 : public blank::tRMTBlank {
public:
    // Both words of the tariff session id -1 make a scratch blank: it has no
    // tariff cache, allowed items or directories, and never asks for them.
    tCustomMTF5(std::uint32_t hostHandle, std::uint32_t sessionHandle, std::int32_t tarSessionHigh,
                std::int32_t tarSessionLow);
    ~tCustomMTF5() override;

    // Every stored call-order key, in the order the text has them.
    static std::span<const tCallOrderField> Fields();

    // Base operations replaced, in slot order.
    // CategType in the upper half (when it names a category), then the
    // priority of the order's highest service; kept in PriorityKey.
    std::int32_t GetPriorityKey() override;
    // An ordered talk never longer than the money allows, and never shorter
    // than the talk already running.
    void SetOrderDuration(std::int32_t value) override;
    std::int32_t GetTalkDuration() override { return TalkDuration; }
    void SetTalkDuration(std::int32_t value) override { TalkDuration = value; }
    std::int32_t GetAllowedDuration() override;
    std::int32_t GetServiceFlag() override;
    bool SaveToBuffer(std::span<char> area, std::int32_t& length, std::int32_t& result) override;
    bool LoadFromBuffer(const char* data, std::int32_t length) override;

    // Operations added, in slot order.
    virtual void CreateTarSession();
    virtual void FreeTarSession();
    virtual std::int32_t GetCategType() { return CategType; }
    virtual void SetCategType(std::int32_t value) { CategType = value; }
    virtual std::string GetDestPlace() { return DestPlace; }
    virtual void SetDestPlace(std::string_view value) { DestPlace = value; }
    virtual std::string GetDestCode() { return DestCode; }
    virtual void SetDestCode(std::string_view value) { DestCode = value; }
    virtual std::string GetDestPhones() { return DestPhones; }
    // Normalised; the phones the old list lacked become NewDestPhones.
    virtual void SetDestPhones(std::string_view value);
    virtual std::string GetDestName() { return DestName; }
    virtual void SetDestName(std::string_view value) { DestName = value; }
    virtual std::string GetDestAddress() { return DestAddress; }
    virtual void SetDestAddress(std::string_view value) { DestAddress = value; }
    virtual std::string GetLocPhones() { return LocPhones; }
    // As SetDestPhones; a changed first phone identifies the subscriber
    // anew unless side A has a call (which identifies it itself).
    virtual void SetLocPhones(std::string_view value);
    virtual std::string GetLocName() { return LocName; }
    virtual void SetLocName(std::string_view value) { LocName = value; }
    virtual std::string GetSLNotes() { return SLNotes; }
    // Normalised. Filled in with the tariff session: the money check that
    // may refuse the new list.
    virtual bool SetSLNotes(std::string_view value);
    virtual std::string GetServices() { return Services; }
    // As SetSLNotes.
    virtual bool SetServices(std::string_view value);
    virtual std::string GetNotes() { return Notes; }
    virtual void SetNotes(std::string_view value) { Notes = value; }
    virtual std::string GetNumberA() { return NumberA; }
    virtual void SetNumberA(std::string_view value) { NumberA = value; }
    virtual std::string GetNumberB() { return NumberB; }
    virtual void SetNumberB(std::string_view value) { NumberB = value; }
    virtual double GetTalkStart() { return TalkStart; }
    virtual void SetTalkStart(double value) { TalkStart = value; }
    virtual double GetTalkEnd() { return TalkEnd; }
    virtual void SetTalkEnd(double value) { TalkEnd = value; }
    virtual Money GetFullSumm() { return FullSumm; }
    virtual void SetFullSumm(Money value) { FullSumm = value; }
    virtual Money GetSummA() { return SummA; }
    virtual void SetSummA(Money value) { SummA = value; }
    virtual Money GetSummB() { return SummB; }
    virtual void SetSummB(Money value) { SummB = value; }
    virtual std::uint8_t GetAccountFixed() { return AccountFixed; }
    virtual void SetAccountFixed(std::uint8_t value) { AccountFixed = value; }
    // Filled in with the tariff session: the longest talk the account's
    // money allows; until then no limit is known (0).
    virtual std::int32_t GetMaxDuration(std::int32_t& error);
    // What GetMaxDuration answers when nothing of the order is priced: an
    // incoming caller with no services and notes, whose talk costs nothing.
    static constexpr std::int32_t kNothingPriced = -1;
    // Whether the money allows some talk, or nothing is priced at all.
    bool MoneyAllowsTalk();
    // SLNotes then Services, as one comma list (duplicates kept).
    virtual std::string GetTarItems();
    // The talk's start; else the moment fixed for tariffication; else the
    // later of the ordered time and now.
    virtual double GetTarTime();
    virtual std::int32_t GetCurrencyId() { return CurrencyId; }
    // The name the currency directory gives CurrencyId, when the blank has
    // one; else the last name known. Kept in CurrencyName.
    virtual std::string GetCurrencyName();
    // The host's zone when a tariff session is known, else the stored one.
    // Kept in InputZoneId.
    virtual std::int32_t GetInputZoneId();
    // As GetCurrencyName, from the input-zone directory.
    virtual std::string GetInputZoneName();
    virtual bool Spare204() { return true; }
    virtual bool Spare206() { return true; }

    // Money, the paying account and the services and notes
    // (call_order_blank_money.cpp, call_order_blank_services.cpp).
    // 0 no account, 1 view only, 2 active: the session's state.
    virtual std::int32_t GetAccountState();
    // Whether the account differs from the session's; a plain call order
    // cannot tell, so always.
    virtual bool AccountChanged() { return true; }
    // A plain call order opens no account; the credit blank does.
    virtual bool OpenAccount(bool viewOnly, std::int32_t& error);
    virtual bool RefreshAccount(bool activate);
    // SummA + SummB + what the running services booked so far; throws
    // std::overflow_error rather than wrap.
    Money GetTotalCost() override;
    virtual std::int32_t EstimateMaxDuration();
    // Both -1 currency unit (no tariff) unless the host prices them.
    virtual void ComputeOrderCosts(std::int32_t seconds, Money& costB, Money& costAll);
    virtual Money GetDisplayCost(std::int32_t seconds);
    // Tariff questions remembered in TarCache per tariff minute; channels
    // are never part of a question.
    virtual Money CachedCost(std::int32_t seconds, std::string_view number, double when, std::int32_t channel,
                             std::string_view items, bool sideA, std::int32_t* error = nullptr);
    virtual std::int32_t CachedServiceSeconds(std::string_view number, std::int32_t unread, double when,
                                              std::string_view items, bool sideA, std::int32_t& error);
    virtual std::int32_t CachedTalkSeconds(std::string_view numberB, std::int32_t channelB, double when,
                                           std::string_view items, std::string_view numberA,
                                           std::int32_t channelA, std::int32_t& error);
    // None when the host refuses; LastError then says why.
    virtual std::shared_ptr<blank::tBlankTarService> OpenTarService(std::string_view number,
                                                                    std::string_view tarNumber,
                                                                    std::string_view items,
                                                                    std::int32_t channel, bool sideA);
    virtual bool OpenServiceA();
    virtual bool OpenServiceB();
    virtual void BreakServiceA(std::int32_t code);
    virtual void BreakServiceB(std::int32_t code);
    virtual void CloseServiceA(std::int32_t seconds, std::string_view items, bool byCall);
    virtual void CloseServiceB(std::int32_t seconds, std::string_view items, bool byCall);
    virtual void UpdateServices();
    virtual bool CheckServicesMoney();
    virtual bool ChargeServicesOnly();
    virtual Money GetMinuteCostA();
    virtual void RefreshFormCost();
    virtual std::int32_t GetAllowedServices(StringList& list);
    virtual std::int32_t GetAllowedNotes(StringList& list);
    virtual void ReconcileItems();
    // -1 for an item the account does not allow (flags then untouched).
    std::int32_t ItemPriority(std::string_view name, std::int32_t& flags);
    // The first item of the highest priority above 0 and the OR of all
    // items' flags; an output not given is not written, and the priority
    // only when some item has one.
    void HighestPriorityItem(std::string_view items, std::int32_t* priority, std::string* name,
                             std::int32_t* flags);
    std::string GetColumnText(std::int32_t index) override;
    std::shared_ptr<blank::tBlankTarService> GetServiceA() const { return ServiceA; }
    std::shared_ptr<blank::tBlankTarService> GetServiceB() const { return ServiceB; }
    std::int32_t GetServiceAEndCode() const { return ServiceAEndCode; }
    std::int32_t GetServiceBEndCode() const { return ServiceBEndCode; }
    blank::tBlankTarSession* GetTarSession() const { return TarSession.get(); }

    // Read-only views of what the operations above keep.
    const std::string& GetNewDestPhones() const { return NewDestPhones; }
    const std::string& GetNewLocPhones() const { return NewLocPhones; }
    const std::string& GetPriorService() const { return PriorService; }
    std::int32_t GetPriorServValue() const { return PriorServValue; }
    std::int32_t GetServFlagsValue() const { return ServFlagsValue; }
    std::int32_t GetPlaceZone() const { return PlaceZone; }
    const std::string& GetInfoHtml() const { return InfoHtml; }
    StringList GetInfoValues() const { return InfoValues.ToList(); }
    std::int32_t GetServiceType() const { return ServiceType; }
    bool IsScratch() const { return !TarCache.has_value(); }
    // The directories and caches exist on a blank that is not a scratch one.
    const StringList* GetCurrencies() const { return Currencies.get(); }
    const StringList* GetInputZones() const { return InputZones.get(); }
    StringList* GetTarCache() { return TarCache ? &*TarCache : nullptr; }
    StringList* GetAllowedItems() { return AllowedItems ? &*AllowedItems : nullptr; }
    void ClearTarCache();

    // Side numbers, dial lists and texts of the sides.
    std::string GetDialNumberA();
    std::string GetDialNumberB();
    std::string GetTarNumberA();
    std::string GetTarNumberB();
    std::int32_t GetChannelA();
    std::int32_t GetChannelB();
    std::string GetDisplayNumberA() override;
    std::string GetDisplayNumberB() override;
    blank::tNumberForms TranslateNumber(std::string_view number) override;
    std::int32_t LookupNumber(std::string_view number) override;
    // The called place's special numbers, asked once per blank.
    void LookupPlaceNumbers();
    plugin::tRMTDialAddressList& GetDialList(char side) override;
    std::string GetSideText(char side, std::int32_t kind) override;
    const std::string& GetPlaceTimePhones() const { return PlaceNumber(kPlaceTimePhones); }
    const std::string& GetPlaceInfoPhones() const { return PlaceNumber(kPlaceInfoPhones); }
    const std::string& GetPlaceTechPhones() const { return PlaceNumber(kPlaceTechPhones); }
    const std::string& GetPlaceChiefPhones() const { return PlaceNumber(kPlaceChiefPhones); }
    const StringList& GetNumberCache() const { return NumberCache; }
    const StringList& GetLookupCache() const { return LookupCache; }

    // The destination changed on the form (call_order_blank_destination.cpp).
    // Call B is released before its destination changes when the blank dialled
    // it itself (not incoming, an ordinary dial address) and its channel is not
    // one the office keeps; `needChannel` also asks for a channel (0 or more).
    // Answers whether it was released.
    bool ReleaseCallBBeforeDestination(bool needChannel);
    // Call B, if any, takes the first entry of side B's dial list.
    void GiveCallBDestination();
    // The place of a dialling code typed on the form (without the long-distance
    // prefix): its names; the place's special numbers and zone are kept. When
    // none is found the special numbers are cleared and the look-up stays due.
    StringList LookupDestCode(std::string_view code);
    // The called place's special numbers are forgotten.
    void ClearPlaceNumbers();
    // The special numbers are asked again at the next chance.
    void SetPlaceLookupPending() { PlaceLookupPending = true; }
    bool IsPlaceLookupPending() const { return PlaceLookupPending; }

    // The order's life: taken, executed, postponed, archived, annulled, duplicated
    // (call_order_blank_lifecycle.cpp).
    // Once, after the host made the blank; `loaded` when an operator took a
    // stored order over. Puts the order in service.
    void AfterCreate(bool loaded) override;
    // A side takes a call while it has none and has booked no money.
    bool CanAttachAs(char side) override;
    // Always: the rule an annul really keeps is CanAnnulNow.
    bool CanArchive() override;
    bool CanAnnul() override;
    // Neither money nor talk.
    bool CanPostpone() override;
    // The order is complete and both sides can be tariffed. While the form
    // updates, the refusal's text is not left in LastError.
    bool CanExecute() override;
    // An account session, and no connection in state 1. Sets no text.
    bool CanDuplicate() override;
    // A set flag: the close is part of a duplication, whose copy takes the
    // call on side A over, so that call is not hung up.
    bool Archive(std::int32_t keepCallA) override;
    bool Annul(std::int32_t keepCallA) override;
    bool Postpone() override;
    bool Execute() override;
    // `kind`: what becomes of this order once copied, 0 it stays open, 1
    // archived, 2 annulled; any other kind copies nothing. None when no copy
    // was made.
    std::shared_ptr<blank::tRMTBlank> Duplicate(std::int32_t kind) override;
    // What a copy must not inherit: the talk, its money, its numbers and
    // notes, and an ordered time already past.
    virtual void ResetForDuplicate();
    // `message` gets the refusal's text (or LastError as the rule left it).
    virtual bool CanAnnulNow(std::string& message);
    // The final state, its history line and the host's command. A command the
    // host refuses puts the order back as it was.
    virtual bool DoArchive(bool keepCallA);
    virtual bool DoAnnul(bool keepCallA);
    virtual bool DoPostpone();
    // A call on side A in mode 1 goes back to the blank's session.
    void ReturnCallA();

    // Calls and talk (call_order_blank_calls.cpp: the calls of the sides;
    // call_order_blank_talk.cpp: the talk between them). The events given a
    // call need one.
    // A side A call brings the caller: identified, and its number put first
    // among LocPhones.
    void OnCallAttached(const blank::CallRef& call) override;
    // A side's call gone: its charge is closed and booked.
    void OnCallDetached(const blank::CallRef& call) override;
    void OnCallReleased(const blank::CallRef& call, std::int32_t value) override;
    // The call's tariff data goes to its own side's charge.
    void OnCallTariffData(const blank::CallRef& call) override;
    // A call off the line breaks the charges off; an idle call is given
    // back its dial address and released unless its channel is kept.
    void OnCallStateChanged(const blank::CallRef& call) override;
    // Side A: the call's mode, else 0 idle, 1 ready (states 0, 11, 12).
    std::int32_t GetCallReadiness(const blank::CallRef& call) override;
    // A side put through gets a fresh charge; false when it cannot be paid.
    bool OnCallConnected(const blank::CallRef& call) override;
    void OnCallInfoChanged(const blank::CallRef& call) override;
    // The host's tick: a forced dial of a handed-over number, the periodic
    // updates of the running charges.
    void OnTimer() override;
    // Opens the charges of the sides on a line; the tariff time is now.
    void OnExecuteStart() override;
    // The base warning, then a newly typed number handed to its side's call.
    bool OnTalkCheck() override;
    void OnResetTarTime() override;
    void OnBackToOpen() override;
    bool CanConnectSides() override;
    // Starts both charges from the moment of connection; a charge that
    // cannot go on releases the connection.
    void ConnectSides() override;
    void OnTalkEvent(std::uint8_t event) override;
    // Kind 1 normal end, 2 without a final update, 3 the money ran out.
    void OnTalkEnd(std::int32_t kind, std::uint8_t value) override;
    // Tells the calls how the talk ended: kind 1 and 3 only.
    void NotifyCallsTalkEnd(std::int32_t kind);
    // A side takes a new call only while it has booked no money and no talk
    // has run.
    bool CanUseSide(char side) override;
    bool IsReadyToTalk() override;
    // Hangs up a call that is on a line; a given service has its close time
    // stamped first. A call without a channel answers its channel (< 0), a
    // call off the line 0.
    std::int32_t HangUpCall(const blank::CallRef& call, blank::tBlankTarService* service);
    // What the host says a channel is; false when it says nothing. Kept
    // channels are never released by the module.
    static bool IsKeptChannel(std::int32_t channel);
    static bool IsSlmChannel(std::int32_t channel);
    static bool IsOutgoingChannel(std::int32_t channel);

    // The order form's input, written straight into the fields.
    void StoreFormInput(const tCallOrderFormInput& input);

    // Print macros and the information panel.
    std::string ExpandMacro(std::int32_t templateId, std::string_view name, const ByteView* valueRecord,
                            std::optional<std::string_view> format) override;
    std::string GetInfoText() override;
    void SetInfoText(std::string_view text) override;
    // The panel template: a ".nfo" file beside the module, else the module's
    // template resource for the screen's width, else GetDefaultInfoTemplate.
    virtual std::string LoadInfoTemplate();
    virtual std::string GetDefaultInfoTemplate();
    // Loaded on first use and then fixed: a derived blank's template
    // operations are not reachable from this class's constructor.
    const std::string& GetInfoTemplate();
    // The panel text from the account; empty without an account record.
    std::string BuildInfoText();
    // The value of one account macro; empty for an unknown name.
    virtual std::string GetInfoValue(std::string_view name, std::string_view format);

protected:
    // For a blank that makes a session of its own class in its constructor:
    // this constructor makes none, so the base session is never made only to
    // be dropped.
    struct tOwnSession {};
    tCustomMTF5(tOwnSession, std::uint32_t hostHandle, std::uint32_t sessionHandle,
                std::int32_t tarSessionHigh, std::int32_t tarSessionLow);

    // The call-order keys after the base keys, as the field table lists them.
    void WriteKeys(blank::KeyValueWriter& text) override;
    void ReadKeys(const blank::KeyValueText& text) override;

    // Side numbers: finding who the calling subscriber is by the number.
    // Filled in with the tariff session (its Identify).
    virtual void IdentifyByNumber(std::string_view number);
    // The currencies and input zones, as the order's tariff session shares them.
    void ReadDirectories();

    // The small values side by side, where padding would otherwise follow
    // each: every byte of the blank is paid once per live order.
    std::int32_t CategType = -1;
    std::int32_t ServiceType = 12; // an order, for every tariff request
    std::string DestPlace;
    std::string DestCode;
    std::string DestPhones;
    std::string DestName;
    std::string DestAddress;
    std::string LocPhones;
    std::string LocName;
    std::string SLNotes;
    std::string Services;
    std::string Notes;
    std::string NumberA;
    std::string NumberB;
    double TalkStart = 0;
    double TalkEnd = 0;
    std::int32_t TalkDuration = 0;
    Money FullSumm;
    Money SummA;
    Money SummB;
    bool AutoDialA = false;
    bool AutoDialB = false;
    bool PlaceLookupPending = true;
    std::uint8_t AccountFixed = 0;
    std::int32_t PlaceZone = 0;
    // The called place's special numbers in the directory's order (time,
    // information, technical, chief), each a comma list. Few places have
    // them, so they are a block of their own, made only when a look-up finds
    // one: the four texts would otherwise be an eighth of every blank.
    using tPlaceNumbers = std::array<std::string, 4>;
    static constexpr std::size_t kPlaceTimePhones = 0;
    static constexpr std::size_t kPlaceInfoPhones = 1;
    static constexpr std::size_t kPlaceTechPhones = 2;
    static constexpr std::size_t kPlaceChiefPhones = 3;
    std::unique_ptr<tPlaceNumbers> PlaceNumbers;
    const std::string& PlaceNumber(std::size_t which) const;
    void SetPlaceNumbers(const tPlaceNumbers& numbers);
    std::shared_ptr<blank::tBlankTarSession> TarSession;
    // Object: the item's code.
    std::optional<StringList> AllowedItems;
    StringList NumberCache;
    StringList LookupCache;
    std::optional<StringList> TarCache;
    std::shared_ptr<blank::tBlankTarService> ServiceA;
    std::shared_ptr<blank::tBlankTarService> ServiceB;
    std::int32_t ServiceAEndCode = 0;
    std::int32_t ServiceBEndCode = 0;
    // The items a side B charge closed after its start booked with the talk:
    // the order's services are paid once they match. None until such a close.
    std::optional<std::string> PaidItemsB;
    double TarTime = 0;
    // Upper-case names; the integer is the directory id. The orders of one
    // tariff session share them.
    plugin::SharedList Currencies;
    std::int32_t CurrencyId = -1;
    std::string CurrencyName;
    plugin::SharedList InputZones;
    std::int32_t InputZoneId = -1;
    std::string InputZoneName;
    std::string NewDestPhones;
    std::string NewLocPhones;
    std::string InfoHtml;
    double TalkConnectTime = 0;
    std::string InfoTemplate;
    std::string PriorService;
    std::int32_t PriorServValue = 0;
    std::int32_t ServFlagsValue = 0;
    tInfoValues InfoValues;

    // What the tariff session and services see of this blank. A blank
    // cannot be the link itself: the base blank's GetTarSessionId is not
    // virtual, so the link forwards to it. A part of the blank, not a heap
    // block of its own: each block is one more that freeing the blank visits.
    class tTarLink : public blank::tTarBlankLink {
    public:
        explicit tTarLink(tCustomMTF5& blank) : Blank(blank) {}
        // A copy would still forward to the blank it was made for.
        tTarLink(const tTarLink&) = delete;
        tTarLink& operator=(const tTarLink&) = delete;

        plugin::tTarSessionId GetTarSessionId() override { return Blank.GetTarSessionId(); }
        std::int32_t GetTariffBase() override { return Blank.GetTariffBase(); }
        std::int32_t GetHostReasonCode() override { return Blank.GetHostReasonCode(); }
        std::int32_t GetHostInputZone() override { return Blank.GetHostInputZone(); }
        std::string GetHostNumberA() override { return Blank.GetHostNumberA(); }

    private:
        tCustomMTF5& Blank;
    };
    tTarLink TarLink{*this};
    // Sets the services or the notes (`field`) with the money re-check.
    bool ChangeItems(std::string& field, std::string_view value);
    // One side's half of Break/CloseServiceA/B.
    void BreakService(char side, std::int32_t code);
    void CloseService(char side, std::int32_t seconds, std::string_view items, bool byCall);
    std::string TarErrorText();
};

class tCustomMTF5Class : public blank::tRMTBlankClass {
public:
    // The base help, then the call-order macros.
    std::string GetMacroHelp(std::int32_t templateId) const override;
    // One line naming the sides, the type and the category or the order's
    // main service; empty for anything that does not load.
    std::string DescribeBlankText(const char* data, std::int32_t length) const override;

protected:
    // The help column of a macro name, its percent sign included: the
    // call-order macros' and those of the classes derived from it.
    static constexpr std::size_t kMacroHelpNameWidth = 15;
};

// The order's categories by CategType. Nothing fills the list, so every
// CategType falls outside it; it stays so that a category always reads as a
// look-up in it.
const StringList& CategoryNames();

// A macro of the panel template: where its "%" is (0 for none, else counted
// from 1), its name and bracketed format, and how many characters after the
// "%" belong to it.
struct tInfoMacro {
    std::size_t Position = 0;
    std::string Name;
    std::string Format;
    std::size_t Length = 0;
};
tInfoMacro FindInfoMacro(std::string_view text);

// The resource type of the panel template for a screen of that width.
std::string InfoTemplateType(int screenWidth);
// The panel template of a module at that path on a screen of that width:
// the ".nfo" file beside it, else its resource; empty when there is neither,
// it cannot be read or it is blank.
std::string ReadInfoTemplate(const std::string& modulePath, int screenWidth);

} // namespace kv::callorder
