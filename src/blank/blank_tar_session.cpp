/*
 * Turns questions about a caller's account, talk time and prices into fixed-layout byte records,
 * sends them to the host's tariffication through Request, and reads the answers back out of the
 * same record. The constants give the byte offsets of each record, so they must agree with what
 * the host reads and writes. The seconds and cost questions first check for a tariff session and
 * for something to ask, and return without a request when either is lacking. QueryServiceSeconds
 * and QueryCost then try their one-answer caches. A refused request leaves both caches empty,
 * whichever question was refused, so no answer from before the refusal is served after it.
 */
#include "blank/blank_tar_session.h"

#include "blank/tariff_request.h"
#include "platform/clock.h"
#include "rtl/text.h"

#include <algorithm>
#include <cstring>

namespace kv::blank {
namespace {

// Minus one whole currency unit, the mark for "no price known". It has to stay negative: a zero
// amount is a real answer here, meaning nothing to pay.
const Money kNoCost = Money::fromUnits(-Money::kUnitsPerCurrency);

namespace IdentifyRecord {
constexpr std::size_t kSize = 263;
constexpr std::size_t kTime = 48;
constexpr std::size_t kIdentCode = 56;
constexpr std::size_t kChannel = 60;
constexpr tTextField kCallerNumber{64, 32};
constexpr std::size_t kHostParam4 = 101;
constexpr std::size_t kIdentKind = 105;
constexpr tTextField kIdentText{109, 64};
constexpr std::size_t kValue = 178;
constexpr std::size_t kInputZone = 182; // answer
constexpr tTextField kAnsweredNumber{190, 64};
} // namespace IdentifyRecord

namespace AllowedItemsRecord {
// The header and the entry table fill the record exactly: 60 + 100 x 76 = 7660. A change to kRoom,
// kFirst or kEntrySize has to change this too.
constexpr std::size_t kSize = 7660;
constexpr std::size_t kPaymentType = 48;
constexpr std::size_t kCount = 52; // in: room; out: entries filled
constexpr std::size_t kFirstOffset = 56;
constexpr std::size_t kFirst = 60;
constexpr std::size_t kRoom = 100;
constexpr std::size_t kEntrySize = 76;
// Within an entry.
constexpr std::size_t kCode = 4;
constexpr tTextField kItemCode{8, 12};
constexpr tTextField kName{24, 48};
} // namespace AllowedItemsRecord

namespace ServiceSecondsRecord {
constexpr std::size_t kSize = 1174;
constexpr std::size_t kServiceType = 48;
constexpr std::size_t kTime = 52;
constexpr tTextField kItemsText{60, kItemsChars};
constexpr tTextField kNumberText{1089, kNumberChars};
constexpr std::size_t kSideKind = 1158;
constexpr std::size_t kSeconds = 1162; // answer
constexpr std::size_t kChannel = 1170;
} // namespace ServiceSecondsRecord

namespace TalkSecondsRecord {
// Room for exactly two side records after the header: 80 + 2 x 1110 = 2300.
constexpr std::size_t kSize = 2300;
constexpr std::size_t kSessionLow = 48;
constexpr std::size_t kServiceType = 52;
constexpr std::size_t kTime = 56;
constexpr std::size_t kSeconds = 64; // answer
constexpr std::size_t kSideCount = 72;
constexpr std::size_t kFirstOffset = 76;
constexpr std::size_t kFirst = 80;
constexpr std::size_t kSideSize = 1110;
// Within a side record.
constexpr tTextField kNumberText{4, kNumberChars};
constexpr tTextField kItemsText{73, kItemsChars};
constexpr std::size_t kSideKind = 1102;
constexpr std::size_t kChannel = 1106;
} // namespace TalkSecondsRecord

namespace CostRecord {
constexpr std::size_t kSize = 1206;
constexpr std::size_t kServiceType = 48;
constexpr std::size_t kSideKind = 52;
constexpr tTextField kNumberText{56, kNumberChars};
constexpr tTextField kItemsText{125, kItemsChars};
constexpr std::size_t kTimeCount = 1162;
constexpr std::size_t kDurationCount = 1166;
constexpr std::size_t kChannel = 1170;
// The three offsets tell the host where in this same record the time, the duration and the cost
// stand; QueryCost fills them with kTime, kSeconds and kCost.
constexpr std::size_t kTimeOffset = 1174;
constexpr std::size_t kDurationOffset = 1178;
constexpr std::size_t kCostOffset = 1182;
constexpr std::size_t kTime = 1186;
constexpr std::size_t kSeconds = 1194;
constexpr std::size_t kCost = 1198; // preset, then the answer
// The one service that prices a duration without a number.
constexpr std::int32_t kServiceWithoutNumber = 14;
} // namespace CostRecord

namespace ServicesCostRecord {
constexpr std::size_t kSize = 1190;
constexpr std::size_t kSessionLow = 48;
constexpr std::size_t kServiceType = 52;
constexpr std::size_t kTime = 56;
constexpr tTextField kNumberText{64, kNumberChars};
constexpr tTextField kItemsText{133, kItemsChars};
constexpr std::size_t kSideKind = 1162;
constexpr std::size_t kChannel = 1166;
constexpr std::size_t kCost = 1178; // answer
} // namespace ServicesCostRecord

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// Reads the marks at the front of a name once its outer blanks are trimmed. The two forms exclude
// each other: "!12 abc" gives 12 x 256 = 3072 and no flags, "@~abc" gives 1 + 4 = 5 and no
// priority. An empty or unmarked name gives 0.
std::int64_t ItemMarks(std::string_view name) {
    name = trimBlanks(name);
    if (!name.empty() && name.front() == '!') {
        std::int64_t priority = 0;
        // Capping at every digit, not once at the end, keeps a long row of digits from
        // overflowing: after 255 a further 9 makes 2559, which is cut back to 255. A "!" without
        // digits gives priority 0.
        for (std::size_t i = 1; i < name.size() && IsDigit(name[i]); ++i)
            priority = std::min(priority * 10 + (name[i] - '0'), kMaxItemPriority);
        return priority * kItemPriorityUnit;
    }
    std::int64_t flags = 0;
    // Stops at the first character that is not a mark, so marks further inside a name do not
    // count. A repeated mark sets the same flag again and changes nothing.
    for (const char c : name) {
        if (c == '@')
            flags |= ifAt;
        else if (c == '^')
            flags |= ifCaret;
        else if (c == '~')
            flags |= ifTilde;
        else
            break;
    }
    return flags;
}

tBlankTarSession::tBlankTarSession(tTarBlankLink& blank) : Blank(&blank) { ResetAccountRecord(); }

bool tBlankTarSession::Request(std::int32_t service, plugin::ServiceRecord& record,
                               std::int32_t& hostResult) {
    return SendTariffService(*Blank, service, record, hostResult);
}

void tBlankTarSession::EmptyCaches() {
    TalkSecondsCache.reset();
    CostCache.reset();
}

// The size field has to be in place before the first QueryAccount, which sends these bytes to the
// host as its request.
void tBlankTarSession::ResetAccountRecord() {
    Account.fill(0);
    ByteView(Account.data(), Account.size()).put<std::uint32_t>(0, AccountRecord::kSize);
}

bool tBlankTarSession::Identify(std::int32_t channel, std::string_view callerNumber, std::int32_t value,
                                std::int32_t identKind, std::int32_t hostParam4, std::int32_t identCode,
                                std::string_view identText, double time) {
    using namespace IdentifyRecord;
    // Done before the request, so the cached answers are gone even when the host then refuses the
    // identification.
    EmptyCaches();
    plugin::ServiceRecord record(kSize);
    const ByteView r = record.View();
    r.put<double>(kTime, time > 0 ? time : platform::now());
    r.put<std::int32_t>(kIdentCode, identCode);
    r.put<std::int32_t>(kChannel, channel);
    PutText(r, kCallerNumber, callerNumber);
    r.put<std::int32_t>(kHostParam4, hostParam4);
    r.put<std::int32_t>(kIdentKind, identKind);
    PutText(r, kIdentText, identText);
    r.put<std::int32_t>(kValue, value);
    std::int32_t hostResult = 0;
    // A refusal leaves the zone and number of an earlier successful call in place.
    if (!Request(tsIdentify, record, hostResult)) return false;
    InputZone = r.get<std::int32_t>(kInputZone);
    CallerNumber = GetText(r, kAnsweredNumber);
    return true;
}

bool tBlankTarSession::QueryAccount(const ByteView* destination) {
    plugin::ServiceRecord record(AccountRecord::kSize);
    // The request starts as a copy of the account as last known, not as a blank record. After a
    // refusal the session's account and the destination are both unchanged.
    record.View().copyFrom(0, Account.data(), Account.size());
    std::int32_t hostResult = 0;
    if (!Request(tsAccount, record, hostResult)) {
        EmptyCaches();
        return false;
    }
    // The answer is the session's account now; only its size field stays
    // the session's own, whatever the host wrote there.
    record.View().copyTo(0, Account.data(), Account.size());
    ByteView(Account.data(), Account.size()).put<std::uint32_t>(0, AccountRecord::kSize);
    // The destination's first four bytes are read as the size its owner expects. The copy takes
    // the smallest of that size, the 109 bytes held and the real buffer: a field of 200 in an
    // 80-byte buffer copies 80 bytes. The copy starts at byte 0, so it also overwrites the size
    // field, which then reads 109; a caller that reuses the buffer for a smaller size must set it
    // again.
    if (destination && destination->fits(0, sizeof(std::uint32_t))) {
        const std::size_t wanted = std::min<std::size_t>(destination->get<std::uint32_t>(0), Account.size());
        destination->copyFrom(0, Account.data(), std::min(wanted, destination->size()));
    }
    return true;
}

bool tBlankTarSession::QueryAllowedItems(std::int32_t paymentType, StringList& items) {
    using namespace AllowedItemsRecord;
    plugin::ServiceRecord record(kSize);
    const ByteView r = record.View();
    r.put<std::int32_t>(kPaymentType, paymentType);
    // The same field carries the room on the way out and the number of filled entries on the way
    // back, so it has to be written anew for each request.
    r.put<std::int32_t>(kCount, static_cast<std::int32_t>(kRoom));
    r.put<std::int32_t>(kFirstOffset, kFirst);
    PrepareEntries(r, kFirst, kEntrySize, kRoom);
    std::int32_t hostResult = 0;
    if (!Request(tsAllowedItems, record, hostResult)) {
        EmptyCaches();
        return false;
    }
    items.clear();
    ForEachEntry(r, kCount, kFirst, kEntrySize, kRoom, [&](const ByteView& entry) {
        // Reading 16 bits unsigned keeps the code within 0 to 65535. Marks reach at most 255 x 256
        // = 65280, below kItemCodeUnit, so the two never overlap: code 7 named "!12" gives 7 x
        // 65536 + 3072 = 461824.
        const std::int64_t code = entry.get<std::uint16_t>(kCode);
        items.add(GetText(entry, kItemCode), ItemMarks(GetText(entry, kName)) + kItemCodeUnit * code);
    });
    return true;
}

std::int32_t tBlankTarSession::QueryServiceSeconds(std::int32_t serviceType, std::string_view items,
                                                   std::int32_t& hostResult, std::int32_t sideKind,
                                                   std::int32_t channel, std::string_view number,
                                                   double time) {
    using namespace ServiceSecondsRecord;
    // Cleared first, so that the early return below does not leave the caller with a stale result.
    hostResult = 0;
    if (GetTarSessionId().None() || (items.empty() && number.empty())) return 0;
    // A hit needs every argument to match and also repeats the host result stored with the answer.
    // The time is compared as the caller passed it, not as MiddleOfMinute changes it for the
    // record, so a different time asks the host again even if both would be sent alike.
    if (const tSecondsCache* c = TalkSecondsCache.get();
        c && c->ServiceType != -1 && c->ServiceType == serviceType && c->Time == time && c->Items == items &&
        c->Number == number && c->SideKind == sideKind && c->Channel == channel) {
        hostResult = c->HostResult;
        return c->Answer;
    }
    plugin::ServiceRecord record(kSize);
    const ByteView r = record.View();
    r.put<std::int32_t>(kServiceType, serviceType);
    r.put<double>(kTime, MiddleOfMinute(time));
    PutText(r, kItemsText, items);
    PutText(r, kNumberText, number);
    r.put<std::int32_t>(kSideKind, sideKind);
    r.put<std::int32_t>(kChannel, channel);
    if (!Request(tsServiceSeconds, record, hostResult)) {
        EmptyCaches();
        return 0;
    }
    // Only a positive answer is remembered. Zero drops the cached entry, so the same question goes
    // to the host again next time.
    const std::int32_t seconds = std::max(r.get<std::int32_t>(kSeconds), 0);
    if (seconds > 0)
        TalkSecondsCache = std::make_unique<const tSecondsCache>(
            tSecondsCache{serviceType, time, std::string(items), std::string(number), channel, sideKind,
                          seconds, hostResult});
    else
        TalkSecondsCache.reset();
    return seconds;
}

// Asks the host on every call that has a session and a side to ask about. TalkSecondsCache,
// despite its name, belongs to QueryServiceSeconds and is neither read nor filled here; a refusal
// does empty it.
std::int32_t tBlankTarSession::QueryTalkSeconds(std::int32_t serviceType, std::int32_t& hostResult,
                                                double time, const tTalkSide& first,
                                                const tTalkSide& second) {
    using namespace TalkSecondsRecord;
    hostResult = 0;
    const plugin::tTarSessionId id = GetTarSessionId();
    if (id.None()) return 0;
    plugin::ServiceRecord record(kSize);
    const ByteView r = record.View();
    std::int32_t sides = 0;
    // Sides are packed without gaps: when the first is empty, the second takes the first place at
    // offset 80. With both present the second starts at 80 + 1110 = 1190. The count sent must
    // match the places filled.
    for (const tTalkSide* side : {&first, &second}) {
        if (side->Number.empty() && side->Items.empty()) continue;
        const ByteView s = r.sub(kFirst + static_cast<std::size_t>(sides) * kSideSize, kSideSize);
        s.put<std::int32_t>(0, static_cast<std::int32_t>(kSideSize));
        PutText(s, kNumberText, side->Number);
        PutText(s, kItemsText, side->Items);
        s.put<std::int32_t>(kSideKind, side->SideKind);
        s.put<std::int32_t>(kChannel, side->Channel);
        ++sides;
    }
    if (sides == 0) return 0;
    r.put<std::int32_t>(kSessionLow, id.Low);
    r.put<std::int32_t>(kServiceType, serviceType);
    r.put<double>(kTime, MiddleOfMinute(time));
    r.put<std::int32_t>(kSideCount, sides);
    r.put<std::int32_t>(kFirstOffset, kFirst);
    if (!Request(tsTalkSeconds, record, hostResult)) {
        EmptyCaches();
        return 0;
    }
    return std::max(r.get<std::int32_t>(kSeconds), 0);
}

Money tBlankTarSession::QueryCost(std::int32_t serviceType, std::string_view items, std::int32_t& hostResult,
                                  std::int32_t sideKind, std::int32_t seconds, std::int32_t channel,
                                  std::string_view number, double time) {
    using namespace CostRecord;
    hostResult = 0;
    if (GetTarSessionId().None()) return kNoCost;
    // A duration has a price only if it is above zero and has a number, or belongs to the service
    // that needs none. Items are enough by themselves, so a question with items and 0 seconds
    // still goes to the host, while a number with 0 seconds and no items costs 0 without a
    // request.
    const bool priced = (!number.empty() || serviceType == kServiceWithoutNumber) && seconds > 0;
    if (!priced && items.empty()) return Money();
    if (const tCostCache* c = CostCache.get();
        c && c->ServiceType != -1 && c->ServiceType == serviceType && c->Time == time && c->Items == items &&
        c->Number == number && c->Channel == channel && c->Seconds == seconds && c->SideKind == sideKind) {
        hostResult = c->HostResult;
        return c->Answer;
    }
    plugin::ServiceRecord record(kSize);
    const ByteView r = record.View();
    r.put<std::int32_t>(kServiceType, serviceType);
    r.put<std::int32_t>(kSideKind, sideKind);
    PutText(r, kNumberText, number);
    PutText(r, kItemsText, items);
    // The layout speaks of counts and offsets, but one time and one duration are sent, hence a
    // single cost to read back.
    r.put<std::int32_t>(kTimeCount, 1);
    r.put<std::int32_t>(kDurationCount, 1);
    r.put<std::int32_t>(kChannel, channel);
    r.put<std::int32_t>(kTimeOffset, kTime);
    r.put<std::int32_t>(kDurationOffset, kSeconds);
    r.put<std::int32_t>(kCostOffset, kCost);
    r.put<double>(kTime, MiddleOfMinute(time));
    // A negative duration is sent as 0, while the cache entry keeps the value as passed.
    r.put<std::int32_t>(kSeconds, std::max(seconds, 0));
    // Preset so that a host which reports success without writing a cost yields "no price known",
    // not whatever the field held before.
    PutMoney(r, kCost, kNoCost);
    if (!Request(tsCost, record, hostResult)) {
        EmptyCaches();
        return kNoCost;
    }
    const Money cost = GetMoney(r, kCost);
    // An implausible amount counts as no price, but it is not a refusal: only the cost entry is
    // dropped and the cached seconds stay.
    if (!IsPlausibleAmount(cost)) {
        CostCache.reset();
        return kNoCost;
    }
    // Negative amounts, the untouched preset among them, are returned but not remembered, so the
    // next call asks again.
    if (cost >= Money())
        CostCache = std::make_unique<const tCostCache>(tCostCache{serviceType, time, std::string(items),
                                                                  std::string(number), channel, seconds,
                                                                  sideKind, cost, hostResult});
    else
        CostCache.reset();
    return cost;
}

// Prices items without a duration and is never cached. The host result stays local, so a caller
// sees a refusal only as the negative amount.
Money tBlankTarSession::QueryServicesCost(std::int32_t serviceType, std::string_view items,
                                          std::int32_t sideKind, std::int32_t channel,
                                          std::string_view number, double time) {
    using namespace ServicesCostRecord;
    const plugin::tTarSessionId id = GetTarSessionId();
    if (id.None()) return kNoCost;
    if (items.empty() && number.empty()) return Money();
    plugin::ServiceRecord record(kSize);
    const ByteView r = record.View();
    r.put<std::int32_t>(kSessionLow, id.Low);
    r.put<std::int32_t>(kServiceType, serviceType);
    r.put<double>(kTime, MiddleOfMinute(time));
    PutText(r, kNumberText, number);
    PutText(r, kItemsText, items);
    r.put<std::int32_t>(kSideKind, sideKind);
    r.put<std::int32_t>(kChannel, channel);
    std::int32_t hostResult = 0;
    if (!Request(tsServicesCost, record, hostResult)) {
        EmptyCaches();
        return kNoCost;
    }
    const Money cost = GetMoney(r, kCost);
    // Unlike a refusal, an implausible answer leaves both caches as they are.
    return IsPlausibleAmount(cost) ? cost : kNoCost;
}

// The zone starts at -1, so the blank is asked until Identify has stored one. Zero is a valid zone
// and does not fall back; a negative zone from the host does.
std::int32_t tBlankTarSession::GetInputZone() {
    return InputZone >= 0 ? InputZone : Blank->GetHostInputZone();
}

// An empty number falls back to the blank, even when it came from a successful Identify.
std::string tBlankTarSession::GetCallerNumber() {
    return !CallerNumber.empty() ? CallerNumber : Blank->GetHostNumberA();
}

std::string tBlankTarSession::GetErrorText() { return plugin::rqErrorText(GetTariffBase(), GetReasonCode()); }

// Points into the session itself: the bytes change with the next successful QueryAccount and the
// pointer ends with the session. What opens the view is State, not a successful query;
// QueryAccount leaves State alone, so SetState has to be called as well.
const std::array<std::uint8_t, AccountRecord::kSize>* tBlankTarSession::GetAccountRecord() const {
    return State != asNone ? &Account : nullptr;
}

std::optional<tAccountInfo> tBlankTarSession::GetAccount() const {
    using namespace AccountRecord;
    if (State == asNone) return std::nullopt;
    // ByteView can write to the bytes it covers, so this const method reads through a copy and the
    // session's record stays untouched.
    std::array<std::uint8_t, kSize> bytes = Account;
    const ByteView r(bytes.data(), bytes.size());
    tAccountInfo a;
    a.Balance = GetMoney(r, kBalance);
    a.CurrencyId = r.get<std::int32_t>(kCurrencyId);
    a.AccountType = r.get<std::int32_t>(kAccountType);
    // Any non-zero byte counts as true. The last-service fields below are filled in either way, so
    // callers should look at this flag before using them.
    a.HasLastService = r.get<std::uint8_t>(kHasLastService) != 0;
    a.LastServiceType = r.get<std::int32_t>(kLastServiceType);
    a.LastServiceTime = r.get<double>(kLastServiceTime);
    a.LastServicePaid = GetMoney(r, kLastServicePaid);
    a.LastServiceCurrency = r.get<std::int32_t>(kLastServiceCurrency);
    a.GroupId = r.get<std::int32_t>(kGroupId);
    return a;
}

} // namespace kv::blank
