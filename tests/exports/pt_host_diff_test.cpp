// pt-host diff: the built module against itself, and against an office whose
// answers change what the module asks and stores; the wall clock compared
// as what it is.
#include "host/module_diff.h"
#include "host/office_json.h"
#include "host/transcript_diff.h"
#include "platform/platform.h"
#include "rtl/date_time.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

using kv::host::DiffExit;
using kv::host::HostSimulator;

// The file name is joined with no separator between, so extractFileDir has to return the folder
// with its trailing one.
std::string ModulePath() {
    return kv::platform::extractFileDir(kv::platform::hostProgramPath()) + KV_MODULE_FILE_NAME;
}

// No `at` step: the module's stored text and the host's answers carry the wall clock.
constexpr const char* kScenario = "init\ncreate a\nsave a\nmacro a ORDERTIME\nfree a\n";

// SetUp fills Run with two equal sides; a test then changes the one input it is about, and Diff()
// reads Run as it stands at the call.
class PtHostDiffTest : public ::testing::Test {
protected:
    // Files of each test's own: the tests run as processes side by side.
    void SetUp() override {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        ScenarioFile = ::testing::TempDir() + "pt_host_diff_" + test + ".txt";
        // The temporary stream closes at the end of this statement, so the whole scenario is on
        // disk before Diff() reads it. Tests that write the file again replace this text.
        std::ofstream(ScenarioFile) << kScenario;
        Run.OldModule = ModulePath();
        Run.NewModule = ModulePath();
        Run.Files = {ScenarioFile};
        Run.StoreDir = ::testing::TempDir() + "pt_host_diff_store_" + test;
        Run.PrepareOffice = [](HostSimulator& host) { host.GetOffice() = kv::host::DemoOffice(); };
    }

    // Both streams are emptied first, so a test that calls this twice checks only the text of its
    // latest run.
    int Diff() {
        Out.str("");
        Err.str("");
        return kv::host::RunDiff(Run, Out, Err);
    }

    std::string ScenarioFile;
    kv::host::DiffRun Run;
    std::ostringstream Out;
    std::ostringstream Err;
};

TEST_F(PtHostDiffTest, TheModuleAgainstItselfShowsNoDifference) {
    EXPECT_EQ(Diff(), DiffExit::kSame) << Out.str() << Err.str();
    EXPECT_EQ(Out.str().find("@@"), std::string::npos) << Out.str();
}

