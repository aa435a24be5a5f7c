// The simulator's tariffication: identifies callers, reports accounts,
// prices talks and services from the office's tables, and books the money of
// running charges into the office's ledger. Offsets are the service
// records' as the host receives them (from the inner record's start).
#include "blank/tariff_request.h"
#include "host/host_simulator.h"
#include "plugin/service_request.h"
#include "rtl/string_list.h"
#include "rtl/text.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace kv::host {
namespace {

using kv::ByteView;

// Stands in the status field beside a non-zero result code, which carries the reason.
constexpr std::int32_t kRefused = 1;

// A refusal with the office's result code.
struct Refusal {
    // AnswerTariff tells a refusal from success by this code alone, so a zero here would be
    // reported as success.
    std::int32_t Code;
};

// Texts as they stand in a record: up to the zero, within their array.
std::string Text(const ByteView& r, std::size_t offset, std::size_t array) {
    return r.getText(offset, array);
}

// Multiplies whole units, so nothing is rounded here. An overflow is not a Refusal: it leaves
// AnswerTariff as an exception and does not become a result code.
Money Times(Money price, std::int64_t count) {
    std::int64_t units;
    if (__builtin_mul_overflow(price.units(), count, &units))
        throw std::overflow_error("amount out of range");
    return Money::fromUnits(units);
}

// One priced leg of a talk.
struct Leg {
    const Tariff* Rate;
    std::size_t Index;
};

// Prices one leg from the first second, not from the last report. At 100 units a minute, 61
// seconds cost 200 by started minutes; by the second they cost 6100 / 60 = 101, rest 40, so 102.
Money LegCost(const Tariff& t, std::int32_t seconds) {
    if (seconds <= 0) return Money();
    if (t.Charging == Rating::PerStartedMinute) return Times(t.MinutePrice, (seconds + 59) / 60);
    // Shared out to the second, a half unit up.
    const std::int64_t sixtieths = Times(t.MinutePrice, seconds).units();
    // Division truncates toward zero and the rest takes the amount's sign, which is why both signs
    // are rounded below: 90 sixtieths give 1 rest 30, so 2, and -90 give -1 rest -30, so -2.
    const std::int64_t whole = sixtieths / 60;
    const std::int64_t rest = sixtieths % 60;
    return Money::fromUnits(whole + (rest >= 30 ? 1 : rest <= -30 ? -1 : 0));
}

// The seconds LegCost really charges for: 61 become 120 by started minutes and stay 61 by the
// second.
std::int32_t BilledSeconds(const Tariff& t, std::int32_t seconds) {
    if (seconds <= 0) return 0;
    return t.Charging == Rating::PerStartedMinute ? (seconds + 59) / 60 * 60 : seconds;
}

// Serves one request of one tariff session, known by the key pair Low and High. Handlers read
// their fields from the record, change the office's tables in place and write the answer back;
// they refuse by throwing Refusal, which AnswerTariff turns into a code. What must last between
// requests is kept in the office, not here.
class Tariffing {
public:
    // Holds references into the office, which must outlive this object; T is the Tariff part of
    // the same office, so changes through it last beyond the request.
    Tariffing(Office& office, const ByteView& inner)
        : O(office), T(office.Tariff), Low(inner.get<std::int32_t>(plugin::kServiceKeyLow)),
          High(inner.get<std::int32_t>(plugin::kServiceKeyHigh)) {}

    // Finds the session's context or adds one. A new one has no account and zone -1, which send
    // Payer and Zone to the host's blank until Identify or OpenAccount fills in something better.
    TarContext& Context() {
        for (TarContext& c : T.Contexts)
            if (c.Low == Low && c.High == High) return c;
        T.Contexts.push_back({Low, High, {}, -1});
        return T.Contexts.back();
    }

    // The first blank whose tariff session has this key pair, or null; callers must cope with a
    // session that no blank holds.
    const Blank* HostBlank() const {
        for (const auto& [key, blank] : O.Blanks)
            if (blank.TarSession.Low == Low && blank.TarSession.High == High) return &blank;
        return nullptr;
    }

