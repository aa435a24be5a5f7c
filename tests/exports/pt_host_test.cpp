// pt-host's script reader and runner, driving the built module through its
// exports with the host simulator, as the program does.
#include "host/demo_scenario.h"
#include "host/host_simulator.h"
#include "host/nearest_names.h"
#include "host/office_json.h"
#include "host/operator_keys.h"
#include "host/scenario.h"
#include "host/scenario_runner.h"
#include "host/scenario_steps.h"
#include "module_loader.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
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

TEST(PtHostScenarioTest, DurationsAndMomentsReadOnlyTheirWrittenForms) {
    struct Duration {
        std::string_view Text;
        std::optional<std::int64_t> Ms;
    };
    const Duration durations[] = {{"90", 90'000},
                                  {"90s", 90'000},
                                  {"5m", 300'000},
                                  {"2h", 7'200'000},
                                  {"1d", 86'400'000},
                                  {"", std::nullopt},
                                  {"s", std::nullopt},
                                  {"-5s", std::nullopt},
                                  {"1.5m", std::nullopt},
                                  {"5ms", std::nullopt},
                                  {"99999999999d", std::nullopt}};
    for (const Duration& d : durations)
        EXPECT_EQ(kv::host::ParseDuration(d.Text), d.Ms) << d.Text;

    EXPECT_EQ(kv::host::ParseMoment("2026-12-14", "12:30"),
              kv::tryEncodeDateTime({{2026, 12, 14}, {12, 30, 0, 0}}));
    EXPECT_EQ(kv::host::ParseMoment("2026-12-14", "12:30:15"),
              kv::tryEncodeDateTime({{2026, 12, 14}, {12, 30, 15, 0}}));
    for (const auto& [date, time] : {std::pair{"2026-02-30", "12:30"},
                                     {"2026-12-14", "24:00"},
                                     {"2026/12/14", "12:30"},
                                     {"2026-12-14", "12.30"},
                                     {"2026-12-14", "1:30"},
                                     {"2026-12-14", "12:30:"}})
        EXPECT_EQ(kv::host::ParseMoment(date, time), std::nullopt) << date << ' ' << time;
}

class PtHostRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Module.Complete()) << "the built module could not be loaded";
        Host.GetOffice() = kv::host::DemoOffice();
    }

    std::optional<kv::host::ScenarioFailure> Run(std::string_view script) { return Runner.Run(script); }
    bool Says(std::string_view text) const { return Out.str().find(text) != std::string::npos; }

    kv::testing::LoadedModule Module = kv::testing::LoadedModule::Load();
    HostSimulator Host;
    std::ostringstream Out;
    ScenarioRunner Runner{{Module.Initialize, Module.Finalize, Module.ProcessMessage}, Host, Out};
};

