// The call-order blank's money against the simulated office: the account,
// the cached tariff questions, a whole talk charged on both sides, refusals.
#include "blank/fake_form.h"
#include "order_office.h"

#include <chrono>
#include <limits>
#include <stdexcept>

namespace kv::testing {
namespace {

// Drives a paid order through the simulated office and compares the money as the order, the
// office's charges and the payer's ledger see it. The usual path is to refresh the account, choose
// items, open a charge per side, start it, update it as the clock moves and close it, when its
// booked sum passes into the order's own sum. Amounts are in ten-thousandths, so Units(17'500) is
// 1.75. Other tests cover refusals, overflow and the tariff answers cached by the minute.
class OrderMoney : public OrderOffice {};

// Charge ids follow the order of opening, so side A has to open first for charge 1 to be A's and
// charge 2 to be B's; the tables below rely on it.
TEST_F(OrderMoney, AWholeTalkOnBothSidesBooksWhatTheOfficeBooked) {
    AttachCall('A', kCallA, "84951234567", 3);
    AttachCall('B', kCallB, "88121234567", 4);
    Order->SetLocPhones("84951234567");
    Order->SetDestPhones("88121234567");
    ASSERT_TRUE(Order->RefreshAccount(true));
    EXPECT_EQ(Order->GetAccountState(), blank::asActive);
    EXPECT_EQ(Order->GetAccountFixed(), 1);
    ASSERT_TRUE(Order->SetServices("W1"));
    ASSERT_TRUE(Order->SetSLNotes("N2"));
    EXPECT_EQ(Order->GetTarItems(), "N2,W1");

    // Opening: the office learns both charges, who pays and for what.
    ASSERT_TRUE(Order->OpenServiceA());
    ASSERT_TRUE(Order->OpenServiceB());
    EXPECT_EQ(S.Office().Calls[kCallA].Option, 0);
    EXPECT_EQ(S.Office().Calls[kCallB].Option, 0);
    EXPECT_EQ(Order->GetNumberA(), "84951234567");
    EXPECT_EQ(Order->GetNumberB(), "88121234567");
    ASSERT_EQ(S.Office().Tariff.Charges.size(), 2u);
    struct Opened {
        std::int32_t Side;
        const char* Number;
        const char* Items;
        std::int32_t Channel;
    };
    const Opened opened[] = {{blank::skSideA, "84951234567", "", 3},
                             {blank::skSideB, "88121234567", "N2,W1", 4}};
    for (std::int32_t id = 1; id <= 2; ++id) {
        const host::TarCharge& c = ChargeOf(id);
        const Opened& o = opened[id - 1];
        EXPECT_EQ(c.Account, "4951234567");
        EXPECT_EQ(c.SideKind, o.Side);
        EXPECT_EQ(c.ServiceType, 12);
        EXPECT_EQ(c.TarNumber, o.Number);
        EXPECT_EQ(c.DialledNumber, o.Number);
        EXPECT_EQ(c.Items, o.Items);
        EXPECT_EQ(c.Channel, o.Channel);
        EXPECT_FALSE(c.Started);
    }

    // Start: side B through the services check (no start time sent, the
    // items booked at once), side A as the talk starts.
    ASSERT_TRUE(Order->CheckServicesMoney());
    // Only side A needs an explicit start. CheckServicesMoney does more than check: it has already
    // started side B's charge and booked its items.
    ASSERT_TRUE(Order->GetServiceA()->Start(3, 0, false, "", "84951234567", platform::now()));
    EXPECT_EQ(ChargeOf(2).StartTime, -1.0);
    EXPECT_DOUBLE_EQ(ChargeOf(1).StartTime, At(2024, 3, 5, 10, 20, 30));
    EXPECT_EQ(Order->GetTotalCost(), Units(17'500));
    // 100.00 less side A's nothing pays 1.75 of items and 0.02 a second.
    std::int32_t error = -1;
    // 98.25 at 0.02 a second gives 4912.5 seconds, cut to 4912 because the next whole second could
    // not be paid in full.
    EXPECT_EQ(Order->GetMaxDuration(error), 4912);
    EXPECT_EQ(error, 0);

    // The periodic updates: what each side has booked so far.
    struct Step {
        std::int32_t Seconds;
        std::int64_t BookedA; // 1.00 a started minute
        std::int64_t BookedB; // 1.75 of items and 0.02 a second
    };
    // Side B at 61 seconds is 17'500 + 61 * 200 = 29'700. Side A has then begun its second minute
    // and owes 2.00.
    for (const Step& step : {Step{30, 10'000, 23'500}, Step{61, 20'000, 29'700}, Step{125, 30'000, 42'500}}) {
        // The steps are totals, not increments, so the clock moves by 30, 31 and 64 seconds. This
        // must come before the next line overwrites the duration it subtracts.
        Clock.advance(std::chrono::seconds(step.Seconds) - std::chrono::seconds(Order->GetTalkDuration()));
        Order->SetTalkDuration(step.Seconds);
        Order->UpdateServices();
        EXPECT_EQ(ChargeOf(1).Seconds, step.Seconds);
        EXPECT_EQ(ChargeOf(2).Seconds, step.Seconds);
        EXPECT_EQ(ChargeOf(1).Booked, Units(step.BookedA)) << step.Seconds;
        EXPECT_EQ(ChargeOf(2).Booked, Units(step.BookedB)) << step.Seconds;
        EXPECT_EQ(Order->GetServiceA()->GetBookedSum(), Units(step.BookedA));
        EXPECT_EQ(Order->GetServiceB()->GetBookedSum(), Units(step.BookedB));
        EXPECT_EQ(Order->GetTotalCost(), Ledger()) << step.Seconds;
    }

    // The end: side B's talk ended (the host's code 8), side A's call hung up.
    Clock.advance(std::chrono::seconds(5));
    Order->SetTalkDuration(130);
    // Breaking off a running charge only records the end code, so the close below is still needed
    // to book the last seconds.
    Order->BreakServiceB(8);
    EXPECT_EQ(Order->GetServiceBEndCode(), 8);
    ASSERT_TRUE(Order->GetServiceB()); // a running charge is closed, not broken off
    Order->CloseServiceB(130, Order->GetTarItems(), false);
    // The true flag ends the charge with code 501. A close with false keeps a code recorded
    // earlier, here side B's 8, or leaves 0.
    Order->CloseServiceA(130, "", true);
    EXPECT_FALSE(Order->GetServiceA());
    EXPECT_FALSE(Order->GetServiceB());
    struct Closed {
        std::int32_t EndCode;
        std::int64_t Booked;
        const char* Items;
    };
    // At 130 seconds side A is still in its third minute and stays at 3.00, while side B reaches
    // 17'500 + 130 * 200 = 43'500.
    const Closed closed[] = {{501, 30'000, ""}, {8, 43'500, "N2,W1"}};
    for (std::int32_t id = 1; id <= 2; ++id) {
        const host::TarCharge& c = ChargeOf(id);
        EXPECT_TRUE(c.Finished);
        EXPECT_EQ(c.Seconds, 130);
        EXPECT_EQ(c.EndCode, closed[id - 1].EndCode);
        EXPECT_EQ(c.Booked, Units(closed[id - 1].Booked));
        EXPECT_EQ(c.Items, closed[id - 1].Items);
    }
    EXPECT_EQ(Order->GetSummA(), LedgerOf(1));
    EXPECT_EQ(Order->GetSummB(), LedgerOf(2));
    EXPECT_EQ(Order->GetTotalCost(), Units(73'500));
    EXPECT_EQ(Order->GetTotalCost(), Ledger());
    EXPECT_EQ(Payer().Balance, Units(1'000'000 - 73'500));
    EXPECT_TRUE(Messages().empty());
}

TEST_F(OrderMoney, ServicesBookedOnARunningChargeMoveIntoTheSumWhenClosed) {
    Order->SetSummA(Units(10'000));
    Order->SetSummB(Units(25'000));
    ASSERT_TRUE(Order->RefreshAccount(true));
    ASSERT_TRUE(Order->SetServices("W1"));
    ASSERT_TRUE(Order->CheckServicesMoney());
    EXPECT_EQ(Order->GetServiceB()->GetBookedSum(), Units(5'000));
    EXPECT_EQ(Order->GetTotalCost(), Units(40'000));
    Order->CloseServiceB(0, Order->GetTarItems(), false);
    // Closing must not move the total: W1's 0.50 leaves the charge and enters side B's sum, 25'000
    // + 5'000 = 30'000. Counted in both places it would give 45'000, in neither 35'000.
    EXPECT_EQ(Order->GetTotalCost(), Units(40'000));
    EXPECT_EQ(Order->GetSummB(), Units(30'000));
    EXPECT_EQ(LedgerOf(1), Units(5'000));
    EXPECT_EQ(ChargeOf(1).EndCode, 0);
}

TEST_F(OrderMoney, ASumBeyondTheRangeIsRefusedNotWrapped) {
    Order->SetSummA(Money::fromUnits(std::numeric_limits<std::int64_t>::max()));
    Order->SetSummB(Units(1));
    // The largest sum plus one unit does not fit in 64 bits; wrapped, it would read as a huge
    // negative cost.
    EXPECT_THROW(Order->GetTotalCost(), std::overflow_error);

    // A closed charge whose money no longer fits: refused, and the charge
    // is not left to be closed twice.
    ASSERT_TRUE(Order->RefreshAccount(true));
    ASSERT_TRUE(Order->SetServices("W1"));
    ASSERT_TRUE(Order->CheckServicesMoney());
    Order->SetSummB(Money::fromUnits(std::numeric_limits<std::int64_t>::max()));
    EXPECT_THROW(Order->CloseServiceB(0, "W1", false), std::overflow_error);
    // Both checks hold in spite of the exception: the order has let go of the charge and the
    // office has finished it, so a caller that catches the error has nothing left to close.
    EXPECT_FALSE(Order->GetServiceB());
    EXPECT_TRUE(ChargeOf(1).Finished);
}

TEST_F(OrderMoney, AShownOrderRedrawsItsCostLineAndSaysWhyItsServicesCannotBePaid) {
    ScopedModuleForm module;
    FakeForm& form = *module.Form;
    Payer().Balance = Units(1'000);
    ASSERT_TRUE(Order->RefreshAccount(true));
    ASSERT_TRUE(Order->SetServices("W1"));
    Order->RefreshFormCost();
    EXPECT_EQ(form.Calls.find("cost;"), std::string::npos);

    form.BindBlank(Order.get());
    ASSERT_TRUE(Order->IsShown());
    Order->RefreshFormCost();
    EXPECT_NE(form.Calls.find("cost;"), std::string::npos);
    EXPECT_FALSE(Order->CheckServicesMoney());
    // A shown order puts the refusal on screen; one that is not shown leaves it to GetLastError,
    // as the refusals test checks.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages().back(), "Недостаточно денег для оплаты услуг!"_w);
    // The form is local to this test while the order belongs to the fixture, so the tie is cut
    // while both still exist.
    form.BindBlank(nullptr);
}

TEST_F(OrderMoney, AServiceNeverStartedIsClosedOrBrokenOffWithoutSecondsOrItems) {
    ReadyToTalk();
    ASSERT_TRUE(Order->OpenServiceA());
    ASSERT_TRUE(Order->OpenServiceB());
    // The 90 seconds and the N2 passed here are dropped, because a charge that never started has
    // nothing to book.
    Order->CloseServiceA(90, "N2", false);
    Order->BreakServiceB(77);
    EXPECT_FALSE(Order->GetServiceA());
    EXPECT_FALSE(Order->GetServiceB());
    for (const auto& [id, endCode] : {std::pair{1, 0}, std::pair{2, 77}}) {
        EXPECT_TRUE(ChargeOf(id).Finished);
        EXPECT_EQ(ChargeOf(id).Seconds, 0);
        EXPECT_EQ(ChargeOf(id).Items, "");
        EXPECT_EQ(ChargeOf(id).EndCode, endCode);
    }
    EXPECT_EQ(Order->GetTotalCost(), Money());
    EXPECT_TRUE(S.Office().Tariff.Ledger.empty());
}

TEST_F(OrderMoney, RefusalsCarryTheirExactTexts) {
    // A talk the account cannot pay: side A opens, but says so.
    Payer().Balance = Units(0);
    ReadyToTalk();
    // Lack of money does not stop the opening, so a true result is no proof that the talk can be
    // paid; the caller has to look at the error as well.
    EXPECT_TRUE(Order->OpenServiceA());
    EXPECT_EQ(Order->GetLastError(), "Недостаточно денег для разговора!"_w);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages().back(), "Недостаточно денег для разговора!"_w);

    // Services dearer than the balance.
    Payer().Balance = Units(1'000);
    ASSERT_TRUE(Order->SetServices("W1"));
    EXPECT_FALSE(Order->CheckServicesMoney());
    EXPECT_EQ(Order->GetLastError(), "Недостаточно денег для оплаты услуг!"_w);
    EXPECT_EQ(Messages().size(), 1u); // not shown: the form would show it

    // A number no tariff covers: the office refuses to open the charge.
    PaidOrder other(kHostRef, 0, kTarHigh, kTarLow);
    other.SetDestPhones("70001112233");
    AttachCall('B', kCallB, "70001112233", 4);
    // A refused opening leaves no charge on the order, and the office's own text is passed on and
    // shown.
    EXPECT_FALSE(other.OpenServiceB());
    EXPECT_FALSE(other.GetServiceB());
    EXPECT_EQ(other.GetLastError(), "Нет тарифа"_w);
    EXPECT_EQ(Messages().back(), "Нет тарифа"_w);
    // No call on a side: nothing to open, nothing asked.
    S.Office().Blanks[kHostRef].Calls.clear();
    const auto before = Count(30);
    // The missing call is noticed before the office is asked, so the count of request 30 stands
    // still.
    EXPECT_FALSE(other.OpenServiceA());
    EXPECT_EQ(Count(30), before);
}

TEST_F(OrderMoney, CostQuestionsReachTheOfficeOncePerMinute) {
    ReadyToTalk();
    std::int32_t error = -1;
    EXPECT_EQ(Order->CachedCost(90, "8812=1", platform::now(), 4, "", false, &error), Units(18'000));
    EXPECT_EQ(error, 0);
    Clock.advance(std::chrono::seconds(20)); // 10:20:50, the same minute
    // The fourth argument changes from 4 to 9 and the cached 90 * 200 = 18'000 is still used, so
    // that argument does not tell two questions apart.
    EXPECT_EQ(Order->CachedCost(90, "8812=1", platform::now(), 9, "", false), Units(18'000));
    EXPECT_EQ(Count(72), 1);
    EXPECT_EQ(LastSent(72).Text(56, 65), "8812=1");
    // The number's "=" cannot stand in a name.
    ASSERT_EQ(Order->GetTarCache()->count(), 1u);
    const std::string name(Order->GetTarCache()->names(0));
    // The cache keeps name=value lines, and a "=" inside the name would cut it short on lookup. It
    // is stored as "|", while the office was sent the number unchanged.
    EXPECT_EQ(name.find('='), std::string::npos);
    EXPECT_NE(name.find("8812|1"), std::string::npos);
    EXPECT_EQ(name.substr(0, 2), "1_");

    Clock.advance(std::chrono::seconds(20)); // 10:21:10
    // Only 40 seconds have passed since the first question, but the minute has changed, so the
    // office is asked again.
    EXPECT_EQ(Order->CachedCost(90, "8812=1", platform::now(), 4, "", false), Units(18'000));
    EXPECT_EQ(Count(72), 2);
    // No seconds and no items: nothing to price, nothing asked.
    EXPECT_EQ(Order->CachedCost(0, "88121234567", platform::now(), 4, "", false), Money());
    EXPECT_EQ(Count(72), 2);
}

TEST_F(OrderMoney, ADamagedCacheEntryReadsAsNoTariffOrZero) {
    ReadyToTalk();
    const double now = platform::now();
    std::int32_t error = 0;
    Order->CachedCost(60, "88121234567", now, 4, "", false);
    Order->CachedTalkSeconds("88121234567", 4, now, "", "", -1, error);
    StringList& cache = *Order->GetTarCache();
    ASSERT_EQ(cache.count(), 2u);
    // Positions follow the order of the two questions above: cost first, seconds second.
    const std::string costName(cache.names(0));
    const std::string secondsName(cache.names(1));
    struct Case {
        const char* Cost;
        Money ExpectedCost;
        const char* Seconds;
        std::int32_t ExpectedSeconds;
        std::int32_t ExpectedError;
    };
    // A value is the answer, a comma and an error code. A cost that cannot be read or does not fit
    // becomes -1.00, the mark for no tariff; such seconds become 0, and so does a missing or
    // unreadable error. In 1.00001 the fifth decimal is finer than the money can hold and is lost,
    // giving 10'000.
    for (const Case& c : {Case{"abc,7", Units(-10'000), "x,7", 0, 7}, Case{"2.5", Units(25'000), "12", 12, 0},
                          Case{"1.00001,zz", Units(10'000), ",", 0, 0},
                          Case{"1e300,1", Units(-10'000), "99999999999,1", 0, 1}}) {
        cache.setValue(costName, c.Cost);
        cache.setValue(secondsName, c.Seconds);
        error = -1;
        EXPECT_EQ(Order->CachedCost(60, "88121234567", now, 4, "", false, &error), c.ExpectedCost) << c.Cost;
        EXPECT_EQ(error, c.ExpectedError) << c.Cost;
        EXPECT_EQ(Order->CachedTalkSeconds("88121234567", 4, now, "", "", -1, error), c.ExpectedSeconds)
            << c.Seconds;
        EXPECT_EQ(error, c.ExpectedError) << c.Seconds;
    }
    // One question each, both from filling the cache: a damaged entry still answers for its minute
    // and does not cause a new question.
    EXPECT_EQ(Count(72), 1);
    EXPECT_EQ(Count(80), 1);
}

TEST_F(OrderMoney, WithoutATariffSessionNothingIsAsked) {
    S.Office().Blanks[kHostRef].TarSession = {};
    PaidOrder scratch(kHostRef, 0, -1, -1);
    scratch.SetDestPhones("88121234567");
    std::int32_t error = -1;
    // The cost is -1.00 and not zero, which would read as a free talk. The error becomes 0, since
    // no office refused anything.
    EXPECT_EQ(scratch.CachedCost(60, "88121234567", platform::now(), -1, "W1", false, &error),
              Units(-10'000));
    EXPECT_EQ(error, 0);
    EXPECT_EQ(scratch.CachedTalkSeconds("88121234567", -1, platform::now(), "", "", -1, error), 0);
    EXPECT_EQ(scratch.CachedServiceSeconds("88121234567", 0, platform::now(), "", false, error), 0);
    EXPECT_EQ(scratch.GetMaxDuration(error), 0);
    EXPECT_TRUE(Service(72).empty());
    EXPECT_TRUE(Service(80).empty());
    EXPECT_TRUE(Service(71).empty());
}

TEST_F(OrderMoney, OrderCostsNeedAnAccountAndATariffOnEachSide) {
    Money costB;
    Money costAll;
    AttachCall('B', kCallB, "88121234567", 4);
    Order->SetDestPhones("88121234567");
    Order->ComputeOrderCosts(120, costB, costAll);
    EXPECT_EQ(costB, Units(-10'000)); // no account
    EXPECT_EQ(costAll, Units(-10'000));
    // The displayed cost hides the -1.00 mark: it takes the total of both sides if that is known,
    // else side B's cost, else zero.
    EXPECT_EQ(Order->GetDisplayCost(120), Money());

    ASSERT_TRUE(Order->RefreshAccount(false));
    EXPECT_EQ(Order->GetAccountState(), blank::asViewOnly);
    Order->ComputeOrderCosts(120, costB, costAll);
    EXPECT_EQ(costB, Units(24'000)); // no side A number: B alone
    EXPECT_EQ(costAll, Units(-10'000));
    EXPECT_EQ(Order->GetDisplayCost(120), Units(24'000));

    Order->SetLocPhones("84951234567");
    Order->ComputeOrderCosts(120, costB, costAll);
    EXPECT_EQ(costB, Units(24'000));
    // Side A adds two started minutes at 1.00 to side B's 120 seconds at 0.02: 20'000 + 24'000.
    EXPECT_EQ(costAll, Units(44'000));
    EXPECT_EQ(Order->GetDisplayCost(120), Units(44'000));

    Order->SetLocPhones("70001112233"); // side A has no tariff
    Order->ComputeOrderCosts(120, costB, costAll);
    // A side without a tariff makes the whole total unknown instead of counting as nothing, and
    // the display falls back to side B alone.
    EXPECT_EQ(costAll, Units(-10'000));
    EXPECT_EQ(Order->GetDisplayCost(120), Units(24'000));
    // A minute on side A is priced for the host's number of side A.
    EXPECT_EQ(Order->GetMinuteCostA(), Units(-10'000));
    S.Office().Tariff.Tariffs.push_back({"495", -1, Units(15'000), host::Rating::PerStartedMinute});
    EXPECT_EQ(Order->GetMinuteCostA(), Units(-10'000)); // the refusal is remembered for the minute
    // Refusals are cached like prices, so the tariff just added stays unseen until the cache is
    // cleared or the minute changes.
    Order->ClearTarCache();
    EXPECT_EQ(Order->GetMinuteCostA(), Units(15'000));
}

TEST_F(OrderMoney, AnAccountErrorBecomesTheHostsText) {
    Payer().Number = "0000";
    EXPECT_FALSE(Order->RefreshAccount(true));
    EXPECT_EQ(Order->GetAccountState(), blank::asNone);
    EXPECT_EQ(Order->GetLastError(), "Нет счета"_w);
}

TEST_F(OrderMoney, ServicesAloneAreChargedOnceAndOnlyWithoutARunningCharge) {
    ReadyToTalk();
    // An empty choice counts as success and sends no request 31, so a caller need not test for it
    // first.
    EXPECT_TRUE(Order->ChargeServicesOnly()); // nothing chosen
    EXPECT_TRUE(Service(31).empty());
    ASSERT_TRUE(Order->SetServices("W1"));
    ASSERT_TRUE(Order->SetSLNotes("N2"));
    EXPECT_TRUE(Order->ChargeServicesOnly());
    // 5'000 for W1 and 12'500 for N2 go straight into side B's sum, as there is no running charge
    // to hold them.
    EXPECT_EQ(Order->GetSummB(), Units(17'500));

    ASSERT_TRUE(Order->CheckServicesMoney());
    const auto before = Count(31);
    // The running charge has booked these same items, so a separate charge is refused before the
    // office is asked.
    EXPECT_FALSE(Order->ChargeServicesOnly());
    EXPECT_EQ(Count(31), before);
    EXPECT_EQ(Order->GetSummB(), Units(17'500));
}

TEST_F(OrderMoney, AnItemTheOfficeDoesNotKnowIsRefusedWithItsText) {
    ReadyToTalk();
    Order->SetServices("W1");
    // Removed after W1 was chosen, so that the refusal comes from charging the item and not from
    // choosing it. This relies on W1 being first in the office's list.
    S.Office().Tariff.Items.erase(S.Office().Tariff.Items.begin()); // W1 no longer priced
    EXPECT_FALSE(Order->ChargeServicesOnly());
    EXPECT_EQ(Order->GetLastError(), "Нет услуги"_w);
    EXPECT_EQ(Order->GetSummB(), Money());
}

} // namespace
} // namespace kv::testing