    // The blank's last tariff refusal, as the host keeps it for rqBlankReasonCode.
    void NoteResult(std::int32_t code) {
        // Zero is stored as well, so a request that succeeds wipes the code of an earlier refusal.
        for (auto& [key, blank] : O.Blanks)
            if (blank.TarSession.Low == Low && blank.TarSession.High == High) blank.ReasonCode = code;
    }

    // The account set for the session goes before the blank's own number. With neither, the number
    // stays empty and AccountOf refuses.
    Account& Payer() {
        std::string number = Context().Account;
        if (number.empty())
            if (const Blank* blank = HostBlank()) number = blank->NumberA;
        return AccountOf(number);
    }

    Account& AccountOf(std::string_view number) {
        // An empty number matches nothing, not even an account whose own number is empty.
        for (Account& a : T.Accounts)
            if (!number.empty() && a.Number == number) return a;
        throw Refusal{T.Errors.NoAccount};
    }

    // A negative zone means none is known; LegFor then finds only tariffs open to every zone,
    // those with -1.
    std::int32_t Zone() {
        const std::int32_t zone = Context().InputZone;
        if (zone >= 0) return zone;
        const Blank* blank = HostBlank();
        return blank ? blank->InputZone : -1;
    }

    // None for an empty number; a number no tariff covers is refused.
    std::optional<Leg> LegFor(std::string_view number) {
        if (number.empty()) return std::nullopt;
        const std::int32_t zone = Zone();
        std::optional<Leg> best;
        for (std::size_t i = 0; i < T.Tariffs.size(); ++i) {
            const Tariff& t = T.Tariffs[i];
            // A tariff with zone -1 holds for every zone; another must match the session's zone
            // exactly.
            if (t.InputZone != -1 && t.InputZone != zone) continue;
            if (number.substr(0, t.Code.size()) != t.Code) continue;
            if (best) {
                const Tariff& b = *best->Rate;
                // The longest matching code wins: for 74951234567 a tariff with code 7495 beats
                // one with code 7, whatever their order in the table.
                if (t.Code.size() < b.Code.size()) continue;
                // With codes of equal length, a tariff for the caller's own zone replaces one for
                // every zone. Otherwise the earlier row stays, so table order settles full
                // duplicates.
                if (t.Code.size() == b.Code.size() && (b.InputZone != -1 || t.InputZone == -1)) continue;
            }
            // Keeps a pointer into the tariff table, so a leg is good only while that table stays
            // unchanged; the index counts from zero.
            best = Leg{&t, i};
        }
        if (!best) throw Refusal{T.Errors.NoTariff};
        return best;
    }

    // Adds up the prices of a comma-separated list of item codes. A code listed twice is paid
    // twice, blank entries cost nothing, and one unknown code refuses the whole list.
    Money ItemsCost(std::string_view items) {
        StringList codes;
        codes.setCommaText(items);
        Money sum;
        for (std::size_t i = 0; i < codes.count(); ++i) {
            const std::string_view code = trimBlanks(codes[i]);
            if (code.empty()) continue;
            const auto it = std::find_if(T.Items.begin(), T.Items.end(),
                                         [&](const TarItem& item) { return item.ItemCode == code; });
            if (it == T.Items.end()) throw Refusal{T.Errors.UnknownItem};
            sum += it->Price;
        }
        return sum;
    }

    // Each leg is rounded by itself before the sum. Two per-second legs at 1 unit a minute cost 1
    // + 1 = 2 for 30 seconds, though a single leg at 2 units would cost 1.
    static Money TalkCost(const std::vector<Leg>& legs, std::int32_t seconds) {
        Money sum;
        for (const Leg& leg : legs)
            sum += LegCost(*leg.Rate, seconds);
        return sum;
    }

    // The longest talk whose legs and items `available` pays for; -1 when
    // not even the items are paid.
    std::int32_t AllowedSeconds(const std::vector<Leg>& legs, Money items, Money available) const {
        if (items > available) return -1;
        // A negative limit counts as zero. Without legs the talk costs nothing, so the search
        // below ends at this cap.
        const std::int32_t cap = std::max(T.MaxTalkSeconds, 0);
        std::int32_t low = 0;
        std::int32_t high = cap;
        // Halving works only because a longer talk never costs less, which needs prices that are
        // not negative. At 100 units per started minute, 250 available and a cap of 300, 150
        // seconds cost 300 and fail, 75 cost 200 and pass, and the search closes in on 120.
        while (low < high) {
            // Rounded up so that the range shrinks each time: with low 4 and high 5 the middle is
            // 5, while 4 would set low to itself forever.
            const std::int32_t mid = low + (high - low + 1) / 2;
            if (TalkCost(legs, mid) + items <= available)
                low = mid;
            else
                high = mid - 1;
        }
        return low;
    }