// The demo follows a credit enquiry through its life: the call brings the
// paying number, the account opens for viewing, the order refuses to be
// postponed, and a stored enquiry with services is archived, charged and
// taken up again from the store; last, a subscriber the office calls talks
// on his call alone until his money runs out.
TEST_F(PtHostRunnerTest, DemoRunsToItsEndAndTheHostKeepsTheSavedTexts) {
    // The demo takes an order up again from the store, as `pt-host demo` does
    // from its working directory.
    ScenarioRunner demo({Module.Initialize, Module.Finalize, Module.ProcessMessage}, Host, Out, {},
                        {kv::host::TranscriptForm::Full, ::testing::TempDir() + "pt_host_demo_store"});
    ASSERT_EQ(demo.Run(kv::host::DemoScenario()), std::nullopt) << Out.str();
    EXPECT_TRUE(Says("payment type 10, name \"Спр.Кредит\"")) << Out.str();
    EXPECT_TRUE(Says("template ids: 2000"));
    EXPECT_TRUE(Says("%NORDER      Номер заказа"));
    EXPECT_TRUE(Says("%CLIPHONE      Телефон оплачивающего абонента"));
    // Requests by name, with their key and key fields: a new credit enquiry
    // reads the office's account groups; made, it writes its history line
    // with the operator and reads the currencies and input zones. The call
    // opens the account.
    EXPECT_TRUE(Says("host asked: rqHostParam (param 1 -> 7), rqService (account groups), rqHostParam "
                     "(param 1 -> 7), rqService (currencies), rqService (input zones)\n"));
    EXPECT_TRUE(Says("rqService (open account account \"4952345678\" owner \"Иванов Иван Петрович\")"));
    EXPECT_TRUE(Says("    | 1=12344\n")); // the new order's number from the host
    EXPECT_TRUE(Says("    | 99.1=4952345678\n"));
    EXPECT_TRUE(Says("    | F.0=Account_Status=ПРОСМОТР\n"));
    EXPECT_TRUE(Says("value: text \"4952345678\""));
    // The services are charged to the paying account when the order is archived.
    EXPECT_TRUE(
        Says("  charge 2: 4952345678 booked 50.00 (0 s talked)\n  account 4952345678: balance 100.00\n"));
    EXPECT_TRUE(Says("value: money 50"));
    EXPECT_TRUE(Says("value: integer 12343"));
    EXPECT_TRUE(Says("value: date-time 14.12.2026 09:30:00"));
    EXPECT_TRUE(Says("description:\n    | VZ,KV\n"));
    EXPECT_TRUE(Says("wmFormOrigin (0x50003, key 0x0) -> true, result 0\n  origin "));
    // 1.50 a started minute: the 100.00 left pay 66 minutes, and the talk
    // ends there as the money running out.
    EXPECT_TRUE(Says("  the order allows 3960 s of talk\n  the talk ends after 3960 s, kind 1\n"));
    EXPECT_TRUE(Says("  call b: out of money (9)\n"));
    EXPECT_TRUE(Says("  charge 4: 4952345678 booked 1.50 x66, 99.00 in all (1 s to 3901 s talked)\n"
                     "  account 4952345678: balance 1.00\n"));
    // Before it finalizes the module, the host frees the calls and the session it handed it; the module
    // had an object for each (it answers false for the others).
    EXPECT_TRUE(Says("  the host's objects freed: call 0x7001 call 0x7002 session 0x5001\n"));
    EXPECT_TRUE(Says("blanks the host still holds: none"));
    EXPECT_FALSE(Says("[end] the module is still initialized")); // the demo finalizes by itself

    const std::string* stored = demo.StoredText("old");
    ASSERT_NE(stored, nullptr);
    for (const std::string_view line :
         {"16=VZ,KV\r\n", "99.-1=5\r\n", "23=50.00000\r\n", "99.1=4952345678\r\n"})
        EXPECT_NE(stored->find(line), std::string::npos) << line;
    EXPECT_NE(stored->find("I3000Создан оператором 7"_w), std::string::npos);
    EXPECT_EQ(Host.GetOffice().Blanks.at(0x9002).Data, *stored);
}

