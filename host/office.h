// The small telephone office the host simulator answers from. A test (or the
// command-line host) sets it up field by field; the simulator also notes here
// what the module told the host (printing, messages, locks, releases).
// Texts are Windows-1251, as the module sends and expects them.
#pragma once

#include "plugin/dial_address.h"
#include "plugin/rmt_proxies.h"
#include "rtl/money.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kv::host {

struct CallTarData {
    std::int32_t A = 0;
    std::int32_t B = 0;
    std::int64_t C = 0;
    double D = 0;
};

struct Call {
    std::int32_t State = 0;
    // A tLineState, or any other value a host may answer.
    std::uint8_t LineState = plugin::kOffLine;
    std::uint8_t Mode = 0;
    char Side = 'A';
    std::int32_t IdentKind = -1;
    double Time = 0;
    std::int32_t Channel = -1;
    std::string Number;
    std::int32_t DialParam1 = -1;
    std::int32_t DialParam2 = -1;
    std::int32_t Param = -1;
    std::optional<plugin::tDialAddress> DialAddress;
    bool Incoming = false;
    std::string IdentText;
    std::int32_t IdentCode = -1;
    std::string Ani;
    CallTarData TarData;
    std::string Info;
    // The host's answer to rqCallSetState.
    bool AcceptState = true;

    // Told by the module.
    std::optional<std::int32_t> Option;
    std::optional<std::int32_t> Flag;
    int HangUps = 0;
    int Releases = 0;
};

struct Session {
    std::uint32_t Call = 0;
    std::uint32_t ActiveCall = 0;

    // Told by the module.
    std::map<char, std::uint32_t> Attached;
    int Locks = 0;
    int Unlocks = 0;
    int Cancels = 0;
    int KeepConnections = 0;
    int Releases = 0;
};

struct Connection {
    // A tConnectionState, or any other value a host may answer.
    std::int32_t State = plugin::csReleased;
    // The exchange's: the order (its host reference) whose calls it joins,
    // those calls, and the talk clock.
    std::uint32_t Blank = 0;
    std::vector<std::uint32_t> Calls;
    std::int32_t TalkSeconds = 0;
    bool Talking = false;

    // Told by the module.
    std::optional<std::int32_t> Warned;
    int Releases = 0;
};

struct TarSessionId {
    std::int32_t Low = -1;
    std::int32_t High = -1;
};

// The host's side of a blank, under the blank's host reference.
struct Blank {
    std::int32_t OrderNo = 0;
    double OrderTime = 0;
    double HostTime = 0;
    std::string Data;
    std::int32_t ReasonCode = 0;
    std::int32_t InputZone = 0;
    std::string NumberA;
    TarSessionId TarSession;
    std::map<char, std::uint32_t> Calls;
    std::uint32_t Connection = 0;
    std::uint32_t Duplicate = 0;
    // The host's answer to rqBlankNotify and the status commands.
    bool Accept = true;

    // Told by the module.
    std::vector<std::uint32_t> Commands; // request codes of notify, archive, annul, postpone, execute
    std::vector<std::string> Messages;
};

struct Print {
    std::uint32_t Code = 0; // rqBlankPrint or rqBlankPrintAs
    std::uint32_t Key = 0;
    std::uint32_t BlankHandle = 0;
    std::int32_t Value = 0;
};

struct Reference {
    std::uint32_t Key = 0;
    std::string Title;
    std::string Document;
    std::string Body;
};

struct HostKey {
    std::uint16_t Key = 0;
    bool Handled = false;
};

// A dialling code with the names of its places (a comma list) and the four
// special numbers of the place: time, information, technical, chief.
struct CodeEntry {
    std::string Code;
    std::string Places;
    std::array<std::string, 4> Numbers;
    std::int32_t Value = 0;
    std::int32_t Zone = 0;
};

struct Subscriber {
    std::string Surname;
    std::string Phone;
    std::string Street;
    std::string House;
    std::string Flat;
};

struct NamedId {
    std::int32_t Id = 0;
    std::string Name;
};

struct NumberValue {
    std::int32_t Value = 0;
    std::string Text;
};

// Numbers of an input zone that begin with Prefix are written three more
// ways: the replacement then the rest of the number.
struct NumberForm {
    std::int32_t Zone = 0;
    std::string Prefix;
    std::string First;
    std::string Second;
    std::string Third;
};

struct Directories {
    std::vector<CodeEntry> Codes;
    std::vector<Subscriber> Subscribers;
    std::vector<NamedId> Currencies;
    std::vector<NamedId> InputZones;
    std::map<std::string, NumberValue> NumberValues;
    std::vector<NumberForm> NumberForms;
};

// The kinds of account the module knows (its account's type).
inline constexpr std::int32_t kDebitAccount = 0;
inline constexpr std::int32_t kCreditAccount = 1;
inline constexpr std::int32_t kUnlimitedAccount = 2;

