// pt-host's script reader and runner, driving the built module through its
// exports with the host simulator, as the program does.
#include "host/demo_scenario.h"
#include "host/host_simulator.h"
#include "host/office_json.h"
#include "host/scenario.h"
#include "host/scenario_runner.h"
#include "module_loader.h"
#include "rtl/cp1251.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>

using namespace kv::literals;
using kv::host::HostSimulator;
using kv::host::ScenarioRunner;

namespace {

TEST(PtHostScenarioTest, LinesKeepTheirNumbersAndTheirRawRest) {
    const auto lines = kv::host::ParseScenario("# comment\n\n  create  a stored x = 1\\r\\n  \r\nfree a");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Number, 3);
    EXPECT_EQ(lines[0].Command(), "create");
    EXPECT_EQ(lines[0].ArgCount(), 5u);
    EXPECT_EQ(lines[0].RestAfter(3), "x = 1\\r\\n");
    EXPECT_EQ(lines[0].RestAfter(9), "");
    EXPECT_EQ(lines[1].Number, 4);
    EXPECT_TRUE(kv::host::ParseScenario("").empty());
}

TEST(PtHostScenarioTest, UnescapeKnowsFourEscapesAndKeepsOtherBackslashes) {
    EXPECT_EQ(kv::host::Unescape("a\\r\\nb\\tc\\\\d"), "a\r\nb\tc\\d");
    EXPECT_EQ(kv::host::Unescape("\\x\\"), "\\x\\");
    EXPECT_EQ(kv::host::Unescape("\\\\n"), "\\n");
}

class PtHostRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Module.complete()) << "the built module could not be loaded";
        Host.office() = kv::host::DemoOffice();
    }

    std::optional<kv::host::ScenarioFailure> Run(std::string_view script) { return Runner.Run(script); }
    bool Says(std::string_view text) const { return Out.str().find(text) != std::string::npos; }

    kv::testing::LoadedModule Module = kv::testing::LoadedModule::load();
    HostSimulator Host;
    std::ostringstream Out;
    ScenarioRunner Runner{{Module.initialize, Module.finalize, Module.processMessage}, Host, Out};
};

TEST_F(PtHostRunnerTest, DemoRunsToItsEndAndTheHostKeepsTheSavedTexts) {
    ASSERT_EQ(Run(kv::host::DemoScenario()), std::nullopt) << Out.str();
    EXPECT_TRUE(Says("payment type 10, name \"Спр.Кредит\"")) << Out.str();
    EXPECT_TRUE(Says("template ids: 2000"));
    EXPECT_TRUE(Says("%NORDER      Номер заказа"));
    EXPECT_TRUE(Says("value: integer 7")); // FIRSTOPER: the operator the host named
    EXPECT_TRUE(Says("    | 1=12344\n"));  // the new order's number from the host
    EXPECT_TRUE(Says("    | H.1=I1500Создан оператором 7\n"));
    EXPECT_TRUE(Says("value: text \"На обслуживании\""));
    EXPECT_TRUE(Says("value: date-time 02.06.2017 16:15:00"));
    EXPECT_TRUE(Says("host asked: rqBlankOrderNo [0x9001], rqBlankOrderTime [0x9001]"));
    EXPECT_TRUE(Says("blanks the host still holds: none"));
    EXPECT_FALSE(Says("end: the module is still initialized")); // the demo finalizes by itself

    const std::string* stored = Runner.StoredText("old");
    ASSERT_NE(stored, nullptr);
    EXPECT_NE(stored->find("H.1=I1500Создан оператором 7"_w), std::string::npos);
    EXPECT_EQ(Host.office().Blanks.at(0x9002).Data, *stored);
}

// A bad line is reported with its number before anything reaches the module.
TEST_F(PtHostRunnerTest, BadLinesStopTheScriptBeforeAnythingIsSent) {
    struct Case {
        std::string_view Script;
        int Line;
        std::string_view Message;
    };
    const Case cases[] = {
        {"init\n# fine so far\nopen a\n", 3, "unknown command \"open\""},
        {"init\ncreate a stored\n", 2, "usage: create"},
        {"create a file x y\n", 1, "usage: create"},
        {"create a\nmacro a\n", 2, "usage: macro"},
        {"create a\nmacro a NORDER two\n", 2, "template id is no number"},
        {"create a\nproperty a 17 C\n", 2, "side is A or B"},
        {"init\nfinalize now\n", 2, "usage: finalize"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Script);
        Out.str("");
        const auto failure = Run(c.Script);
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->Line, c.Line);
        EXPECT_NE(failure->Message.find(c.Message), std::string::npos) << failure->Message;
        EXPECT_EQ(Out.str(), "");
        EXPECT_TRUE(Host.Requests().empty());
    }
}

// A step that names no known blank stops the run, and the module is still
// finalized, so the next script starts it afresh.
TEST_F(PtHostRunnerTest, FailingStepStopsTheRunAndFinalizesTheModule) {
    const auto failure = Run("init\ncreate a\nsave b\nfree a\n");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->Line, 3);
    EXPECT_EQ(failure->Message, "no blank named \"b\"");
    EXPECT_TRUE(Says("end: the module is still initialized"));
    EXPECT_TRUE(Says("blanks the host still holds: a"));

    Out.str("");
    ASSERT_EQ(Run("init\ncreate a stored 1=77\\r\\n99.-1=5\nmacro a STATUS\nfree a\nfinalize\n"),
              std::nullopt)
        << Out.str();
    EXPECT_TRUE(Says("PT_Initialize -> true"));
    EXPECT_TRUE(Says("order 77, 13 bytes of stored text"));
    EXPECT_TRUE(Says("value: text \"Архивирован\""));
}

} // namespace