// A bad line is reported with its number before anything reaches the module.
TEST_F(PtHostRunnerTest, BadLinesStopTheScriptBeforeAnythingIsSent) {
    struct Case {
        std::string_view Script;
        int Line;
        std::string_view Message;
    };
    const Case cases[] = {
        {"init\n# fine so far\nopen a\n", 3, "unknown step \"open\""},
        {"crate a\n", 1, "unknown step \"crate\"; did you mean create?"},
        {"init\ncreate a stored\n", 2, "usage: create"},
        {"create a file x y\n", 1, "usage: create"},
        {"create a\nmacro a\n", 2, "usage: macro"},
        {"create a\nmacro a NORDER two\n", 2, "template id is no number"},
        {"create a\nproperty a 17 C\n", 2, "side is A or B"},
        {"init\nfinalize now\n", 2, "usage: finalize"},
        {"advance soon\n", 1, "usage: advance DURATION"},
        {"at 2026-13-01 12:00\n", 1, "usage: at YYYY-MM-DD"},
        {"call c1 ring C 123\n", 1, "usage: call ID ring A|B NUMBER"},
        {"call c1 hum\n", 1, "a call event is ring"},
        {"call c1 talk forever\n", 1, "usage: call ID talk DURATION"},
        {"create a\nsend a Explode\n", 2, "unknown blank message \"Explode\""},
        {"create a\nsend a archiv\n", 2, "unknown blank message \"archiv\"; did you mean Archive?"},
        {"expect result zero\n", 1, "usage: expect result CODE"},
        {"expect weather a sunny\n", 1, "usage: expect result CODE | stored"},
        {"create a store x y\n", 1, "usage: create"},
        {"call c1 ring A 123 inbound\n", 1, "usage: call ID ring A|B NUMBER [outgoing]"},
        {"call c1 dial busy 5\n", 1, "usage: call ID dial [CHANNEL] [busy]"},
        {"call c1 dial 0\n", 1, "usage: call ID dial [CHANNEL] [busy]"},
        {"connect a b c\n", 1, "usage: connect ID [ID]"},
        {"talk a forever\n", 1, "usage: talk NAME DURATION|until-money"},
        {"channel 5 kind 4 МГЛ\n", 1, "usage: channel N kind 2|3 TEXT"},
        {"channel 5 type 2 МГЛ\n", 1, "usage: channel N kind 2|3 TEXT"},
        {"expect call c1 state busy\n", 1, "usage: expect result CODE"},
        {"expect booked 4952345678 lots\n", 1, "usage: expect booked ACCOUNT AMOUNT"},
        {"press Tab Hyper+Q\n", 1, "unknown key \"Hyper+Q\""},
        {"press F25\n", 1, "unknown key \"F25\""},
        {"press Shift+Tb\n", 1, "unknown key \"Shift+Tb\"; did you mean Shift+Tab?"},
        {"press Shft+Tab\n", 1, "unknown key \"Shft+Tab\"; the modifiers are Shift, Ctrl, Alt"},
        {"type 日本\n", 1, "characters Windows-1251 has not"},
        {"alt ИЙ\n", 1, "usage: alt CHARACTER"},
        {"click 10 ten\n", 1, "usage: click X Y [right]"},
        {"click 10 20 middle\n", 1, "usage: click X Y [right]"},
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

// Every bad line of a script is reported before any runs, the first as the failure.
TEST_F(PtHostRunnerTest, EveryBadLineIsReportedAtOnce) {
    const auto failure = Run("init\nopen a\ncreate a\npress Hyper+Q\nfinalize now\n");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->Line, 2);
    const std::vector<std::pair<int, std::string>> others = failure->OtherBadLines;
    ASSERT_EQ(others.size(), 2u);
    EXPECT_EQ(others[0].first, 4);
    EXPECT_NE(others[0].second.find("unknown key \"Hyper+Q\""), std::string::npos);
    EXPECT_EQ(others[1].first, 5);
    EXPECT_NE(others[1].second.find("usage: finalize"), std::string::npos);
    EXPECT_TRUE(Host.Requests().empty());
}

TEST(PtHostNearestNamesTest, SuggestsOnlyWhatIsNearNearestFirst) {
    const std::vector<std::string> names = {"at", "alt", "advance", "free", "freeze", "save", "show"};
    EXPECT_EQ(kv::host::NearestNames("frez", names), (std::vector<std::string>{"free"}))
        << "freeze is two off";
    EXPECT_EQ(kv::host::NearestNames("al", names), (std::vector<std::string>{"at", "alt"}));
    EXPECT_EQ(kv::host::NearestNames("SAVE", names), (std::vector<std::string>{"save"})) << "case ignored";
    EXPECT_TRUE(kv::host::NearestNames("quantum", names).empty());
    EXPECT_EQ(kv::host::UnknownName("step", "al", names), "unknown step \"al\"; did you mean at or alt?");
    EXPECT_EQ(kv::host::UnknownName("step", "zzz", names), "unknown step \"zzz\"");
}

TEST(PtHostOperatorKeysTest, ChordsNameTheKeyAndItsModifiers) {
    // The window system's shift bits.
    constexpr unsigned kShift = 1, kCtrl = 2, kAlt = 4;
    struct Case {
        std::string_view Text;
        bool Valid;
        int Key = 0;
        unsigned Shift = 0;
    };
    const Case cases[] = {
        {"Tab", true, 0x09},
        {"Shift+Tab", true, 0x09, kShift},
        {"Ctrl+PgDn", true, 0x22, kCtrl},
        {"Alt+Shift+Down", true, 0x28, kAlt | kShift},
        {"F1", true, 0x70},
        {"F24", true, 0x87},
        {"a", true, 'A'},
        {"7", true, '7'},
        {"Pause", true, 0x13},
        {"F0", false},
        {"F25", false},
        {"Shift+", false},
        {"+", false},
        {"Meta+Tab", false},
        {"tab", false},
        {"", false},
        {"Ctrl++", false},
    };
    for (const Case& c : cases) {
        const std::optional<kv::host::KeyChord> chord = kv::host::ParseKeyChord(c.Text);
        ASSERT_EQ(chord.has_value(), c.Valid) << c.Text;
        if (!chord) continue;
        EXPECT_EQ(chord->Key, c.Key) << c.Text;
        EXPECT_EQ(chord->Shift, c.Shift) << c.Text;
    }
}

// This test program offers the module no screen, as a host with a real one
// would not: operator steps say so and stop.
TEST_F(PtHostRunnerTest, OperatorInputNeedsTheModulesScreen) {
    const auto failure = Run("init\npress Tab\n");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->Line, 2);
    EXPECT_EQ(failure->Message, "the module shows no windows on this screen");
}

