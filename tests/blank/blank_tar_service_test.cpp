/*
 * Takes tBlankTarService from opening through Start and Update to Finish against the fixture's
 * tariff office, and compares what the service reports with what the office booked and with the
 * bytes that went out. The constructor does the opening, so a request is already on record before
 * a test calls its first method, and Update is refused until Start has succeeded. Times in the
 * records follow the fixture's clock, which the tests move by hand, so they can be compared with
 * computed ones. The later tests let the office refuse, fail or answer with impossible sums and
 * check what the service still holds.
 */
#include "blank/blank_tar_service.h"
#include "blank/tariff_request.h"
#include "tariff_office.h"

#include <gtest/gtest.h>
#include <limits>

namespace kv::blank {
namespace {

using kv::testing::InnerRecord;
using kv::testing::Units;

// Times are doubles counted in days, so a second is 1/86400. The tolerance of 1e-9 used with them
// below is about 86 microseconds.
constexpr double kSecond = 1.0 / 86400;

// Adds two shortcuts to the office, clock and blank of the base class. googletest builds a new
// fixture object for each test.
class TarServiceTest : public kv::testing::TariffOffice {
protected:
    // A refused opening shows in GetState(), since a constructor has no result to return. The
    // fixed 12, "555" and 9 are what the layout test looks for at offsets 52, 1190 and 1162.
    tBlankTarService Open(std::int32_t sideKind, const char* tarNumber, const char* items) {
        return tBlankTarService(Blank, sideKind, 12, Clock.time(), tarNumber, "555", items, 9);
    }
    // Ids count from 1 and the vector from 0, so id 1 is the first charge. An id of 0 turns into a
    // huge index in the cast, and at() throws rather than reading outside the vector.
    const host::TarCharge& Charge(std::int32_t id) const {
        return S.Host.GetOffice().Tariff.Charges.at(static_cast<std::size_t>(id - 1));
    }
};

// One step of a talk and what the office and the service show after it.
struct Step {
    // Mark and Force are passed to Update alone; in a Finish step they just fill the row.
    enum Kind { Update, Finish } What;
    std::int32_t Seconds;
    bool Mark;
    bool Force;
    const char* Items;
    bool Sent;           // whether a request reached the office
    std::int64_t Booked; // units booked for the charge so far
    tTarServiceState State;
};

// On side B the second update at 10 seconds repeats the first and is not sent, and Force sends it
// all the same. At 61 seconds dropping the mark is change enough for a new request, although
// seconds and items are the same.
TEST_F(TarServiceTest, WalksBothSidesThroughATalkAndBooksWhatTheOfficeBooks) {
    struct Side {
        std::int32_t SideKind;
        const char* TarNumber;
        const char* Items;
        // What the balance pays for at opening. Side B: (1,000,000 - 5,000) / 200 = 4,975 seconds.
        // Side A finds 967,500 units left, which is 96 whole minutes of 10,000, so 5,760 seconds.
        std::int32_t AllowedAtOpen;
        std::int32_t EndCode;
        // Booked is a running total, not the increase of a step. Side B at 59 seconds is 59 * 200
        // + 5,000 for W1 + 12,500 for N2 = 29,300. Side A books started minutes: 10 and 59 seconds
        // both give 10,000, and 61 gives 20,000.
        std::vector<Step> Steps;
    };
    // Side B to 8812 from zone 7: 1.20 a minute by the second (200 units a
    // second), with W1 (0.50) and later N2 (1.25). Side A to 8495: 1.00 a
    // started minute. Side A opens after side B has booked 3.25.
    const std::vector<Side> sides = {
        {skSideB,
         "8812555",
         "W1",
         4975,
         8,
         {{Step::Update, 10, false, false, "W1", true, 7'000, tssStarted},
          {Step::Update, 10, false, false, "W1", false, 7'000, tssStarted},
          {Step::Update, 10, false, true, "W1", true, 7'000, tssStarted},
          {Step::Update, 59, false, false, "W1,N2", true, 29'300, tssStarted},
          {Step::Update, 61, true, false, "W1,N2", true, 29'700, tssMarked},
          {Step::Update, 61, false, false, "W1,N2", true, 29'700, tssStarted},
          {Step::Finish, 75, false, false, "W1,N2", true, 32'500, tssStarted}}},
        {skSideA,
         "8495111",
         "",
         5760,
         509,
         {{Step::Update, 10, false, false, "", true, 10'000, tssStarted},
          {Step::Update, 59, false, false, "", true, 10'000, tssStarted},
          {Step::Update, 61, false, false, "", true, 20'000, tssStarted},
          {Step::Finish, 130, false, false, "", true, 30'000, tssStarted}}},
    };
    Money total;
    for (const Side& side : sides) {
        SCOPED_TRACE(side.TarNumber);
        tBlankTarService service = Open(side.SideKind, side.TarNumber, side.Items);
        ASSERT_EQ(service.GetState(), tssOpened);
        EXPECT_EQ(service.GetPeriod(), 30);
        EXPECT_EQ(service.GetAllowedSeconds(), side.AllowedAtOpen);
        // Nothing has been reported yet. Zero could not say so, because it is a possible number of
        // seconds.
        EXPECT_EQ(service.GetTarValue64(), -1);
        EXPECT_EQ(service.GetLastSeconds(), -1);
        ASSERT_TRUE(service.Start(9, 0, false, side.Items, side.TarNumber, Clock.time()));
        const std::int32_t id = service.GetServiceId();
        for (const Step& step : side.Steps) {
            SCOPED_TRACE(step.Seconds);
            // The clock moves 5 seconds a step whatever the step reports. By the update at 59
            // seconds it has moved 20, so the booked sums can come from the reported seconds
            // alone.
            Clock.advance(std::chrono::seconds(5));
            // Counted just before the call, so that Sent is judged by the requests of this step.
            const std::size_t before = S.Host.Requests().size();
            const bool ok = step.What == Step::Update
                                ? service.Update(step.Seconds, step.Mark, step.Force, 0, step.Items)
                                : service.Finish(step.Seconds, side.EndCode, 0, step.Items);
            EXPECT_TRUE(ok);
            EXPECT_EQ(S.Host.Requests().size() > before, step.Sent);
            // The service's own sum, the office's charge and the ledger have to agree after every
            // step, not just at the end.
            EXPECT_EQ(service.GetBookedSum(), Units(step.Booked));
            EXPECT_EQ(Charge(id).Booked, Units(step.Booked));
            EXPECT_EQ(LedgerOf(id), Units(step.Booked));
            EXPECT_EQ(service.GetState(), step.State);
        }
        EXPECT_TRUE(Charge(id).Finished);
        EXPECT_EQ(Charge(id).EndCode, side.EndCode);
        EXPECT_EQ(Charge(id).SideKind, side.SideKind);
        total += service.GetBookedSum();
    }
    // Both sides draw on one payer: 1,000,000 - 32,500 - 30,000 = 937,500. Swapping the sides
    // would change the allowed seconds expected at opening.
    EXPECT_EQ(Payer().Balance, Units(1'000'000) - total);
    EXPECT_TRUE(Payer().HasLastService);
    // The payer holds the sum of the service finished last, side A's 30,000, not the 62,500 of
    // both.
    EXPECT_EQ(Payer().LastServicePaid, Units(30'000));
}

// The fields are packed without padding, so a number can start at an odd offset: the update's mark
// takes the single byte at 64 and a double follows at 65. Moving a field by one byte breaks the
// layout the office reads.
TEST_F(TarServiceTest, RecordsAreLaidOutByteForByte) {
    const double opened = Clock.time();
    tBlankTarService service = Open(skSideB, "8812555", "W1");
    ASSERT_EQ(service.GetState(), tssOpened);
    // The clock starts a fraction of a second after 10:20:30. The service sends whole seconds, so
    // the time in the record has to be this one and lie below `opened`.
    const double cut = kv::testing::At(2024, 3, 5, 10, 20, 30);
    {
        const InnerRecord r = LastSent(30);
        EXPECT_EQ(r.Size(), 1328u);
        EXPECT_EQ(r.At<std::int32_t>(0), 1328);
        EXPECT_EQ(r.At<std::int32_t>(12), 0x7FFFFFFF);
        EXPECT_EQ(r.At<std::int32_t>(16), 0x1234);
        EXPECT_EQ(r.At<std::int32_t>(20), 0x56);
        EXPECT_EQ(r.At<std::int32_t>(48), 0);
        EXPECT_EQ(r.At<std::int32_t>(52), 12);
        EXPECT_NEAR(r.At<double>(56), cut, 1e-9);
        EXPECT_LT(r.At<double>(56), opened);
        EXPECT_EQ(r.Text(64, 65), "8812555");
        EXPECT_EQ(r.Text(133, 1025), "W1");
        EXPECT_EQ(r.At<std::int32_t>(1162), 9);
        EXPECT_EQ(r.Text(1190, 65), "555");
        EXPECT_DOUBLE_EQ(service.GetTarTime(), r.At<double>(56));
    }
    ASSERT_TRUE(service.Start(4, 77, true, "W1", "8812555", opened));
    {
        const InnerRecord r = LastSent(40);
        EXPECT_EQ(r.Size(), 1194u);
        EXPECT_EQ(r.At<std::int32_t>(48), service.GetServiceId());
        // This start sends -1.0 here, whereas the side A start in the next test, with its third
        // argument false, sends a real time at the same offset.
        EXPECT_EQ(r.At<double>(52), -1.0);
        EXPECT_EQ(r.At<std::int32_t>(60), 4);
        EXPECT_NEAR(r.At<double>(68), cut, 1e-9);
        EXPECT_EQ(r.At<std::int32_t>(76), 77);
        EXPECT_EQ(r.Text(80, 65), "8812555");
        EXPECT_EQ(r.Text(149, 1025), "W1");
    }
    // 20.7 seconds after 10:20:30 and a fraction is still within second 50, so the cut time is
    // `cut` plus 20 seconds.
    Clock.advance(std::chrono::milliseconds(20'700));
    ASSERT_TRUE(service.Update(20, true, false, 6, "W1"));
    {
        const InnerRecord r = LastSent(50);
        EXPECT_EQ(r.Size(), 1146u);
        EXPECT_EQ(r.At<std::int32_t>(52), 20);
        EXPECT_NEAR(r.At<double>(56), cut + 20 * kSecond, 1e-9);
        EXPECT_EQ(r.At<std::uint8_t>(64), 1);
        EXPECT_NEAR(r.At<double>(65), cut, 1e-9);
        EXPECT_EQ(r.Text(73, 1025), "W1");
        EXPECT_EQ(r.At<std::int32_t>(1102), 6);
        // The echoed time is the service's time from now on.
        EXPECT_NEAR(service.GetTarTime(), cut + 20 * kSecond, 1e-9);
    }
    // The bytes of the long number all differ, so a shifted, shortened or swapped field would show
    // at offset 1129. The 31 comes back at 1145.
    service.SetCallTariffData(31, 30, 0x0102030405060708, 0);
    // Sets the current time apart from the update's. Without it the time checks below could not
    // tell which of the two Finish had sent.
    Clock.advance(std::chrono::seconds(10));
    ASSERT_TRUE(service.Finish(20, 508, 0, "W1"));
    {
        const InnerRecord r = LastSent(60);
        EXPECT_EQ(r.Size(), 1270u);
        EXPECT_EQ(r.At<std::int32_t>(52), 20);
        // The same seconds as the last update: the update's time, not now.
        EXPECT_NEAR(r.At<double>(56), cut + 20 * kSecond, 1e-9);
        EXPECT_EQ(r.At<std::int32_t>(64), 508);
        EXPECT_EQ(r.Text(72, 1025), "W1");
        EXPECT_EQ(r.At<std::int64_t>(1129), 0x0102030405060708);
        // No close time given: now.
        EXPECT_DOUBLE_EQ(r.At<double>(1137), Clock.time());
        EXPECT_EQ(r.At<std::int32_t>(1145), 31);
        EXPECT_EQ(r.At<std::int32_t>(1121), 0);
    }
}

// No update has reported 4 seconds, so there is no earlier time to reuse. The clock then stands
// 3.6 seconds after 10:20:30 and a fraction, and the cut gives 10:20:33.
TEST_F(TarServiceTest, FinishWithOtherSecondsSendsNowCutAndTheStampedCloseTime) {
    tBlankTarService service = Open(skSideA, "8495111", "");
    ASSERT_TRUE(service.Start(9, 0, false, "", "8495111", Clock.time()));
    EXPECT_NEAR(LastSent(40).At<double>(52), kv::testing::At(2024, 3, 5, 10, 20, 30), 1e-9);
    // The stamp is taken 3.6 seconds before Finish and goes out with its fraction, unlike the cut
    // time at offset 56.
    service.StampCloseTime();
    const double stamped = Clock.time();
    Clock.advance(std::chrono::milliseconds(3'600));
    ASSERT_TRUE(service.Finish(4, 8, 0, ""));
    const InnerRecord r = LastSent(60);
    EXPECT_NEAR(r.At<double>(56), kv::testing::At(2024, 3, 5, 10, 20, 33), 1e-9);
    EXPECT_DOUBLE_EQ(r.At<double>(1137), stamped);
}

TEST_F(TarServiceTest, StatesRefuseWhatTheyCannotDoWithoutAsking) {
    tBlankTarService service = Open(skSideB, "8812555", "");
    ASSERT_EQ(service.GetState(), tssOpened);
    // Force repeats a request that was already made; it does not replace Start.
    EXPECT_FALSE(service.Update(10, false, true, 0, ""));
    ASSERT_TRUE(service.Start(9, 0, false, "", "8812555", Clock.time()));
    // Drops the requests of opening and starting, so the empty list below speaks for the second
    // Start.
    S.Host.ClearRequests();
    EXPECT_FALSE(service.Start(9, 0, false, "", "8812555", Clock.time()));
    EXPECT_TRUE(S.Host.Requests().empty());

    // No account for the blank: the office refuses to open, and a service
    // that never opened has nothing to start, update or finish.
    S.Office().Blanks[kHostRef].NumberA = "000";
    tBlankTarService refused = Open(skSideB, "8812555", "");
    EXPECT_EQ(refused.GetState(), tssNotOpened);
    // A service that did not open hands out no blank, so a caller has to expect null here.
    EXPECT_EQ(refused.GetBlank(), nullptr);
    S.Host.ClearRequests();
    EXPECT_FALSE(refused.Start(9, 0, false, "", "8812555", Clock.time()));
    EXPECT_FALSE(refused.Update(1, false, true, 0, ""));
    EXPECT_FALSE(refused.Finish(0, 8, 0, ""));
    EXPECT_TRUE(S.Host.Requests().empty());
}

TEST_F(TarServiceTest, AFailedUpdateIsRememberedAndRepeatedOnlyWhenForced) {
    tBlankTarService service = Open(skSideB, "8812555", "");
    ASSERT_TRUE(service.Start(9, 0, false, "", "8812555", Clock.time()));
    ASSERT_TRUE(service.Update(10, false, false, 0, ""));
    S.Host.AnswerFalse(host::RequestCode::rqService);
    // The failed attempt still becomes the last one: its 20 seconds and its failure are kept,
    // while the sum stays at 10 * 200 = 2,000.
    EXPECT_FALSE(service.Update(20, false, false, 0, ""));
    EXPECT_EQ(service.GetLastSeconds(), 20);
    EXPECT_FALSE(service.GetLastOk());
    EXPECT_EQ(service.GetBookedSum(), Units(2'000));
    S.Host.ResetBehaviour();
    S.Host.ClearRequests();
    // The office would answer again by now, but the same question without Force gets the
    // remembered failure back and sends nothing.
    EXPECT_FALSE(service.Update(20, false, false, 0, ""));
    EXPECT_TRUE(S.Host.Requests().empty());
    EXPECT_TRUE(service.Update(20, false, true, 0, ""));
    EXPECT_EQ(service.GetBookedSum(), Units(4'000));
}

TEST_F(TarServiceTest, BookedSumsBelowZeroOrBeyondAnyAccountAreRefused) {
    // The last value is one unit above the largest amount accepted, so it tests the limit itself.
    const std::int64_t absurd[] = {-1, std::numeric_limits<std::int64_t>::max(),
                                   std::numeric_limits<std::int64_t>::min(), kMaxHostAmountUnits + 1};
    for (const std::int64_t units : absurd) {
        SCOPED_TRACE(units);
        tBlankTarService service = Open(skSideB, "8812555", "");
        ASSERT_TRUE(service.Start(9, 0, false, "", "8812555", Clock.time()));
        ASSERT_TRUE(service.Update(10, false, false, 0, ""));
        // Changes the answer in place. The number at offset 4 tells an update (50) from a finish
        // (60), which keep the booked sum at different offsets. `units` is captured by value
        // because the hook runs later, inside Update and Finish.
        S.Host.SetHook([units](host::HookContext& c) {
            const ByteView inner = host::ServiceInner(c.Record);
            const auto number = inner.get<std::int32_t>(4);
            if (number == 50) inner.put<std::int64_t>(1126, units);
            if (number == 60) inner.put<std::int64_t>(1105, units);
        });
        EXPECT_FALSE(service.Update(20, false, false, 0, ""));
        EXPECT_FALSE(service.Finish(30, 8, 0, ""));
        // Sum and value are still those of the good update at 10 seconds; a refused answer must
        // not overwrite either.
        EXPECT_EQ(service.GetBookedSum(), Units(2'000));
        EXPECT_EQ(service.GetTarValue64(), 10);
        // Otherwise the hook would also rewrite the plain update at 10 seconds that the next value
        // begins with.
        S.Host.ResetBehaviour();
    }
}

} // namespace
} // namespace kv::blank
