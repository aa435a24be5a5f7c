/*
 * Checks the enquiries tBlankTarSession makes at the tariff office: the caller, the account, the
 * allowed items, and the seconds and costs of a service. A method packs its arguments into a
 * record at fixed offsets, sends it and turns the answer into a value, and the tests look at both
 * ends. Seconds and costs are kept for a repeated question, so several tests count requests as
 * well as results. When the office refuses or answers nonsense, seconds come back as 0 and costs
 * as kNoCost. The last two tests turn to the office itself: its pricing, opening an account by
 * number and the group list.
 */
#include "blank/blank_tar_session.h"
#include "blank/tariff_request.h"
#include "tariff_office.h"

#include <array>
#include <gtest/gtest.h>
#include <limits>

namespace kv::blank {
namespace {

using namespace kv::literals;

using kv::testing::InnerRecord;
using kv::testing::Units;

// Minus 1.00, the answer when no price could be had. It keeps a refusal apart from a price of
// zero, but not every negative cost is a refusal: -3 units are passed on as they are further down.
const Money kNoCost = Units(-10'000);

// Holds a session on the base fixture's blank, together with the means to falsify an answer before
// the session reads it.
class TarSessionTest : public kv::testing::TariffOffice {
protected:
    // Rewrites the inner record of every answer of `service` after the office answered.
    void OnAnswer(std::int32_t service, std::function<void(const ByteView&)> rewrite) {
        // `service` and `rewrite` are copied into the hook, because it runs after OnAnswer has
        // returned and references to them would dangle.
        S.Host.SetHook([service, rewrite](host::HookContext& c) {
            if (!c.Is(host::RequestCode::rqService)) return;
            const ByteView inner = host::ServiceInner(c.Record);
            if (inner.get<std::int32_t>(4) == service) rewrite(inner);
        });
    }
    // A full minute, with kMiddle as half a minute in days. An enquiry made for 10:20:00 is
    // expected in the record as 10:20:30.
    double Minute() const { return kv::testing::At(2024, 3, 5, 10, 20, 0); }
    static constexpr double kMiddle = 0.5 / 1440;

    // The base class is built first, so Blank exists by now. The session goes on looking at that
    // same blank: clearing Blank.Id in a test later stops its enquiries.
    tBlankTarSession Session{Blank};
};

// A priority after '!' is stored times 256 and capped at 255, so "!7 word" gives 1,792. Otherwise
// leading '@', '^' and '~' set the bits 1, 2 and 4, and repeating one changes nothing. Leading
// spaces are skipped, and the first other character ends the reading.
TEST(ItemMarks, PriorityOrFlagsFromTheNamesBeginning) {
    const struct {
        const char* Name;
        std::int64_t Marks;
    } cases[] = {
        {"!7 word", 7 * 256},
        {"  !12x", 12 * 256},
        {"!", 0},
        {"!x7", 0},
        {"!999999999999", 255 * 256},
        {"!@7", 0},
        {"@^word", 3},
        {"~", 4},
        {"  ~@ x", 5},
        {"@@", 1},
        {"word@", 0},
        {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ItemMarks(c.Name), c.Marks) << c.Name;
}

TEST_F(TarSessionTest, IdentifiesTheCallerAndFallsBackToTheBlanksAnswers) {
    EXPECT_EQ(Session.GetInputZone(), 7);
    EXPECT_EQ(Session.GetCallerNumber(), "4951234567");
    S.Office().Blanks[kHostRef].InputZone = 9;
    S.Office().Blanks[kHostRef].NumberA = "111";
    // The office does not know this number. The call returns false, yet zone and number are
    // refreshed from the blank, so they change even on failure.
    EXPECT_FALSE(Session.Identify(3, "7654321", 0, 2, 4, 5, "ident", 0));
    EXPECT_EQ(Session.GetInputZone(), 9);
    EXPECT_EQ(Session.GetCallerNumber(), "111");

    S.Office().Tariff.Callers.front().InputZone = 8;
    // A known caller's own zone, 8, wins over the blank's 9. The fourth and fifth arguments land
    // in reverse order: the 2 at offset 105 and the 4 at offset 101.
    ASSERT_TRUE(Session.Identify(3, "1234567", 0, 2, 4, 5, "ident", 0));
    EXPECT_EQ(Session.GetInputZone(), 8);
    EXPECT_EQ(Session.GetCallerNumber(), "4951234567");
    const InnerRecord r = LastSent(5);
    EXPECT_EQ(r.Size(), 263u);
    EXPECT_DOUBLE_EQ(r.At<double>(48), Clock.time()); // no time given: now
    EXPECT_EQ(r.At<std::int32_t>(56), 5);
    EXPECT_EQ(r.At<std::int32_t>(60), 3);
    EXPECT_EQ(r.Text(64, 33), "1234567");
    EXPECT_EQ(r.At<std::int32_t>(101), 4);
    EXPECT_EQ(r.At<std::int32_t>(105), 2);
    EXPECT_EQ(r.Text(109, 65), "ident");
    EXPECT_EQ(r.At<std::int32_t>(178), 0);
}

TEST_F(TarSessionTest, AnIdentifiedNumberFillingItsFieldIsReadToItsCapacity) {
    // Fills the 73 bytes from the number to the record's end, leaving no terminator. Reading has
    // to stop at the field's 64 characters instead of running on into what follows.
    OnAnswer(5, [](const ByteView& r) { r.fill(190, r.size() - 190, 'A'); });
    ASSERT_TRUE(Session.Identify(3, "1234567", 0, 2, 4, 5, "", 0));
    EXPECT_EQ(Session.GetCallerNumber(), std::string(64, 'A'));
}

TEST_F(TarSessionTest, ReadsTheAccountIntoItsRecordAndAsMuchOfTheCallersAsFits) {
    Payer().HasLastService = true;
    Payer().LastServiceType = 12;
    Payer().LastServiceTime = 45000.5;
    Payer().LastServicePaid = Units(12'345);
    Payer().LastServiceCurrency = 3;
    EXPECT_FALSE(Session.GetAccount()); // no account opened yet

    std::array<std::uint8_t, 120> whole{};
    whole.fill(0xEE);
    ByteView wholeView(whole.data(), whole.size());
    // The caller states the room it offers in the first field, and no more than that is copied. It
    // has to be set before the call.
    wholeView.put<std::uint32_t>(0, 120);
    ASSERT_TRUE(Session.QueryAccount(&wholeView));
    // 109 bytes of the account, nothing beyond.
    EXPECT_EQ(wholeView.get<std::int64_t>(52), 1'000'000);
    EXPECT_EQ(wholeView.get<std::int32_t>(97), 5);
    // The session's record has 109 bytes, so offset 109 is the first one that must keep its fill
    // even though the caller offered 120.
    EXPECT_EQ(whole[109], 0xEE);

    std::array<std::uint8_t, 60> part{};
    ByteView partView(part.data(), part.size());
    // 56 bytes end in the middle of the balance at 52. The low half still reads 1,000,000, because
    // the amount fits into 32 bits and the low bytes come first.
    partView.put<std::uint32_t>(0, 56);
    ASSERT_TRUE(Session.QueryAccount(&partView));
    // Its size field says 56: the balance's low half and nothing after it.
    EXPECT_EQ(partView.get<std::int32_t>(52), 1'000'000);
    EXPECT_EQ(partView.get<std::int32_t>(56), 0);

    S.Office().Blanks[kHostRef].NumberA = "000";
    EXPECT_FALSE(Session.QueryAccount(nullptr));
    EXPECT_EQ(Session.GetErrorText(), "Нет счета"_w);
}

TEST_F(TarSessionTest, TheAccountRecordKeepsItsOwnSizeWhateverTheHostWritesThere) {
    OnAnswer(21, [](const ByteView& r) { r.put<std::uint32_t>(0, 0x7FFFFFF0); });
    ASSERT_TRUE(Session.QueryAccount(nullptr));
    // The first query brings back the false size; the second shows whether it was used. It must go
    // out with 109 again, or the session would trust a length far beyond its buffer.
    ASSERT_TRUE(Session.QueryAccount(nullptr));
    EXPECT_EQ(LastSent(21).Size(), 109u);
    EXPECT_EQ(LastSent(21).At<std::uint32_t>(0), 109u);
}

// Opens the way to the state change, which the tests cannot reach from outside the class
// hierarchy.
class DerivedSession : public tBlankTarSession {
public:
    using tBlankTarSession::tBlankTarSession;
    void Activate() { SetState(asActive); }
};

TEST_F(TarSessionTest, AnOpenAccountIsReadFromItsRecord) {
    Payer().HasLastService = true;
    Payer().LastServicePaid = Units(12'345);
    Payer().LastServiceTime = 45000.5;
    DerivedSession session(Blank);
    ASSERT_TRUE(session.QueryAccount(nullptr));
    // The query has filled the record, but it is not handed out until the session is active.
    // GetAccount() keeps to the same rule.
    EXPECT_EQ(session.GetAccountRecord(), nullptr);
    session.Activate();
    const auto account = session.GetAccount();
    ASSERT_TRUE(account);
    EXPECT_EQ(account->Balance, Units(1'000'000));
    EXPECT_EQ(account->CurrencyId, 3);
    EXPECT_EQ(account->AccountType, 4);
    EXPECT_TRUE(account->HasLastService);
    EXPECT_EQ(account->LastServicePaid, Units(12'345));
    EXPECT_DOUBLE_EQ(account->LastServiceTime, 45000.5);
    EXPECT_EQ(account->GroupId, 5);
    ASSERT_NE(session.GetAccountRecord(), nullptr);
}

TEST_F(TarSessionTest, AllowedItemsCarryTheirCodeAndMarks) {
    StringList items;
    // Has to be gone afterwards: a successful query replaces the list rather than adding to it.
    items.add("stale");
    ASSERT_TRUE(Session.QueryAllowedItems(10, items));
    ASSERT_EQ(items.count(), 2u); // X3 is for another payment type
    EXPECT_EQ(items[0], "W1");
    // The code sits in the upper 16 bits and the marks from ItemMarks in the lower: 11 * 65,536 +
    // 7 * 256 = 722,688. This is why a priority is capped at 255.
    EXPECT_EQ(items.integer(0), 11 * 65536 + 7 * 256);
    EXPECT_EQ(items[1], "N2");
    EXPECT_EQ(items.integer(1), 12 * 65536 + 3);
    const InnerRecord r = LastSent(70);
    EXPECT_EQ(r.Size(), 7660u);
    EXPECT_EQ(r.At<std::int32_t>(48), 10);
    EXPECT_EQ(r.At<std::int32_t>(52), 100);
    EXPECT_EQ(r.At<std::int32_t>(56), 60);
    // The request announces room for 100 entries of 76 bytes from offset 60, and 60 + 76 * 100 =
    // 7,660 is the record's size. The last entry carries its own size as well, so the entries are
    // prepared before sending.
    EXPECT_EQ(r.At<std::int32_t>(60 + 76 * 99), 76);

    S.Host.AnswerFalse(host::RequestCode::rqService);
    // On a refusal the caller's list keeps its two items; it must not be emptied before the answer
    // is known to be good.
    EXPECT_FALSE(Session.QueryAllowedItems(10, items));
    EXPECT_EQ(items.count(), 2u);
}

TEST_F(TarSessionTest, AllowedItemsAreReadOnlyWhereTheRecordHasRoom) {
    // A count far beyond the 100 entries, texts filling their fields.
    OnAnswer(70, [](const ByteView& r) {
        // The answer's count is limited to the 100 entries that were sent. Following it as given
        // would read far outside the record.
        r.put<std::int32_t>(52, 0x7FFFFFFF);
        r.fill(60, r.size() - 60, '~');
    });
    StringList items;
    ASSERT_TRUE(Session.QueryAllowedItems(10, items));
    ASSERT_EQ(items.count(), 100u);
    EXPECT_EQ(items[99], std::string(12, '~'));
    // A '~' is 0x7E. Just 16 bits of the code are used, giving 0x7E7E, and the run of '~' adds the
    // single mark 4.
    EXPECT_EQ(items.integer(99), 0x7E7E * 65536 + 4);

    // A negative count is taken as an empty list, and the query still succeeds.
    OnAnswer(70, [](const ByteView& r) { r.put<std::int32_t>(52, -5); });
    ASSERT_TRUE(Session.QueryAllowedItems(10, items));
    EXPECT_TRUE(items.empty());
}

TEST_F(TarSessionTest, ServiceSecondsAreCachedOnlyWhilePositive) {
    std::int32_t result = -1;
    // 1.20 a minute by the second from zone 7: 100.00 pays 5000 seconds, less W1's 0.50.
    EXPECT_EQ(Session.QueryServiceSeconds(12, "W1", result, skSideB, -1, "8812555", Minute()), 4975);
    EXPECT_EQ(result, 0);
    const InnerRecord r = LastSent(71);
    EXPECT_EQ(r.Size(), 1174u);
    EXPECT_EQ(r.At<std::int32_t>(48), 12);
    EXPECT_DOUBLE_EQ(r.At<double>(52), Minute() + kMiddle);
    EXPECT_EQ(r.Text(60, 1025), "W1");
    EXPECT_EQ(r.Text(1089, 65), "8812555");
    EXPECT_EQ(r.At<std::int32_t>(1158), 0);
    EXPECT_EQ(r.At<std::int32_t>(1170), -1);

    EXPECT_EQ(Session.QueryServiceSeconds(12, "W1", result, skSideB, -1, "8812555", Minute()), 4975);
    EXPECT_EQ(Service(71).size(), 1u);
    // Any other argument asks again.
    EXPECT_EQ(Session.QueryServiceSeconds(12, "W1", result, skSideA, -1, "8812555", Minute()), 4975);
    EXPECT_EQ(Service(71).size(), 2u);

    // No money: 0 seconds, not kept.
    Payer().Balance = Units(100);
    EXPECT_EQ(Session.QueryServiceSeconds(12, "W1", result, skSideB, -1, "8812555", Minute()), 0);
    // Zero is asked again each time, so a payer who tops up is not held to an old refusal. These
    // two calls bring the count from 2 to 4.
    EXPECT_EQ(Session.QueryServiceSeconds(12, "W1", result, skSideB, -1, "8812555", Minute()), 0);
    EXPECT_EQ(Service(71).size(), 4u);

    // Unknown destination: refused with the office's code, answered 0.
    EXPECT_EQ(Session.QueryServiceSeconds(12, "", result, skSideB, -1, "999", Minute()), 0);
    EXPECT_EQ(result, S.Office().Tariff.Errors.NoTariff);
    // Nothing to ask.
    EXPECT_EQ(Session.QueryServiceSeconds(12, "", result, skSideB, -1, "", Minute()), 0);
    EXPECT_EQ(Service(71).size(), 5u);
}

TEST_F(TarSessionTest, CachedAnswersGiveTheLastRequestsHostResultAndIdentifyEmptiesTheCaches) {
    std::int32_t result = -1;
    // Puts a result code into an answer that otherwise succeeds, so that the cached call can be
    // seen to return the code as well as the seconds.
    OnAnswer(71, [](const ByteView& r) { r.put<std::int32_t>(24, 77); });
    ASSERT_EQ(Session.QueryServiceSeconds(12, "", result, skSideB, -1, "8812555", Minute()), 5000);
    // Reset so that the 77 checked below has to come from the cached call.
    result = -1;
    ASSERT_EQ(Session.QueryServiceSeconds(12, "", result, skSideB, -1, "8812555", Minute()), 5000);
    EXPECT_EQ(result, 77);
    EXPECT_EQ(Service(71).size(), 1u);
    // 60 seconds at 200 units make 12,000. Identify may change the zone that prices depend on,
    // which is why both kept answers have to go and both services are asked a second time.
    ASSERT_EQ(Session.QueryCost(12, "", result, skSideB, 60, -1, "8812555", Minute()), Units(12'000));
    (void)Session.Identify(3, "1234567", 0, 2, 4, 5, "", 0);
    (void)Session.QueryServiceSeconds(12, "", result, skSideB, -1, "8812555", Minute());
    (void)Session.QueryCost(12, "", result, skSideB, 60, -1, "8812555", Minute());
    EXPECT_EQ(Service(71).size(), 2u);
    EXPECT_EQ(Service(72).size(), 2u);
}

TEST_F(TarSessionTest, NegativeSecondsAnswersCountAsNone) {
    std::int32_t result = 0;
    // The smallest number is the hard case, since it has no positive counterpart and negating it
    // would overflow.
    OnAnswer(71,
             [](const ByteView& r) { r.put<std::int32_t>(1162, std::numeric_limits<std::int32_t>::min()); });
    EXPECT_EQ(Session.QueryServiceSeconds(12, "", result, skSideB, -1, "8812555", Minute()), 0);
    OnAnswer(80, [](const ByteView& r) { r.put<std::int32_t>(64, -3); });
    EXPECT_EQ(Session.QueryTalkSeconds(12, result, Minute(), {"8812555", "", skSideB, -1}, {}), 0);
}

TEST_F(TarSessionTest, TalkSecondsAskForBothSidesTogether) {
    std::int32_t result = -1;
    // Side B 200 units a second plus N2 (1.25), side A 1.00 a started minute:
    // of the 98.75 left, 44 whole minutes cost 96.80; the 45th costs 1.00 to
    // start, and 1.95 pays 47 of its seconds.
    const tTalkSide b{"8812555", "N2", skSideB, -1};
    const tTalkSide a{"8495111", "", skSideA, -1};
    EXPECT_EQ(Session.QueryTalkSeconds(12, result, Minute(), b, a), 44 * 60 + 47);
    EXPECT_EQ(result, 0);
    const InnerRecord r = LastSent(80);
    // A header of 80 bytes and two side records of 1,110 each: 80 + 2 * 1,110 = 2,300. Side B
    // starts at 80 and side A at 80 + 1,110 = 1,190, so offsets inside a side are added to its
    // start.
    EXPECT_EQ(r.Size(), 2300u);
    EXPECT_EQ(r.At<std::int32_t>(48), 0x1234);
    EXPECT_EQ(r.At<std::int32_t>(52), 12);
    EXPECT_DOUBLE_EQ(r.At<double>(56), Minute() + kMiddle);
    EXPECT_EQ(r.At<std::int32_t>(72), 2);
    EXPECT_EQ(r.At<std::int32_t>(76), 80);
    EXPECT_EQ(r.At<std::int32_t>(80), 1110);
    EXPECT_EQ(r.Text(84, 65), "8812555");
    EXPECT_EQ(r.Text(80 + 73, 1025), "N2");
    EXPECT_EQ(r.At<std::int32_t>(80 + 1102), 0);
    EXPECT_EQ(r.At<std::int32_t>(80 + 1106), -1);
    EXPECT_EQ(r.At<std::int32_t>(1190), 1110);
    EXPECT_EQ(r.Text(1194, 65), "8495111");
    EXPECT_EQ(r.At<std::int32_t>(1190 + 1102), 2);

    // Only side A: it is the one side record.
    EXPECT_EQ(Session.QueryTalkSeconds(12, result, Minute(), {}, a), 6000);
    EXPECT_EQ(LastSent(80).At<std::int32_t>(72), 1);
    EXPECT_EQ(LastSent(80).Text(84, 65), "8495111");
    // No side, or no tariff session: nothing asked.
    EXPECT_EQ(Session.QueryTalkSeconds(12, result, Minute(), {}, {}), 0);
    // With the id gone the session returns 0 before sending, so the count stays at the two
    // requests made above.
    Blank.Id = {};
    EXPECT_EQ(Session.QueryTalkSeconds(12, result, Minute(), b, a), 0);
    EXPECT_EQ(Service(80).size(), 2u);
}

// Items are reason enough to ask, even without seconds or a number. Seconds alone need a number
// too, except for service type 14, which is asked without one.
TEST_F(TarSessionTest, CostIsAskedOnlyWhenThereIsSomethingToPrice) {
    const struct {
        std::int32_t ServiceType;
        const char* Items;
        std::int32_t Seconds;
        const char* Number;
        bool Asked;
        Money Cost;
    } cases[] = {
        {12, "", 0, "8812555", false, Money()},
        {12, "", 60, "", false, Money()},
        {14, "", 60, "", true, Money()},
        {14, "", 0, "", false, Money()},
        {12, "W1", 0, "", true, Units(5'000)},
        {12, "", 61, "8812555", true, Units(12'200)},
        {12, "W1,N2", 61, "8495111", true, Units(37'500)},
        {12, "W1", -5, "8495111", true, Units(5'000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.ServiceType << " " << c.Items << " " << c.Seconds << " " << c.Number);
        // A new session for each case, so that no kept answer can take the place of a request that
        // should be sent.
        tBlankTarSession session(Blank);
        S.Host.ClearRequests();
        std::int32_t result = -1;
        EXPECT_EQ(
            session.QueryCost(c.ServiceType, c.Items, result, skSideB, c.Seconds, -1, c.Number, Minute()),
            c.Cost);
        EXPECT_EQ(Service(72).size(), c.Asked ? 1u : 0u);
    }
    const InnerRecord r = LastSent(72);
    EXPECT_EQ(r.Size(), 1206u);
    EXPECT_EQ(r.At<std::int32_t>(52), 0);
    EXPECT_EQ(r.Text(56, 65), "8495111");
    EXPECT_EQ(r.Text(125, 1025), "W1");
    EXPECT_EQ(r.At<std::int32_t>(1162), 1);
    EXPECT_EQ(r.At<std::int32_t>(1166), 1);
    EXPECT_EQ(r.At<std::int32_t>(1170), -1);
    // The record names the places of its own tail: the time at 1186, the seconds at 1194 and the
    // cost at 1198. With 8, 4 and 8 bytes these end exactly at the size, 1,206.
    EXPECT_EQ(r.At<std::int32_t>(1174), 1186);
    EXPECT_EQ(r.At<std::int32_t>(1178), 1194);
    EXPECT_EQ(r.At<std::int32_t>(1182), 1198);
    EXPECT_DOUBLE_EQ(r.At<double>(1186), Minute() + kMiddle);
    EXPECT_EQ(r.At<std::int32_t>(1194), 0); // negative seconds go as 0
    // The cost goes out already set to kNoCost, so a host that leaves the field alone does not
    // make the service look free.
    EXPECT_EQ(r.At<std::int64_t>(1198), -10'000);
}

TEST_F(TarSessionTest, CostsAreCachedWhileNotNegativeAndRefusalsAreNoCost) {
    std::int32_t result = -1;
    const auto ask = [&](const char* number) {
        return Session.QueryCost(12, "", result, skSideB, 60, -1, number, Minute());
    };
    EXPECT_EQ(ask("8812555"), Units(12'000));
    EXPECT_EQ(ask("8812555"), Units(12'000));
    EXPECT_EQ(Service(72).size(), 1u);

    EXPECT_EQ(ask("999"), kNoCost);
    EXPECT_EQ(result, S.Office().Tariff.Errors.NoTariff);
    EXPECT_EQ(ask("8812555"), Units(12'000));
    EXPECT_EQ(Service(72).size(), 3u); // the refusal emptied the cache

    // -3 lies within the accepted range and is returned as it is, though not kept. The other two
    // are beyond the largest amount in either direction and become kNoCost.
    const std::int64_t answers[] = {-3, std::numeric_limits<std::int64_t>::max(), -kMaxHostAmountUnits - 1};
    for (const std::int64_t units : answers) {
        SCOPED_TRACE(units);
        OnAnswer(72, [units](const ByteView& r) { r.put<std::int64_t>(1198, units); });
        const Money cost = ask("8495111");
        EXPECT_EQ(cost, units == -3 ? Units(-3) : kNoCost);
        (void)ask("8495111");
        EXPECT_EQ(S.Host.LastOf(host::RequestCode::rqService)->Service(), 72); // not kept
    }
    // Without an id there is nothing to ask with, and even a question answered before gets
    // kNoCost.
    Blank.Id = {};
    S.Host.ClearRequests();
    EXPECT_EQ(ask("8812555"), kNoCost);
    EXPECT_TRUE(S.Host.Requests().empty());
}

TEST_F(TarSessionTest, ServicesCostIsTheItemsPriceAndARefusalIsNeverFree) {
    // No seconds are passed here, so this is the price of the items alone: 5,000 + 12,500 =
    // 17,500.
    EXPECT_EQ(Session.QueryServicesCost(12, "W1,N2", skSideB, -1, "8812555", Minute()), Units(17'500));
    const InnerRecord r = LastSent(31);
    EXPECT_EQ(r.Size(), 1190u);
    EXPECT_EQ(r.At<std::int32_t>(48), 0x1234);
    EXPECT_EQ(r.At<std::int32_t>(52), 12);
    EXPECT_DOUBLE_EQ(r.At<double>(56), Minute() + kMiddle);
    EXPECT_EQ(r.Text(64, 65), "8812555");
    EXPECT_EQ(r.Text(133, 1025), "W1,N2");
    EXPECT_EQ(r.At<std::int32_t>(1162), 0);
    EXPECT_EQ(r.At<std::int32_t>(1166), -1);

    // An unknown item is refused and gives kNoCost, while an empty list in the next line really
    // costs zero. Callers rely on the two being different.
    EXPECT_EQ(Session.QueryServicesCost(12, "Z9", skSideB, -1, "", Minute()), kNoCost);
    EXPECT_EQ(Session.QueryServicesCost(12, "", skSideB, -1, "", Minute()), Money());
    OnAnswer(31, [](const ByteView& answer) {
        answer.put<std::int64_t>(1178, std::numeric_limits<std::int64_t>::min());
    });
    EXPECT_EQ(Session.QueryServicesCost(12, "W1", skSideB, -1, "", Minute()), kNoCost);
    Blank.Id = {};
    EXPECT_EQ(Session.QueryServicesCost(12, "W1", skSideB, -1, "", Minute()), kNoCost);
}

TEST_F(TarSessionTest, AHostAnsweringNonsenseGivesTheDefaults) {
    S.Host.AnswerGarbage(host::RequestCode::rqService, 0xFF);
    std::int32_t result = 0;
    StringList items;
    // Has to survive the failed query below, just as the list does after a plain refusal.
    items.add("kept");
    EXPECT_FALSE(Session.Identify(3, "1234567", 0, 2, 4, 5, "", 0));
    EXPECT_FALSE(Session.QueryAccount(nullptr));
    EXPECT_FALSE(Session.QueryAllowedItems(10, items));
    EXPECT_EQ(items.count(), 1u);
    EXPECT_EQ(Session.QueryServiceSeconds(12, "", result, skSideB, -1, "8812555", Minute()), 0);
    EXPECT_EQ(Session.QueryTalkSeconds(12, result, Minute(), {"8812555", "", skSideB, -1}, {}), 0);
    // A cost field of all 0xFF bytes would read as -1 unit, which the range check would let
    // through. Getting kNoCost means the answer is turned down as a whole.
    EXPECT_EQ(Session.QueryCost(12, "", result, skSideB, 60, -1, "8812555", Minute()), kNoCost);
    EXPECT_EQ(Session.QueryServicesCost(12, "W1", skSideB, -1, "", Minute()), kNoCost);
}

TEST_F(TarSessionTest, TheOfficePricesByTheLongestCodeThenByTheCallersZone) {
    // Zone -1 matches every caller. The code is one digit longer than 8812, so 61 seconds to
    // 8812555 cost two started minutes, 60,000, although zone 7 has a cheaper tariff of its own.
    S.Office().Tariff.Tariffs.push_back({"88125", -1, Units(30'000), host::Rating::PerStartedMinute});
    const struct {
        std::int32_t Zone;
        const char* Number;
        Money Cost; // of 61 seconds
    } cases[] = {
        {7, "8812444", Units(12'200)}, // zone 7's own tariff, by the second
        {9, "8812444", Units(50'000)}, // every zone's: two started minutes at 2.50
        {7, "8812555", Units(60'000)}, // the longer code wins over the zone
        {7, "8495111", Units(20'000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Number);
        // Set before the session is made, which takes its zone from the blank.
        S.Office().Blanks[kHostRef].InputZone = c.Zone;
        tBlankTarSession session(Blank);
        std::int32_t result = -1;
        EXPECT_EQ(session.QueryCost(12, "", result, skSideB, 61, -1, c.Number, Minute()), c.Cost);
    }
}

// What the credit enquiry's session asks beyond the base session: opening an
// account by number, and the account groups.
TEST_F(TarSessionTest, TheOfficeOpensAnAccountByNumberAndListsItsGroupsWithinTheRoom) {
    Payer().Owner = "Owner";
    Payer().AccountId = "A-17";
    // Leaves the blank without a number, so the account can be found by the number in the request
    // alone.
    S.Office().Blanks[kHostRef].NumberA = "";
    ByteRecord open(927);
    open.view().putText(133, 65, "4951234567");
    std::int32_t result = -1;
    ASSERT_TRUE(SendTariffService(Blank, 20, open, result));
    EXPECT_EQ(open.view().getText(202, 65), "Owner");
    EXPECT_EQ(open.view().getText(890, 33), "A-17");
    // The opened account is the session's payer from now on.
    EXPECT_TRUE(Session.QueryAccount(nullptr));

    ByteRecord unknown(927);
    unknown.view().putText(133, 65, "000");
    EXPECT_FALSE(SendTariffService(Blank, 20, unknown, result));
    EXPECT_EQ(result, S.Office().Tariff.Errors.NoAccount);

    // 50 groups more than the request has room for. The ids match the positions, so the last entry
    // returned shows where the list was cut.
    for (std::int32_t id = 0; id < 250; ++id)
        S.Office().Tariff.Groups.push_back({id, "G"});
    ByteRecord groups(29'205);
    groups.view().put<std::int32_t>(48, 1);
    // On the way out this is the room in entries, and on the way back the number filled in.
    groups.view().put<std::int32_t>(52, 200);
    groups.view().put<std::int32_t>(56, 60);
    ASSERT_TRUE(SendTariffService(Blank, 301, groups, result));
    EXPECT_EQ(groups.view().get<std::int32_t>(52), 200);
    // Entries are 145 bytes long from offset 60, with the id 4 bytes in. The last one to fit is
    // number 199, counted from 0.
    EXPECT_EQ(groups.view().get<std::int32_t>(60 + 145 * 199 + 4), 199);
}

} // namespace
} // namespace kv::blank