// An account of the office's tariffication, found by the number it pays for.
struct Account {
    std::string Number;
    Money Balance;
    std::int32_t CurrencyId = 0;
    std::int32_t Type = 0;
    std::int32_t GroupId = 0;
    // The last service the account paid for, as its record reports it; the
    // office writes it when it closes a charge.
    bool HasLastService = false;
    std::int32_t LastServiceType = 0;
    double LastServiceTime = 0;
    Money LastServicePaid;
    std::int32_t LastServiceCurrency = 0;
    // What opening the account (service 20) tells about it.
    std::string Owner;
    std::string Info;
    std::string City;
    std::string Street;
    std::string House;
    std::string Flat;
    std::string PlaceInfo;
    std::int32_t AccountNo = 0;
    std::string AccountId; // empty: the module writes AccountNo itself
};

// A caller the office recognises by the number identification brings.
struct Caller {
    std::string Number;
    // The number as the office answers it.
    std::string FullNumber;
    std::int32_t InputZone = 0;
    // The number of the account that pays for the caller's orders.
    std::string Account;
};

enum class Rating : std::uint8_t {
    PerStartedMinute, // every started minute costs the whole minute
    PerSecond,        // the minute price shared out to the second, rounded to the unit
};

// The price of talking to the numbers that begin with Code. The longest code
// that fits wins; a tariff for the caller's input zone wins over one for
// every zone.
struct Tariff {
    std::string Code;
    std::int32_t InputZone = -1; // -1: from every zone
    Money MinutePrice;
    Rating Charging = Rating::PerStartedMinute;
};

// A service or note an order may carry, at a price per order. Its name
// carries the marks the module reads: "!" and digits a priority, leading "@",
// "^", "~" flags.
struct TarItem {
    std::uint16_t Code = 0;
    std::string ItemCode;
    std::string Name;
    Money Price;
    std::vector<std::int32_t> PaymentTypes; // empty: every payment type
};

// The result codes of the office's refusals (their texts are ErrorTexts').
struct TariffErrors {
    std::int32_t UnknownCaller = 2001;
    std::int32_t NoAccount = 2002;
    std::int32_t NoTariff = 2003;
    std::int32_t UnknownItem = 2004;
    std::int32_t UnknownCharge = 2005; // no such charge, or not in a state for the request
    std::int32_t UnknownService = 2006;
};

// Who pays for the orders of one tariff session id, once the caller is
// identified: without it, the account of the blank's side A number pays.
struct TarContext {
    std::int32_t Low = -1;
    std::int32_t High = -1;
    std::string Account;
    std::int32_t InputZone = -1;
};

// A charge the module opened, with what it told the office since.
struct TarCharge {
    std::int32_t Id = 0;
    std::int32_t Low = -1;
    std::int32_t High = -1;
    std::string Account;
    std::int32_t SideKind = 0;
    std::int32_t ServiceType = 0;
    std::string TarNumber;
    std::string DialledNumber;
    std::string Items;
    std::int32_t Channel = 0;
    double OpenTime = 0;
    bool Started = false;
    double StartTime = 0; // -1 when the module sent none
    std::int32_t Seconds = 0;
    bool Marked = false;
    Money Booked;
    bool Finished = false;
    double CloseTime = 0;
    std::int32_t EndCode = 0;
    std::int32_t Value = 0;
    CallTarData TarData; // C, D and B as the close carried them
};

// One sum the office booked on an account (negative when a charge came out
// lower than booked before).
struct Booking {
    std::int32_t Charge = 0;
    std::string Account;
    Money Amount;
    std::int32_t Seconds = 0;
};

struct Tariffication {
    std::vector<Account> Accounts;
    std::vector<Caller> Callers;
    std::vector<Tariff> Tariffs;
    std::vector<TarItem> Items;
    // The account groups (service 301).
    std::vector<NamedId> Groups;
    // Seconds between the updates of a running charge, told at opening.
    std::int32_t Period = 60;
    // What the office allows a talk that costs nothing.
    std::int32_t MaxTalkSeconds = 86400;
    TariffErrors Errors;

    // Kept by the office as the module asks.
    std::vector<TarContext> Contexts;
    std::vector<TarCharge> Charges;
    std::vector<Booking> Ledger;
};

struct Office {
    std::uint32_t CurrentSession = 0;
    std::int32_t Busy = 0;
    // Parameters the host has; an absent one is not answered.
    std::map<std::int32_t, std::int32_t> NumberParams;
    std::map<std::int32_t, std::string> TextParams;
    // Keyed by channel and property (2 type, 3 direction).
    std::map<std::pair<std::int32_t, std::int32_t>, std::string> ChannelInfo;
    // Keys the host takes over or rewrites; others are declined.
    std::map<std::uint16_t, HostKey> Keys;
    std::map<std::string, std::int32_t> FindCodes;
    // Keyed by tariff base index and error code.
    std::map<std::pair<std::int32_t, std::int32_t>, std::string> ErrorTexts;
    bool AcceptReference = true;

    std::map<std::uint32_t, Session> Sessions;
    std::map<std::uint32_t, Call> Calls;
    std::map<std::uint32_t, Connection> Connections;
    std::map<std::uint32_t, Blank> Blanks;
    Directories Directory;
    Tariffication Tariff;

    // Told by the module.
    int FormShown = 0;
    int FormHidden = 0;
    std::vector<Print> Prints;
    std::vector<Reference> References;
};

} // namespace kv::host