    // A charge that is finished or belongs to another session is refused just like an unknown id,
    // so nothing can be booked on it again.
    TarCharge& Charge(std::int32_t id) {
        for (TarCharge& c : T.Charges)
            if (c.Id == id && c.Low == Low && c.High == High && !c.Finished) return c;
        throw Refusal{T.Errors.UnknownCharge};
    }

    // The tariff is looked up anew at each call, by the charge's number and the session's present
    // zone; the charge itself stores no price. The result has one leg, or none for an empty
    // number.
    std::vector<Leg> LegsOf(const TarCharge& c) {
        std::vector<Leg> legs;
        if (const auto leg = LegFor(c.TarNumber)) legs.push_back(*leg);
        return legs;
    }

    // Books the charge's total so far: the difference to what it booked
    // before goes to the ledger and off the account.
    void Book(TarCharge& c, std::int32_t seconds, std::string_view items) {
        seconds = std::max(seconds, 0);
        // The lookups that can refuse, here and for the account below, come before the first
        // change, so a refusal leaves charge, account and ledger as they were.
        const Money total = TalkCost(LegsOf(c), seconds) + ItemsCost(items);
        // With 100 booked before and a total of 250 now, 150 goes to the ledger. A total that has
        // fallen gives a negative difference, which returns money to the account.
        const Money delta = total - c.Booked;
        Account& account = AccountOf(c.Account);
        // An unchanged total adds no ledger line, but the seconds and items below are still
        // brought up to date.
        if (delta != Money()) {
            account.Balance -= delta;
            T.Ledger.push_back({c.Id, c.Account, delta, seconds});
        }
        c.Booked = total;
        c.Seconds = seconds;
        c.Items = items;
    }

    // The talk's legs all run for the same seconds on one account: what a
    // charge allows is what the account pays for all the session's running
    // charges on it together, not for this one alone.
    std::int32_t ChargeAllowed(TarCharge& c) {
        std::vector<Leg> legs = LegsOf(c);
        Money items = ItemsCost(c.Items);
        // Talk costs are reckoned from second zero, so money already booked is added back: a
        // balance of 700 after 300 booked has to cover a total of 1000. The answer is therefore
        // the whole talk's length, not the time left.
        Money available = AccountOf(c.Account).Balance + c.Booked;
        for (TarCharge& other : T.Charges) {
            // The charge itself is skipped by id, not by address, because Start passes a copy of a
            // stored charge. Charges opened but not started hold back no money.
            if (other.Id == c.Id || !other.Started || other.Finished || other.Account != c.Account ||
                other.Low != Low || other.High != High)
                continue;
            const auto more = LegsOf(other);
            legs.insert(legs.end(), more.begin(), more.end());
            items += ItemsCost(other.Items);
            available += other.Booked;
        }
        return AllowedSeconds(legs, items, available);
    }

    // Uses the seconds stored in the charge, so Update and Finish ask for it after Book.
    std::int32_t ChargeBilled(TarCharge& c) {
        const auto legs = LegsOf(c);
        return legs.empty() ? 0 : BilledSeconds(*legs.front().Rate, c.Seconds);
    }

    // The charge's tariff row (1-based, 0 none) and rating, as the host's two values.
    std::pair<std::int32_t, std::int32_t> ChargeValues(TarCharge& c) {
        const auto legs = LegsOf(c);
        if (legs.empty()) return {0, 0};
        return {static_cast<std::int32_t>(legs.front().Index + 1),
                legs.front().Rate->Charging == Rating::PerSecond ? 1 : 0};
    }

