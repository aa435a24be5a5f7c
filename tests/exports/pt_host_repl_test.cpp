// pt-host's interactive form: what it completes, what `help` shows, and the
// steps typed, driven through the built module as the program does.
#include "host/host_simulator.h"
#include "host/repl_session.h"
#include "host/scenario_runner.h"
#include "host/step_completion.h"
#include "module_loader.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

TEST(PtHostCompletionTest, StepsMessagesAndKeysCompleteWhereTheyGo) {
    const struct {
        std::string_view Before, Word;
        Words Expected;
    } cases[] = {
        {"", "ma", {"macro", "macro-help"}},
        {"", "qu", {"quit"}},
        {"  ", "pi", {"picture"}},
        {"help ", "adv", {"advance"}},
        {"send o ", "CanA", {"CanArchive", "CanAnnul"}},
        {"send ", "CanA", {}}, // the blank's name comes first
        {"press ", "Pg", {"PgUp", "PgDn"}},
        {"press Tab ", "F2", {"F2", "F20", "F21", "F22", "F23", "F24"}},
        {"press ", "Shift+T", {"Shift+Tab"}},
        {"press ", "Ctrl+Alt+De", {"Ctrl+Alt+Del"}},
        {"press ", "Sh", {"Shift+"}},
        {"type ", "Ta", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kv::host::CompletionCandidates(c.Before, c.Word), c.Expected) << c.Before << '|' << c.Word;
}

class PtHostReplTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Module.Complete()) << "the built module could not be loaded"; }

    // The lines typed in turn, then the end of input.
    bool Type(Words lines) {
        std::size_t next = 0;
        kv::host::ReplSession session(
            Runner,
            [&](const std::string&) -> std::optional<std::string> {
                if (next == lines.size()) return std::nullopt;
                return lines[next++];
            },
            Out, Errors);
        const bool allRan = session.Run();
        Read = next;
        return allRan;
    }
    bool Says(std::string_view text) const { return Out.str().find(text) != std::string::npos; }

    kv::testing::LoadedModule Module = kv::testing::LoadedModule::Load();
    kv::host::HostSimulator Host;
    std::ostringstream Out;
    std::ostringstream Errors;
    kv::host::ScenarioRunner Runner{{Module.Initialize, Module.Finalize, Module.ProcessMessage}, Host, Out};
    std::size_t Read = 0;
};

// `help` lists the steps and `help STEP` shows one; the print macros' help
// is the step `macro-help`; what the person typed last is finalized.
TEST_F(PtHostReplTest, HelpShowsTheStepsAndMacroHelpAsksTheModule) {
    EXPECT_TRUE(Type({"help", "help press", "help nothing", "init", "macro-help", "", "quit", "never read"}));
    EXPECT_EQ(Read, 7u);
    EXPECT_TRUE(Says("Steps (help STEP shows one; quit leaves):\n  init\n"));
    EXPECT_TRUE(Says("  press KEY...\n      keys pressed in turn"));
    EXPECT_TRUE(Says("no step named \"nothing\""));
    EXPECT_TRUE(Says("[5] macro-help\n  mmMacroHelp (0x5, key 0x0) -> true"));
    EXPECT_TRUE(Says("PT_Finalize -> true"));
    EXPECT_EQ(Errors.str(), "");
}

// A refused action answers 0 at +9, and the transcript says so; a failing
// step is shown and the session goes on.
TEST_F(PtHostReplTest, RefusalsShowTheirReplyAndFailuresDoNotEndTheSession) {
    EXPECT_FALSE(Type({"init", "create o", "send o Postpone", "save nobody", "send o CanArchive", "free o"}));
    EXPECT_TRUE(Says("[3] send o Postpone\n  Postpone (0x3003F, key 0xCB560001) -> true, result 0\n"
                     "  reply at +9: 0\n"))
        << Out.str();
    EXPECT_TRUE(Says("[5] send o CanArchive"));
    EXPECT_TRUE(Says("mmFreeObject"));
    EXPECT_EQ(Errors.str(), "line 4: no blank named \"nobody\"\n");
}

} // namespace
