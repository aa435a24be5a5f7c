// A credit enquiry's life through the built module, checked byte by byte as
// the host receives it: the account record the order sends when it opens the
// paying account, the typed values of its print macros, the description of
// its stored text and the keys of the text itself.
#include "host/host_simulator.h"
#include "host/office_json.h"
#include "host/scenario.h"
#include "host/scenario_runner.h"
#include "module_loader.h"
#include "plugin/host_requests.h"
#include "rtl/byte_view.h"
#include "rtl/cp1251.h"

#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace kv::literals;
using kv::ByteRecord;
using kv::ByteView;
using kv::host::HostSimulator;
using kv::host::RecordedRequest;
using kv::host::ScenarioRunner;

namespace {

// The typed value a print macro left in the host's destination area.
struct MacroValue {
    bool Ok = false;
    std::int32_t Result = -1;
    std::uint8_t Kind = 0;
    std::uint16_t Count = 0;
    std::string Bytes;
};

// A store of its own for each test, which may run beside the others.
std::string StoreFolder() {
    return ::testing::TempDir() + "credit_life_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
}

class CreditLifeTest : public ::testing::Test {
protected:
    static constexpr std::uint8_t kPresetKind = 0xEE;
    static constexpr std::uint16_t kRoom = 200;

    void SetUp() override {
        ASSERT_TRUE(Module.Complete()) << "the built module could not be loaded";
        Host.GetOffice() = kv::host::DemoOffice();
        // The account openings (service 20) as the host receives them; the
        // runner empties the request log at every step.
        Host.SetHook([this](kv::host::HookContext& context) {
            if (!context.Is(kv::plugin::RequestCode::rqService)) return;
            const ByteView inner = kv::host::ServiceInner(context.Record);
            if (inner.size() >= 8 && inner.get<std::int32_t>(4) == 20)
                AccountOpenings.emplace_back(inner.data(), inner.data() + inner.size());
        });
    }
    void TearDown() override { Runner.Finish(); }

    void Steps(std::string_view script) {
        for (const kv::host::ScenarioLine& line : kv::host::ParseScenario(script)) {
            const auto failure = Runner.Step(line);
            ASSERT_EQ(failure, std::nullopt) << line.Text << ": " << failure->Message << '\n' << Out.str();
        }
    }

    // The handle the module answered for the blank created last.
    std::uint32_t LastHandle() const {
        const std::string text = Out.str();
        const std::size_t at = text.rfind("  handle 0x");
        return at == std::string::npos
                   ? 0
                   : static_cast<std::uint32_t>(std::stoul(text.substr(at + 11, 8), nullptr, 16));
    }

    // mmMacroValue with a destination preset to a kind no macro writes.
    MacroValue Macro(std::uint32_t handle, std::string_view name, std::int32_t templateId = 2000) {
        constexpr std::size_t kArea = 66;
        ByteRecord message(kArea + 3 + kRoom);
        const ByteView view = message.view();
        view.put<std::uint32_t>(9, handle);
        view.putText(13, 33, name);
        view.put<std::int32_t>(54, 3 + kRoom);
        view.put<std::int32_t>(58, static_cast<std::int32_t>(kArea));
        view.put<std::int32_t>(62, templateId);
        view.put<std::uint8_t>(kArea, kPresetKind);
        view.put<std::uint16_t>(kArea + 1, kRoom);
        MacroValue value;
        value.Ok = (Module.ProcessMessage(0, 3, message.data(), &value.Result) & 0xFF) == 1;
        value.Kind = view.get<std::uint8_t>(kArea);
        value.Count = view.get<std::uint16_t>(kArea + 1);
        if (value.Count <= kRoom)
            value.Bytes.assign(reinterpret_cast<const char*>(view.data()) + kArea + 3, value.Count);
        return value;
    }

    // wmDescribeBlank of a stored text: the description at +9.
    std::string Describe(const std::string& text, std::int32_t& result) {
        constexpr std::size_t kData = 1046;
        ByteRecord message(kData + text.size() + 1);
        const ByteView view = message.view();
        view.put<std::int32_t>(1038, static_cast<std::int32_t>(text.size()));
        view.put<std::int32_t>(1042, static_cast<std::int32_t>(kData));
        view.copyFrom(kData, text.data(), text.size());
        EXPECT_EQ(Module.ProcessMessage(0, 0x50004, message.data(), &result) & 0xFF, 1);
        return view.getText(9, 1025);
    }