    void Identify(const ByteView& r) {
        const std::string number = Text(r, 64, 33);
        const auto it = std::find_if(T.Callers.begin(), T.Callers.end(),
                                     [&](const Caller& c) { return c.Number == number; });
        // Refuses before Context is called, so an unknown caller leaves no trace in the session.
        if (it == T.Callers.end()) throw Refusal{T.Errors.UnknownCaller};
        TarContext& context = Context();
        context.Account = it->Account;
        context.InputZone = it->InputZone;
        r.put<std::int32_t>(182, it->InputZone);
        r.putText(190, 65, it->FullNumber);
    }

    // Reports on whichever account Payer picks; amounts go out as whole units.
    void ReportAccount(const ByteView& r) {
        const Account& a = Payer();
        r.put<std::int64_t>(52, a.Balance.units());
        r.put<std::int32_t>(60, a.CurrencyId);
        r.put<std::int32_t>(64, a.Type);
        r.put<std::uint8_t>(68, a.HasLastService ? 1 : 0);
        r.put<std::int32_t>(73, a.LastServiceType);
        r.put<double>(77, a.LastServiceTime);
        r.put<std::int64_t>(85, a.LastServicePaid.units());
        r.put<std::int32_t>(93, a.LastServiceCurrency);
        r.put<std::int32_t>(97, a.GroupId);
    }

    // Opens the account of a number for the tariff session: from now on it pays.
    void OpenAccount(const ByteView& r) {
        const std::string number = Text(r, 133, 65);
        // An unknown number refuses here, before the session's account is replaced, so the former
        // payer stays.
        const Account& a = AccountOf(number);
        Context().Account = a.Number;
        r.putText(202, 65, a.Owner);
        r.putText(271, 101, a.Info);
        r.putText(376, 129, a.City);
        r.putText(509, 129, a.Street);
        r.putText(642, 11, a.House);
        r.putText(657, 11, a.Flat);
        r.putText(672, 101, a.PlaceInfo);
        r.put<std::int32_t>(777, a.AccountNo);
        r.putText(890, 33, a.AccountId);
    }

    void AccountGroups(const ByteView& r) {
        // This field is the caller's room on the way in and the number of entries written on the
        // way out. Negative values become zero, as the cast would otherwise make them huge.
        const auto room = static_cast<std::size_t>(std::max(r.get<std::int32_t>(52), 0));
        const auto first = static_cast<std::size_t>(std::max(r.get<std::int32_t>(56), 0));
        const std::size_t count = std::min(room, T.Groups.size());
        for (std::size_t n = 0; n < count; ++n) {
            // Entries lie 145 bytes apart, counted from the record's start: the third begins at
            // first + 290.
            const ByteView entry = r.sub(first + n * 145, 145);
            entry.put<std::int32_t>(4, T.Groups[n].Id);
            entry.putText(8, 129, T.Groups[n].Name);
        }
        r.put<std::int32_t>(52, static_cast<std::int32_t>(count));
    }

    void Open(const ByteView& r) {
        TarCharge c;
        // Ids count from 1 and stay unique because charges are only appended here; removing
        // finished ones would let an id come up twice.
        c.Id = static_cast<std::int32_t>(T.Charges.size()) + 1;
        c.Low = Low;
        c.High = High;
        // The payer is fixed when the charge opens; a later OpenAccount in the session does not
        // move it to another account.
        c.Account = Payer().Number;
        c.SideKind = r.get<std::int32_t>(48);
        c.ServiceType = r.get<std::int32_t>(52);
        c.OpenTime = r.get<double>(56);
        c.TarNumber = Text(r, 64, 65);
        c.Items = Text(r, 133, 1025);
        c.Channel = r.get<std::int32_t>(1162);
        c.DialledNumber = Text(r, 1190, 65);
        const std::int32_t allowed = ChargeAllowed(c); // refuses an unknown number or item
        const auto [row, rating] = ChargeValues(c);
        // Stored only after the calls above have passed, so a refused opening leaves no charge
        // behind.
        T.Charges.push_back(c);
        r.put<std::int32_t>(1166, c.Id);
        r.put<std::int32_t>(1170, T.Period);
        r.put<std::int32_t>(1174, row);
        r.put<std::int32_t>(1178, rating);
        r.put<std::int32_t>(1182, allowed);
    }