// Another operator at the host: the module asks the same and stores another id.
TEST_F(PtHostDiffTest, AnotherAnswerOfTheHostShowsInTheStepsItChanges) {
    // Prepares the new side only, which is why it sets up the demo office again before changing
    // parameter 1 from 7 to 8.
    Run.PrepareNewOffice = [](HostSimulator& host) {
        host.GetOffice() = kv::host::DemoOffice();
        host.GetOffice().NumberParams[1] = 8;
    };
    ASSERT_EQ(Diff(), DiffExit::kDiffer) << Err.str();
    const std::string out = Out.str();
    EXPECT_NE(out.find("--- " + ModulePath() + "\t" + ScenarioFile), std::string::npos) << out;
    // Steps are numbered from 1: init is 1, create 2, save 3, macro 4 and free 5. The parameter
    // shows where it is asked, in step 1, and where it is stored, in step 3.
    EXPECT_NE(out.find("@@ [1] init @@\n"), std::string::npos) << out;
    EXPECT_NE(out.find("-  asked rqHostParam [0x0] (param 1 -> 7)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("+  asked rqHostParam [0x0] (param 1 -> 8)\n"), std::string::npos) << out;
    EXPECT_NE(out.find("@@ [3] save a @@\n"), std::string::npos) << out;
    EXPECT_NE(out.find("оператором 8\n"), std::string::npos) << out;
    // Steps the answer does not reach are not shown.
    EXPECT_EQ(out.find("@@ [4]"), std::string::npos) << out;
    EXPECT_EQ(out.find("@@ [5]"), std::string::npos) << out;
}

// A recording's replies do not stop the new module: the steps after a raw
// step with another reply run and show their differences too.
TEST_F(PtHostDiffTest, ARawStepsRecordedReplyDoesNotStopTheRun) {
    std::ofstream(ScenarioFile) << "init\nraw 0x0 0x6 0D000000 -> true 5 -\ncreate a\nsave a\nfree a\n";
    Run.PrepareNewOffice = [](HostSimulator& host) {
        host.GetOffice() = kv::host::DemoOffice();
        host.GetOffice().NumberParams[1] = 8;
    };
    ASSERT_EQ(Diff(), DiffExit::kDiffer) << Err.str();
    // The raw step moves save from third to fourth place, so a hunk for step 4 proves that the run
    // went on past step 2.
    EXPECT_NE(Out.str().find("@@ [4] save a @@\n"), std::string::npos) << Out.str();
    EXPECT_EQ(Out.str().find("stopped"), std::string::npos) << Out.str();
}

TEST_F(PtHostDiffTest, BadInputIsNamedBeforeAnyModuleRuns) {
    std::ofstream(ScenarioFile) << "init\nfrobnicate\ncreate\n";
    EXPECT_EQ(Diff(), DiffExit::kBadInput);
    EXPECT_NE(Err.str().find(":2: unknown step"), std::string::npos) << Err.str();
    EXPECT_NE(Err.str().find(":3: usage"), std::string::npos) << Err.str();

    // With the good scenario back and the old module still valid, the missing new module is the
    // only cause left for kBadInput.
    std::ofstream(ScenarioFile) << kScenario;
    Run.NewModule = ::testing::TempDir() + "no_such_module.so";
    EXPECT_EQ(Diff(), DiffExit::kBadInput);
    EXPECT_NE(Err.str().find("cannot load the module " + Run.NewModule), std::string::npos) << Err.str();
}

TEST(PtHostTranscriptDiffTest, TheWallClockIsMaskedInEveryFormAndOtherMomentsAreNot) {
    const double now = kv::tryEncodeDateTime({{2027, 1, 4}, {11, 20, 51, 0}}).value();
    kv::host::WallClockMask clock;
    // Times are in days, so 1.0 / 86400 is one second and the mask covers 11:20:51 to 11:20:52.
    clock.Cover(now, now + 1.0 / 86400);
    EXPECT_EQ(clock.Apply("-> 04.01.2027 11:20:52, 2027-01-04 11:20:51"), "-> <clock>, <clock>");
    // The compact stamp is also masked with its seconds zeroed (112000), and when split over two
    // keys: date and hour after H, then minute and second (2051) after I.
    EXPECT_EQ(clock.Apply("2=20270104112051 3=20270104112000 H.0=H2027010411 H.1=I2051x"),
              "2=<clock> 3=<clock> H.0=H<clock> H.1=I<clock>x");
    // 11:20:50 and 11:20:53 lie one second outside the covered span on either side, and 12344 is a
    // plain number, so the text comes back unchanged.
    EXPECT_EQ(clock.Apply("2=20270104112053 12344 04.01.2027 11:20:50 H.1=I2053x"),
              "2=20270104112053 12344 04.01.2027 11:20:50 H.1=I2053x");
}

TEST(PtHostTranscriptDiffTest, UnifiedHunksKeepContextAndNameOneSidedSteps) {
    // Nothing is covered by this mask, so the transcripts are compared as written.
    const kv::host::WallClockMask clock;
    const auto before = kv::host::ReadJsonTranscript(
        R"({"line":1,"step":"init","output":["a","b","c","d","e","f","g"],"requests":[]})"
        "\n"
        R"({"line":2,"step":"templates","output":["x"],"requests":[]})"
        "\n",
        clock);
    const auto after = kv::host::ReadJsonTranscript(
        R"({"line":1,"step":"init","output":["a","b","c","d","e","F","g"],"requests":[{"request":"rqHostParam","key":"0x0","fields":"param 1 -> 7","answered":false}]})"
        "\n",
        clock);
    // Only f differs, so two lines before it and the g after it stay as context, and a to c shrink
    // to " ...". The request exists only in the second transcript and gets a plus, with "(no
    // answer)" from its false answered field. Step 2 is missing there, so its whole output is
    // shown as removed.
    EXPECT_EQ(
        kv::host::DiffTranscripts(before, after),
        "@@ [1] init @@\n ...\n d\n e\n-f\n+F\n g\n+  asked rqHostParam [0x0] (param 1 -> 7) (no answer)\n"
        "@@ [2] templates (old only) @@\n-x\n");
    // Equal transcripts give an empty string, without even a step heading.
    EXPECT_EQ(kv::host::DiffTranscripts(before, before), "");
    EXPECT_THROW(kv::host::ReadJsonTranscript("not json\n", clock), std::invalid_argument);
}

} // namespace