    std::optional<std::string> Stored(std::string_view name, std::string_view key) const {
        const std::string* text = Runner.StoredText(name);
        if (!text) return std::nullopt;
        const auto value = kv::host::StoredValue(*text, key);
        return value ? std::optional<std::string>(*value) : std::nullopt;
    }

    kv::testing::LoadedModule Module = kv::testing::LoadedModule::Load();
    HostSimulator Host;
    std::vector<std::vector<std::uint8_t>> AccountOpenings;
    std::ostringstream Out;
    ScenarioRunner Runner{{Module.Initialize, Module.Finalize, Module.ProcessMessage},
                          Host,
                          Out,
                          {},
                          {kv::host::TranscriptForm::Full, StoreFolder()}};
};

// The account record of service 20, field by field: the number in a zeroed
// sub-record of 794 bytes at 133, one sub-record, a view flag and the
// payment type, under the tariff session id the host gave the order.
void ExpectAccountRecord(const std::vector<std::uint8_t>& bytes, std::string_view number,
                         std::int32_t tarSessionLow) {
    ASSERT_GE(bytes.size(), 927U);
    const ByteView r(const_cast<std::uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(r.get<std::uint32_t>(0), 927U);
    EXPECT_EQ(r.get<std::int32_t>(16), tarSessionLow);
    EXPECT_EQ(r.get<std::int32_t>(20), 15); // no tariff base
    EXPECT_GT(r.get<double>(48), 46000.0);  // a moment of this century, to the fraction
    EXPECT_TRUE(r.get<std::int32_t>(56) == 0 || r.get<std::int32_t>(56) == 1); // the view flag
    EXPECT_EQ(r.get<std::int32_t>(60), 10);
    EXPECT_EQ(r.get<std::uint8_t>(64), 0);
    EXPECT_EQ(r.get<std::int32_t>(97), 0);
    EXPECT_EQ(r.get<std::int32_t>(109), 1);
    EXPECT_EQ(r.get<std::int32_t>(113), 794);
    EXPECT_EQ(r.get<std::int32_t>(117), 133);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&bytes[133]), number.size()), number);
    for (std::size_t i = 133 + number.size(); i < 133 + 65; ++i)
        EXPECT_EQ(bytes[i], 0) << "at " << i;
    EXPECT_EQ(r.get<std::int32_t>(198), 0);
}

// The form made at start-up keeps a scratch blank for stored texts shown for
// viewing; the host never made it and is asked nothing about it.
TEST_F(CreditLifeTest, StartingUpAsksTheHostNothingAboutABlankItNeverMade) {
    Steps("init\n");
    for (const RecordedRequest& request : Host.Requests())
        EXPECT_FALSE((request.Code & 0xFFFF0000U) == 0x30000U && request.Key == 0)
            << "blank request 0x" << std::hex << request.Code << " about key 0";
}

TEST_F(CreditLifeTest, TheCallOnSideABringsThePayingNumberAndOpensItsAccountForViewing) {
    Steps("at 2026-12-14 10:00\ninit\ncreate order\ncall a ring A 4952345678\ncall a through order\nsave "
          "order\n");
    const std::uint32_t order = LastHandle();
    ASSERT_NE(order, 0U);

    const auto& openings = AccountOpenings;
    ASSERT_EQ(openings.size(), 1U);
    ExpectAccountRecord(openings[0], "4952345678", 0x9001);
    EXPECT_EQ(openings[0].at(56), 1); // for viewing

    // The paying number and the alert flag are stored; an empty second text
    // leaves its key out.
    EXPECT_EQ(Stored("order", "99.1"), "4952345678");
    EXPECT_EQ(Stored("order", "12"), "4952345678");
    EXPECT_EQ(Stored("order", "13"), "Иванов Иван Петрович"_w);
    EXPECT_EQ(Stored("order", "10"), "0");
    EXPECT_EQ(Stored("order", "99.2"), std::nullopt);
    EXPECT_EQ(Stored("order", "F.0"), "Account_Status=ПРОСМОТР"_w);

    const MacroValue cliPhone = Macro(order, "CLIPHONE");
    EXPECT_TRUE(cliPhone.Ok);
    EXPECT_EQ(cliPhone.Result, 0);
    EXPECT_EQ(cliPhone.Kind, 1);
    EXPECT_EQ(cliPhone.Bytes, "4952345678");
    // The macro is the credit template's only: another template's record is
    // left as the host preset it.
    const MacroValue otherTemplate = Macro(order, "cliphone", 1000);
    EXPECT_TRUE(otherTemplate.Ok);
    EXPECT_EQ(otherTemplate.Kind, kPresetKind);
    EXPECT_EQ(otherTemplate.Count, kRoom);
    // A name that is no macro of the help, the empty one included, leaves it too.
    for (const std::string_view notAMacro : {"", " ", "NOSUCHMACRO"}) {
        const MacroValue none = Macro(order, notAMacro);
        EXPECT_TRUE(none.Ok) << '"' << notAMacro << '"';
        EXPECT_EQ(none.Kind, kPresetKind) << '"' << notAMacro << '"';
        EXPECT_EQ(none.Count, kRoom) << '"' << notAMacro << '"';
    }

    const MacroValue number = Macro(order, "NORDER");
    EXPECT_EQ(number.Kind, 2);
    ASSERT_EQ(number.Count, 4);
    std::int32_t orderNo = 0;
    std::memcpy(&orderNo, number.Bytes.data(), 4);
    EXPECT_EQ(orderNo, 12344);
    const MacroValue status = Macro(order, "STATUS");
    EXPECT_EQ(status.Kind, 1);
    EXPECT_EQ(status.Bytes, "На обслуживании"_w);
    const MacroValue password = Macro(order, "CLIPSW");
    EXPECT_EQ(password.Kind, 1);
    EXPECT_EQ(password.Count, 0);
    // The history is a text for the template's own layout: no typed value.
    const MacroValue history = Macro(order, "HISTORY");
    EXPECT_TRUE(history.Ok);
    EXPECT_EQ(history.Kind, kPresetKind);
}