    void Start(const ByteView& r) {
        TarCharge& c = Charge(r.get<std::int32_t>(48));
        // A second start is refused with the code for an unknown charge.
        if (c.Started) throw Refusal{T.Errors.UnknownCharge};
        // The changes go into a copy until number and items have been priced; a refusal leaves the
        // stored charge unstarted and with its old values.
        TarCharge next = c;
        next.Started = true;
        next.StartTime = r.get<double>(52);
        next.Channel = r.get<std::int32_t>(60);
        next.Value = r.get<std::int32_t>(76);
        next.TarNumber = Text(r, 80, 65);
        next.Items = Text(r, 149, 1025);
        const std::int32_t allowed = ChargeAllowed(next);
        const auto [row, rating] = ChargeValues(next);
        c = next;
        r.put<std::int32_t>(1178, row);
        r.put<std::int32_t>(1182, rating);
        r.put<std::int32_t>(1186, allowed);
    }

    void Update(const ByteView& r) {
        TarCharge& c = Charge(r.get<std::int32_t>(48));
        if (!c.Started) throw Refusal{T.Errors.UnknownCharge};
        // The seconds are the talk's total so far, not those since the last update, as Book
        // reckons the difference itself.
        Book(c, r.get<std::int32_t>(52), Text(r, 73, 1025));
        c.Marked = r.get<std::uint8_t>(64) != 0;
        const auto [row, rating] = ChargeValues(c);
        r.put<std::int32_t>(1110, row);
        r.put<std::int32_t>(1114, rating);
        // Asked after Book, so it reckons with the new items; what Book took off the balance comes
        // back through the booked amount.
        r.put<std::int32_t>(1118, ChargeAllowed(c));
        r.put<std::int64_t>(1126, c.Booked.units());
        r.put<std::int32_t>(1134, ChargeBilled(c));
    }

    void Finish(const ByteView& r) {
        TarCharge& c = Charge(r.get<std::int32_t>(48));
        // Books the final total first; if that refuses, the charge stays open and can be finished
        // later. Unlike Update, this also accepts a charge that was never started.
        Book(c, r.get<std::int32_t>(52), Text(r, 72, 1025));
        c.Finished = true;
        c.CloseTime = r.get<double>(56);
        c.EndCode = r.get<std::int32_t>(64);
        c.Value = r.get<std::int32_t>(68);
        c.TarData.C = r.get<std::int64_t>(1129);
        c.TarData.D = r.get<double>(1137);
        c.TarData.B = r.get<std::int32_t>(1145);
        Account& a = AccountOf(c.Account);
        a.HasLastService = true;
        a.LastServiceType = c.ServiceType;
        a.LastServiceTime = c.CloseTime;
        // The charge's whole total, not just the last difference booked.
        a.LastServicePaid = c.Booked;
        a.LastServiceCurrency = a.CurrencyId;
        r.put<std::int64_t>(1105, c.Booked.units());
        r.put<std::int32_t>(1113, ChargeBilled(c));
    }

    void AllowedItems(const ByteView& r) {
        const std::int32_t paymentType = r.get<std::int32_t>(48);
        const auto room = static_cast<std::size_t>(std::max(r.get<std::int32_t>(52), 0));
        const auto first = static_cast<std::size_t>(std::max(r.get<std::int32_t>(56), 0));
        std::size_t count = 0;
        for (const TarItem& item : T.Items) {
            const auto& types = item.PaymentTypes;
            // An item without payment types is allowed for all of them.
            if (!types.empty() && std::find(types.begin(), types.end(), paymentType) == types.end()) continue;
            // Tested after the filter, so items of other payment types take up no room.
            if (count == room) break;
            const ByteView entry = r.sub(first + count * 76, 76);
            entry.put<std::uint16_t>(4, item.Code);
            entry.putText(8, 13, item.ItemCode);
            entry.putText(24, 49, item.Name);
            ++count;
        }
        r.put<std::int32_t>(52, static_cast<std::int32_t>(count));
    }