// A step that names no known blank stops the run, and the module is still
// finalized, so the next script starts it afresh.
TEST_F(PtHostRunnerTest, FailingStepStopsTheRunAndFinalizesTheModule) {
    const auto failure = Run("init\ncreate a\nsave b\nfree a\n");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->Line, 3);
    EXPECT_EQ(failure->Message, "no blank named \"b\"");
    EXPECT_TRUE(Says("[end] the module is still initialized"));
    EXPECT_TRUE(Says("blanks the host still holds: a"));

    Out.str("");
    ASSERT_EQ(Run("init\ncreate a stored 1=77\\r\\n99.-1=1\nmacro a STATUS\nfree a\nfinalize\n"),
              std::nullopt)
        << Out.str();
    EXPECT_TRUE(Says("PT_Initialize -> true"));
    EXPECT_TRUE(Says("order 77, 13 bytes of stored text"));
    EXPECT_TRUE(Says("value: text \"На обслуживании\"")); // taken over: in service
}

// A check that does not hold stops the run at its line with what it expected
// and what it found.
TEST_F(PtHostRunnerTest, FailedChecksNameExpectedAndActual) {
    struct Case {
        std::string_view Last;
        std::string_view Message;
        // The history shows with its time stamps: only its start is fixed.
        bool StartOnly = false;
    };
    const Case cases[] = {
        {"expect result 7", "result: expected \"7\", got \"0\""},
        {"expect stored a 0 1", "stored 0: expected \"1\", got \"0\""},
        {"expect stored a 77 x", "stored 77: expected \"x\", got \"(no such key)\""},
        {"expect macro a STATUS Архивирован",
         "macro STATUS: expected \"Архивирован\", got \"На обслуживании\""},
        {"expect history a Удален", "history: expected a line with \"Удален\", got \"2 | H", true},
        {"expect balance 4952345678 10.00", "balance of 4952345678: expected \"10.00\", got \"150.00\""},
        {"expect stored b 1 1", "the host keeps no text of \"b\": save it first"},
        {"expect call zz state 1", "no call \"zz\": ring it first"},
        {"expect connection a 1", "connection of a: expected \"1\", got \"none\""},
        {"expect talk a 5", "talk of a: expected \"5\", got \"0\""},
        {"expect booked 4952345678 1.00", "booked on 4952345678: expected \"1.00\", got \"0.00\""},
        {"expect booked 123 1.00", "account 123: no such account in this office"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Last);
        Out.str("");
        const auto failure = Run("init\ncreate a\nsave a\ncreate b\n" + std::string(c.Last) + "\n");
        ASSERT_TRUE(failure.has_value()) << Out.str();
        EXPECT_EQ(failure->Line, 5);
        EXPECT_EQ(c.StartOnly ? failure->Message.substr(0, c.Message.size()) : failure->Message, c.Message);
        EXPECT_TRUE(Says("FAILED: " + std::string(c.Message)));
    }
}

// The host's clock answers the order's time; a call rung on the paying side
// is what the host tells the blank. A credit enquiry has that side only: the
// subscriber talks with the operator, and no connection is made.
TEST_F(PtHostRunnerTest, ClockAndCallsDriveTheHostsAnswers) {
    ASSERT_EQ(Run("at 2026-12-14 12:30\nadvance 90s\ninit\ncreate a\ncall c ring A 4952345678\n"
                  "call c through a\ncall c connect\ncall c talk 1m\nsend a AttachCall c\nsave a\n"
                  "finalize\n"),
              std::nullopt)
        << Out.str();
    const std::string& stored = *Runner.StoredText("a");
    EXPECT_EQ(kv::host::StoredValue(stored, "2"), "20261214123130");
    EXPECT_TRUE(Says("host time 2026-12-14 12:32:30"));
    const kv::host::Blank& blank = Host.GetOffice().Blanks.at(0x9001);
    ASSERT_EQ(blank.Calls.count('A'), 1u);
    const kv::host::Call& call = Host.GetOffice().Calls.at(blank.Calls.at('A'));
    EXPECT_EQ(call.Ani, "4952345678");
    EXPECT_EQ(call.State, 4);
    EXPECT_TRUE(Says("the order does not connect its sides"));
    EXPECT_EQ(blank.Connection, 0u);
    EXPECT_TRUE(Host.GetOffice().Connections.empty());
    // The call brought the paying number, which opened its account.
    EXPECT_EQ(kv::host::StoredValue(stored, "99.1"), "4952345678");
    EXPECT_EQ(kv::host::StoredValue(stored, "13"), std::string("Иванов Иван Петрович"_w));
    EXPECT_NE(stored.find("АОН=4952345678"_w), std::string::npos);

    Out.str("");
    const auto failure = Run("call nobody connect\n");
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->Message, "no call \"nobody\": ring it first");
}

