// A blank's way into the host's tariffication: identifies the caller, reads
// the paying account, and asks what talks and services cost, how long a
// talk the money allows and which services and notes the account may have.
// The module computes no tariff; it asks, and remembers the last answer of
// the two most frequent questions.
#pragma once

#include "blank/tar_blank_link.h"
#include "blank/tariff_request.h"
#include "plugin/host_requests.h"
#include "rtl/byte_view.h"
#include "rtl/money.h"
#include "rtl/string_list.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kv::blank {

enum tAccountState : std::uint8_t {
    asNone = 0,
    asViewOnly = 1,
    asActive = 2,
};

// The account as the host gives it (service 21), byte for byte.
namespace AccountRecord {
inline constexpr std::size_t kSize = 109;
inline constexpr std::size_t kBalance = 52;
inline constexpr std::size_t kCurrencyId = 60;
inline constexpr std::size_t kAccountType = 64;
inline constexpr std::size_t kHasLastService = 68;
inline constexpr std::size_t kLastServiceType = 73;
inline constexpr std::size_t kLastServiceTime = 77;
inline constexpr std::size_t kLastServicePaid = 85;
inline constexpr std::size_t kLastServiceCurrency = 93;
inline constexpr std::size_t kGroupId = 97;
} // namespace AccountRecord

// The fields of the account record the module reads.
struct tAccountInfo {
    Money Balance;
    std::int32_t CurrencyId = 0;
    std::int32_t AccountType = 0;
    bool HasLastService = false;
    std::int32_t LastServiceType = 0;
    double LastServiceTime = 0;
    Money LastServicePaid;
    std::int32_t LastServiceCurrency = 0;
    std::int32_t GroupId = 0;
};

// One side of a talk-seconds question; a side with neither number nor items
// is not asked about.
struct tTalkSide {
    std::string Number;
    std::string Items;
    std::int32_t SideKind = 0;
    std::int32_t Channel = -1;
};

// Entries of the allowed items list carry their marks in their object:
// flags + 256 x priority + 65536 x item code.
enum tItemFlag : std::int64_t {
    ifAt = 1,    // the name began with "@"
    ifCaret = 2, // "^"
    ifTilde = 4, // "~"
};
inline constexpr std::int64_t kItemPriorityUnit = 256;
inline constexpr std::int64_t kItemCodeUnit = 65536;
// A name that begins with "!" gives a priority instead of flags.
inline constexpr std::int64_t kMaxItemPriority = 255;

class tBlankTarSession {
public:
    // The blank outlives its session.
    explicit tBlankTarSession(tTarBlankLink& blank);
    virtual ~tBlankTarSession() = default;
    tBlankTarSession(const tBlankTarSession&) = delete;
    tBlankTarSession& operator=(const tBlankTarSession&) = delete;

    // Virtual operations, in slot order.

    // Identifies the caller (service 5): on success the input zone and the
    // caller's number as the host knows them. Empties both caches first. A
    // time of 0 or below asks for now.
    virtual bool Identify(std::int32_t channel, std::string_view callerNumber, std::int32_t value,
                          std::int32_t identKind, std::int32_t hostParam4, std::int32_t identCode,
                          std::string_view identText, double time);
    // Reads the account (service 21) into the session's account record and,
    // when given, into `destination` as far as both records' size fields and
    // the destination's bytes allow.
    virtual bool QueryAccount(const ByteView* destination);
    // The services and notes the account allows (service 70): `items` gets
    // each item code with its marks as the integer object (see tItemFlag).
    // At most 100 entries; the list is left alone when the host refuses.
    virtual bool QueryAllowedItems(std::int32_t paymentType, StringList& items);
    // Seconds of talk the money allows one side (service 71); 0 when there
    // is nothing to ask or the host refuses; a negative answer counts as 0.
    virtual std::int32_t QueryServiceSeconds(std::int32_t serviceType, std::string_view items,
                                             std::int32_t& hostResult, std::int32_t sideKind,
                                             std::int32_t channel, std::string_view number, double time);
    // Seconds of talk the money allows both sides together (service 80);
    // 0 as above.
    virtual std::int32_t QueryTalkSeconds(std::int32_t serviceType, std::int32_t& hostResult, double time,
                                          const tTalkSide& first, const tTalkSide& second);
    // Cost of a talk of `seconds` with `items` (service 72): -1 currency unit
    // without a tariff session or when the host refuses; 0 when there is
    // nothing to price.
    virtual Money QueryCost(std::int32_t serviceType, std::string_view items, std::int32_t& hostResult,
                            std::int32_t sideKind, std::int32_t seconds, std::int32_t channel,
                            std::string_view number, double time);
    // Cost of the services and notes alone (service 31): 0 when there is
    // nothing to price; -1 currency unit without a tariff session or when
    // the host refuses, so a refusal is never taken for a free service.
    virtual Money QueryServicesCost(std::int32_t serviceType, std::string_view items, std::int32_t sideKind,
                                    std::int32_t channel, std::string_view number, double time);

    // Non-virtual operations.

    std::int32_t GetTariffBase() { return Blank->GetTariffBase(); }
    plugin::tTarSessionId GetTarSessionId() { return Blank->GetTarSessionId(); }
    std::int32_t GetReasonCode() { return Blank->GetHostReasonCode(); }
    // Identify's zone, else the host's zone for the blank.
    std::int32_t GetInputZone();
    // Identify's number, else the host's side A number for the blank.
    std::string GetCallerNumber();
    // The host's wording of the blank's last tariff refusal; empty when the
    // host has none.
    std::string GetErrorText();
    // The account record while an account is open.
    const std::array<std::uint8_t, AccountRecord::kSize>* GetAccountRecord() const;
    std::optional<tAccountInfo> GetAccount() const;

    tAccountState GetState() const { return State; }
    tTarBlankLink& GetBlank() const { return *Blank; }

protected:
    void SetState(tAccountState state) { State = state; }
    // Zero-filled, with its size.
    void ResetAccountRecord();
    // Sends a record as `service` keyed by the blank's tariff session id;
    // status 0 is success.
    bool Request(std::int32_t service, plugin::ServiceRecord& record, std::int32_t& hostResult);
    void EmptyCaches();

private:
    // Each cache holds one answer, and nothing while it is empty: most blanks
    // never ask either question.
    struct tSecondsCache {
        std::int32_t ServiceType = -1; // -1 never answers from the cache
        double Time = 0;
        std::string Items;
        std::string Number;
        std::int32_t Channel = 0;
        std::int32_t SideKind = 0;
        std::int32_t Answer = 0;
        std::int32_t HostResult = 0;
    };
    struct tCostCache {
        std::int32_t ServiceType = -1; // -1 never answers from the cache
        double Time = 0;
        std::string Items;
        std::string Number;
        std::int32_t Channel = 0;
        std::int32_t Seconds = 0;
        std::int32_t SideKind = 0;
        Money Answer;
        std::int32_t HostResult = 0;
    };

    tTarBlankLink* Blank;
    std::int32_t InputZone = -1;
    std::string CallerNumber;
    tAccountState State = asNone;
    std::array<std::uint8_t, AccountRecord::kSize> Account{};
    std::unique_ptr<const tSecondsCache> TalkSecondsCache;
    std::unique_ptr<const tCostCache> CostCache;
};

// The marks of an allowed item's name: "!" and digits give the priority
// (at most 255); else each leading "@", "^", "~" gives its flag.
std::int64_t ItemMarks(std::string_view name);

} // namespace kv::blank