TEST_F(CreditLifeTest, AStoredEnquiryIsArchivedChargedStoredAndTakenUpAgain) {
    Steps(
        "at 2026-12-14 11:00\ninit\n"
        "create order stored 1=500\\r\\n2=20261214103000\\r\\n99.-1=1\\r\\n12=4952345678\\r\\n"
        "99.1=4952345678\\r\\n99.2=Пароль 7\\r\\n16=VZ,KV\\r\\n10=1\n"
        "send order Archive\nexpect reply 1\nsave order\nfree order\ncreate again store order\nsave again\n");
    const std::uint32_t again = LastHandle();

    // Taken over it opens the account for viewing (twice: the call order's
    // take-over and the paying number's), archived it makes it active and
    // fixes it to the order; taken up again it views that account once.
    std::vector<std::int32_t> viewFlags;
    for (const auto& record : AccountOpenings) {
        ExpectAccountRecord(record, "4952345678", viewFlags.size() < 3 ? 0x9001 : 0x9002);
        viewFlags.push_back(record.at(56));
    }
    EXPECT_EQ(viewFlags, (std::vector<std::int32_t>{1, 1, 0, 1}));

    // The services were charged to the paying account.
    EXPECT_EQ(Host.GetOffice().Tariff.Accounts.at(0).Number, "4952345678");
    EXPECT_EQ(Host.GetOffice().Tariff.Accounts.at(0).Balance, kv::Money::fromUnits(1'000'000));

    for (const std::string_view name : {"order", "again"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Stored(name, "99.1"), "4952345678");
        EXPECT_EQ(Stored(name, "99.2"), "Пароль 7"_w);
        EXPECT_EQ(Stored(name, "16"), "VZ,KV");
        EXPECT_EQ(Stored(name, "23"), "50.00000");
        EXPECT_TRUE(Stored(name, "10") == "0" || Stored(name, "10") == "1");
    }
    EXPECT_EQ(Stored("order", "99.-1"), "5");
    ASSERT_NE(Runner.StoredText("again"), nullptr);
    EXPECT_NE(Runner.StoredText("again")->find("Взят оператором 7"_w), std::string::npos);

    const MacroValue sum = Macro(again, "ALLSUMM");
    EXPECT_EQ(sum.Kind, 3);
    ASSERT_EQ(sum.Count, 8);
    std::int64_t units = 0;
    std::memcpy(&units, sum.Bytes.data(), 8);
    EXPECT_EQ(units, 500'000);
    EXPECT_EQ(Macro(again, "CLIPSW").Bytes, "Пароль 7"_w);
    EXPECT_EQ(Macro(again, "SERVICES").Bytes, "VZ,KV");

    std::int32_t result = -1;
    EXPECT_EQ(Describe(*Runner.StoredText("again"), result), "VZ,KV");
    EXPECT_EQ(result, 0);
}

} // namespace