    void ServiceSeconds(const ByteView& r) {
        std::vector<Leg> legs;
        if (const auto leg = LegFor(Text(r, 1089, 65))) legs.push_back(*leg);
        // Weighs the balance alone, without regard to the session's running charges, unlike
        // ChargeAllowed.
        const std::int32_t seconds = AllowedSeconds(legs, ItemsCost(Text(r, 60, 1025)), Payer().Balance);
        // Items the account cannot pay for give -1, which goes out as 0 seconds.
        r.put<std::int32_t>(1162, std::max(seconds, 0));
    }

    void TalkSeconds(const ByteView& r) {
        // Reads at most two sides, whatever the record claims.
        const auto count = static_cast<std::size_t>(std::clamp(r.get<std::int32_t>(72), 0, 2));
        const auto first = static_cast<std::size_t>(std::max(r.get<std::int32_t>(76), 0));
        std::vector<Leg> legs;
        Money items;
        for (std::size_t n = 0; n < count; ++n) {
            // Each side takes 1110 bytes and may name its own number and items; both legs are then
            // paid for the same seconds by the one payer.
            const ByteView side = r.sub(first + n * 1110, 1110);
            if (const auto leg = LegFor(Text(side, 4, 65))) legs.push_back(*leg);
            items += ItemsCost(Text(side, 73, 1025));
        }
        r.put<std::int32_t>(64, std::max(AllowedSeconds(legs, items, Payer().Balance), 0));
    }

    void Cost(const ByteView& r) {
        // The fields given here hold offsets, not values: if 1178 contains 1200, the seconds are
        // read at 1200, and the cost goes to wherever 1182 points.
        const auto offset = [&](std::size_t field) {
            return static_cast<std::size_t>(std::max(r.get<std::int32_t>(field), 0));
        };
        const std::int32_t seconds = r.get<std::int32_t>(offset(1178));
        // Needs no account, so a price can be asked before anyone is identified.
        Money cost = ItemsCost(Text(r, 125, 1025));
        if (const auto leg = LegFor(Text(r, 56, 65))) cost += LegCost(*leg->Rate, seconds);
        r.put<std::int64_t>(offset(1182), cost.units());
    }

    void ServicesCost(const ByteView& r) { r.put<std::int64_t>(1178, ItemsCost(Text(r, 133, 1025)).units()); }

private:
    Office& O;
    Tariffication& T;
    std::int32_t Low;
    std::int32_t High;
};

} // namespace

bool HostSimulator::AnswerTariff(std::int32_t service, const ByteView& inner) {
    Tariffing office(FOffice, inner);
    // Chosen first and called once below, so that one try block serves all the handlers.
    void (Tariffing::*answer)(const ByteView&) = nullptr;
    switch (service) {
    case blank::tsIdentify:
        answer = &Tariffing::Identify;
        break;
    case blank::tsOpenAccount:
        answer = &Tariffing::OpenAccount;
        break;
    case blank::tsAccountGroups:
        answer = &Tariffing::AccountGroups;
        break;
    case blank::tsAccount:
        answer = &Tariffing::ReportAccount;
        break;
    case blank::tsOpen:
        answer = &Tariffing::Open;
        break;
    case blank::tsServicesCost:
        answer = &Tariffing::ServicesCost;
        break;
    case blank::tsStart:
        answer = &Tariffing::Start;
        break;
    case blank::tsUpdate:
        answer = &Tariffing::Update;
        break;
    case blank::tsFinish:
        answer = &Tariffing::Finish;
        break;
    case blank::tsAllowedItems:
        answer = &Tariffing::AllowedItems;
        break;
    case blank::tsServiceSeconds:
        answer = &Tariffing::ServiceSeconds;
        break;
    case blank::tsCost:
        answer = &Tariffing::Cost;
        break;
    case blank::tsTalkSeconds:
        answer = &Tariffing::TalkSeconds;
        break;
    default:
        // An unknown service leaves the record and the blank's reason code untouched.
        return false;
    }
    std::int32_t code = 0;
    try {
        (office.*answer)(inner);
    } catch (const Refusal& refusal) {
        code = refusal.Code;
    }
    // Reached after success and refusal alike, so the blank and the record always get the same
    // code.
    office.NoteResult(code);
    inner.put<std::int32_t>(plugin::kServiceResult, code);
    inner.put<std::int32_t>(plugin::kServiceStatus, code == 0 ? plugin::kServiceOk : kRefused);
    return true;
}

} // namespace kv::host
