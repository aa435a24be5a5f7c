// pt-host and the office's tariffication: amounts as people write them, the
// tariff services decoded in the transcript, the balance check and the
// ledger of what the office booked.
#include "host/host_simulator.h"
#include "host/office_amount.h"
#include "host/office_json.h"
#include "host/request_names.h"
#include "host/scenario_runner.h"
#include "module_loader.h"
#include "plugin/host_requests.h"
#include "rtl/byte_view.h"

#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using kv::Money;
using kv::host::HostSimulator;

namespace {

TEST(PtHostAmountTest, AmountsAreWrittenWithTwoToFourDecimalsAndReadOnlyAsWritten) {
    struct Written {
        std::int64_t Units;
        std::string_view Text;
    };
    const Written written[] = {{0, "0.00"},
                               {1234500, "123.45"},
                               {-50, "-0.005"},
                               {70000, "7.00"},
                               {1, "0.0001"},
                               {-200000, "-20.00"},
                               {INT64_MIN, "-922337203685477.5808"}};
    for (const Written& w : written)
        EXPECT_EQ(kv::host::AmountText(Money::fromUnits(w.Units)), w.Text) << w.Units;

    struct Read {
        std::string_view Text;
        std::optional<std::int64_t> Units;
    };
    const Read read[] = {{"123.45", 1234500},
                         {"-0.005", -50},
                         {"7", 70000},
                         {"0.0001", 1},
                         {"", std::nullopt},
                         {"-", std::nullopt},
                         {"1.", std::nullopt},
                         {".5", std::nullopt},
                         {"1.00001", std::nullopt},
                         {" 1", std::nullopt},
                         {"1e2", std::nullopt},
                         {"1,5", std::nullopt},
                         {"99999999999999999999", std::nullopt}};
    for (const Read& r : read) {
        const auto amount = kv::host::ParseAmount(r.Text);
        EXPECT_EQ(amount ? std::optional(amount->units()) : std::nullopt, r.Units) << r.Text;
    }
}

// Sends the host one service-channel request as the module would: the
// envelope, then the inner record with its size, service and key.
class TariffRequests : public ::testing::Test {
protected:
    static constexpr std::size_t kInnerSize = 1300;
    static constexpr std::int32_t kKeyLow = 0x77;
    static constexpr std::int32_t kKeyHigh = 0;

    void SetUp() override { Host.GetOffice() = kv::host::DemoOffice(); }

    // `fill` writes the request's own fields into the inner record.
    template <class Fill>
    const kv::host::RecordedRequest& Ask(std::int32_t service, Fill fill) {
        std::vector<std::uint8_t> outer(14 + kInnerSize);
        const kv::ByteView envelope(outer.data(), outer.size());
        envelope.put<std::uint32_t>(0, static_cast<std::uint32_t>(outer.size()));
        envelope.put<std::int32_t>(9, static_cast<std::int32_t>(kInnerSize));
        const kv::ByteView inner = envelope.sub(13, kInnerSize);
        inner.put<std::uint32_t>(0, kInnerSize);
        inner.put<std::int32_t>(4, service);
        inner.put<std::int32_t>(16, kKeyLow);
        inner.put<std::int32_t>(20, kKeyHigh);
        fill(inner);
        std::int32_t result = 0;
        HostSimulator::Callback(10, 0, kv::plugin::ToCode(kv::plugin::RequestCode::rqService), outer.data(),
                                &result);
        return Host.Requests().back();
    }

    std::string Fields(std::int32_t service, auto fill) {
        return kv::host::RequestFields(Ask(service, fill));
    }