TEST(PtHostStoreTest, SavedTextsAreTakenUpAgainAndNamesStayInTheStore) {
    kv::testing::LoadedModule module = kv::testing::LoadedModule::Load();
    ASSERT_TRUE(module.Complete());
    const std::string store = ::testing::TempDir() + "pt_host_store_test";
    std::ostringstream out;
    {
        HostSimulator host;
        host.GetOffice() = kv::host::DemoOffice();
        ScenarioRunner runner({module.Initialize, module.Finalize, module.ProcessMessage}, host, out, {},
                              {kv::host::TranscriptForm::Full, store});
        ASSERT_EQ(runner.Run("init\ncreate kept stored 1=4711\\r\\n99.-1=5\nsave kept\nfinalize\n"),
                  std::nullopt)
            << out.str();
    }
    HostSimulator host;
    host.GetOffice() = kv::host::DemoOffice();
    ScenarioRunner runner({module.Initialize, module.Finalize, module.ProcessMessage}, host, out, {},
                          {kv::host::TranscriptForm::Full, store});
    EXPECT_EQ(runner.Run("init\ncreate again store kept\nexpect macro again NORDER 4711\nfinalize\n"),
              std::nullopt)
        << out.str();

    for (const std::string_view name : {"../escape", ".hidden", "a/b", "a\\b"}) {
        const auto failure = runner.Run("init\ncreate x\ncreate y store " + std::string(name) + "\n");
        ASSERT_TRUE(failure.has_value()) << name;
        EXPECT_NE(failure->Message.find("a stored blank's name is letters"), std::string::npos)
            << failure->Message;
    }
}

// Quiet shows the checks and the failure only; JSON is one object a line.
TEST(PtHostTranscriptFormTest, QuietAndJsonForms) {
    kv::testing::LoadedModule module = kv::testing::LoadedModule::Load();
    ASSERT_TRUE(module.Complete());
    const std::string_view script = "init\ncreate a\nexpect result 0\nexpect result 9\n";
    for (const auto form : {kv::host::TranscriptForm::Quiet, kv::host::TranscriptForm::Json}) {
        HostSimulator host;
        std::ostringstream out;
        ScenarioRunner runner({module.Initialize, module.Finalize, module.ProcessMessage}, host, out, {},
                              {form, {}});
        ASSERT_TRUE(runner.Run(script).has_value());
        if (form == kv::host::TranscriptForm::Quiet) {
            EXPECT_EQ(out.str(), "[3] expect result 0: ok\n"
                                 "[4] expect result 9: FAILED: result: expected \"9\", got \"0\"\n");
            continue;
        }
        std::istringstream lines(out.str());
        std::vector<nlohmann::json> steps;
        for (std::string line; std::getline(lines, line);)
            steps.push_back(nlohmann::json::parse(line));
        ASSERT_EQ(steps.size(), 5u); // four steps and the finalizing at the end
        EXPECT_EQ(steps[0]["step"], "init");
        EXPECT_EQ(steps[0]["output"][1], "  payment type 10, name \"Спр.Кредит\"");
        EXPECT_EQ(steps[1]["requests"][0]["request"], "rqHostParam");
        EXPECT_EQ(steps[2]["check"], "ok");
        EXPECT_EQ(steps[3]["line"], 4);
        EXPECT_EQ(steps[3]["failure"], "result: expected \"9\", got \"0\"");
        EXPECT_EQ(steps[4]["output"][0], "  PT_Finalize -> true, result 0");
    }
}

} // namespace