    HostSimulator Host;
};

// A caller identified by number pays for a talk priced per started minute:
// the transcript shows each service by name with its key fields, and a
// refusal with the office's code.
TEST_F(TariffRequests, ServicesAreDecodedByNumberWithTheirKeyFields) {
    EXPECT_EQ(Fields(5, [](const kv::ByteView& r) { r.putText(64, 33, "2345678"); }),
              "identify caller number \"2345678\" zone 1 -> \"4952345678\"");
    EXPECT_EQ(Fields(21, [](const kv::ByteView&) {}), "account balance 150.00 type 0");
    EXPECT_EQ(Fields(30,
                     [](const kv::ByteView& r) {
                         r.putText(64, 65, "4953334455");
                         r.putText(133, 1025, "UV");
                     }),
              "open charge number \"4953334455\" items \"UV\" charge 1 allowed 4980");
    EXPECT_EQ(Fields(40,
                     [](const kv::ByteView& r) {
                         r.put<std::int32_t>(48, 1);
                         r.putText(80, 65, "4953334455");
                         r.putText(149, 1025, "UV");
                     }),
              "start charge charge 1 allowed 4980");
    EXPECT_EQ(Fields(50,
                     [](const kv::ByteView& r) {
                         r.put<std::int32_t>(48, 1);
                         r.put<std::int32_t>(52, 60);
                         r.putText(73, 1025, "UV");
                     }),
              "update charge charge 1 seconds 60 booked 26.50 allowed 4980");
    EXPECT_EQ(Fields(60,
                     [](const kv::ByteView& r) {
                         r.put<std::int32_t>(48, 1);
                         r.put<std::int32_t>(52, 90);
                         r.putText(72, 1025, "UV");
                     }),
              "finish charge charge 1 seconds 90 booked 28.00 billed 120");
    EXPECT_EQ(Fields(30, [](const kv::ByteView& r) { r.putText(64, 65, "0012345"); }),
              "open charge number \"0012345\" result 2003");
    EXPECT_EQ(Fields(999, [](const kv::ByteView&) {}), "service 999 result 1");
}

// The legs of one talk run on one account for the same seconds: once both
// are started, each charge allows only what the account pays for the two.
TEST_F(TariffRequests, AChargeAllowsWhatTheAccountPaysForEveryRunningLegOfTheSession) {
    Fields(5, [](const kv::ByteView& r) { r.putText(64, 33, "2345678"); });
    const auto open = [&](const char* number) {
        return Fields(30, [&](const kv::ByteView& r) { r.putText(64, 65, number); });
    };
    const auto start = [&](std::int32_t charge, const char* number) {
        return Fields(40, [&](const kv::ByteView& r) {
            r.put<std::int32_t>(48, charge);
            r.putText(80, 65, number);
        });
    };
    // 150.00 pay 100 minutes at 1.50, 25 at 6.00, 20 at both.
    EXPECT_EQ(open("4953334455"), "open charge number \"4953334455\" charge 1 allowed 6000");
    EXPECT_EQ(start(1, "4953334455"), "start charge charge 1 allowed 6000");
    EXPECT_EQ(open("8121234567"), "open charge number \"8121234567\" charge 2 allowed 1200");
    EXPECT_EQ(start(2, "8121234567"), "start charge charge 2 allowed 1200");
    EXPECT_EQ(Fields(50, [](const kv::ByteView& r) { r.put<std::int32_t>(48, 1); }),
              "update charge charge 1 seconds 0 booked 0.00 allowed 1200");
    // Finished, a leg no longer counts.
    Fields(60, [](const kv::ByteView& r) { r.put<std::int32_t>(48, 2); });
    EXPECT_EQ(Fields(50, [](const kv::ByteView& r) { r.put<std::int32_t>(48, 1); }),
              "update charge charge 1 seconds 0 booked 0.00 allowed 6000");
}

// A record cut short shows what it holds and no more; a refused one shows no
// answers but its code.
TEST_F(TariffRequests, AShortRecordShowsOnlyTheFieldsItHolds) {
    kv::host::RecordedRequest request = Ask(60, [](const kv::ByteView& r) { r.put<std::int32_t>(48, 1); });
    request.Sent.resize(13 + 52);
    request.Answered.resize(13 + 52);
    EXPECT_EQ(kv::host::RequestFields(request), "finish charge charge 1 result 2005");
}

// What the office booked reaches the balance check and the ledger shown at
// the end of a run.
TEST_F(TariffRequests, TheBalanceCheckAndTheLedgerShowWhatTheOfficeBooked) {
    kv::testing::LoadedModule module = kv::testing::LoadedModule::Load();
    ASSERT_TRUE(module.Complete());
    (void)Ask(5, [](const kv::ByteView& r) { r.putText(64, 33, "2345678"); });
    (void)Ask(30, [](const kv::ByteView& r) { r.putText(64, 65, "8121234567"); });
    (void)Ask(40, [](const kv::ByteView& r) {
        r.put<std::int32_t>(48, 1);
        r.putText(80, 65, "8121234567");
    });
    (void)Ask(60, [](const kv::ByteView& r) {
        r.put<std::int32_t>(48, 1);
        r.put<std::int32_t>(52, 61);
    });

    std::ostringstream out;
    kv::host::ScenarioRunner runner({module.Initialize, module.Finalize, module.ProcessMessage}, Host, out);
    EXPECT_EQ(runner.Run("expect balance 4952345678 138.00\nexpect balance 4957654321 -20\nledger\n"),
              std::nullopt)
        << out.str();
    const std::string text = out.str();
    EXPECT_NE(text.find("  charge 1: 4952345678 booked 12.00 (61 s talked)\n"
                        "  account 4952345678: balance 138.00\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[end] what the office booked"), std::string::npos) << text;

    struct Case {
        std::string_view Line;
        std::string_view Message;
    };
    const Case cases[] = {
        {"expect balance 4952345678 150.00", "balance of 4952345678: expected \"150.00\", got \"138.00\""},
        {"expect balance 4950000000 0", "account 4950000000: no such account in this office"},
        {"expect balance 4952345678 12,00", "usage: expect balance ACCOUNT AMOUNT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Line);
        const auto failure = runner.Run(std::string(c.Line) + "\n");
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->Line, 1);
        EXPECT_EQ(failure->Message.substr(0, c.Message.size()), c.Message);
    }
}

// A long talk books the same amount each minute: the ledger folds a run of
// equal bookings of one charge into a line, and shows any other one alone.
TEST_F(TariffRequests, TheLedgerFoldsARunOfEqualBookingsOfOneCharge) {
    kv::testing::LoadedModule module = kv::testing::LoadedModule::Load();
    ASSERT_TRUE(module.Complete());
    const Money minute = *kv::host::ParseAmount("1.50");
    Host.GetOffice().Tariff.Ledger = {{2, "4952345678", minute, 1},
                                      {2, "4952345678", minute, 61},
                                      {2, "4952345678", minute, 121},
                                      {2, "4952345678", *kv::host::ParseAmount("0.50"), 150},
                                      {3, "4952345678", minute, 1}};
    std::ostringstream out;
    kv::host::ScenarioRunner runner({module.Initialize, module.Finalize, module.ProcessMessage}, Host, out);
    ASSERT_EQ(runner.Run("ledger\n"), std::nullopt) << out.str();
    EXPECT_NE(out.str().find("  charge 2: 4952345678 booked 1.50 x3, 4.50 in all (1 s to 121 s talked)\n"
                             "  charge 2: 4952345678 booked 0.50 (150 s talked)\n"
                             "  charge 3: 4952345678 booked 1.50 (1 s talked)\n"
                             "  account 4952345678: balance 150.00\n"),
              std::string::npos)
        << out.str();
}

} // namespace
