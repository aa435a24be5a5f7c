// The recorder between pt-host and the real module: the demo recorded through
// it replays through the real module with every reply as recorded and every
// request answered from the recording, and the replay's traffic is the
// demo's.
#include "host/module_file.h"
#include "host/office_setup.h"
#include "host/transcript_diff.h"
#include "platform/platform.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The demo's clock, which the module's own clock followed: the recording
// carries none.
constexpr const char* kDemoClock = "at 2026-12-14 10:00\n";

// A program or library built beside the test program.
std::string Built(const char* name) {
    return kv::platform::extractFileDir(kv::platform::hostProgramPath()) + name;
}

std::string BuiltModule() { return Built(KV_MODULE_FILE_NAME); }
const std::string kRecorder = Built(KV_RECORDER_FILE);
const std::string kPanelLibrary = Built(KV_PANEL_LIBRARY_FILE);
const std::string kPtHost = Built(KV_PT_HOST_FILE);

// A command line through the system's shell. The Windows shell takes the
// first and the last quotation mark of a line that starts with one as its
// own: the whole line goes in one pair more.
int Shell(const std::string& command) {
#ifdef _WIN32
    return std::system(("\"" + command + "\"").c_str());
#else
    return std::system(command.c_str());
#endif
}

void SetRecordingFolder(const fs::path& folder) {
#ifdef _WIN32
    _putenv_s("PT_RECORDER_DIR", folder.string().c_str());
#else
    setenv("PT_RECORDER_DIR", folder.string().c_str(), 1);
#endif
}

struct Recording {
    std::string Scenario;
    fs::path Office;
};

class PtHostRecorderTest : public ::testing::Test {
protected:
    // The recorder under the module's name, the real module and its panel
    // library in its folder `recorded`.
    void SetUp() override {
        // A folder of each test's own, as the tests may run at once.
        Root = fs::path(::testing::TempDir()) /
               (std::string("pt_host_recorder_") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(Root);
        fs::create_directories(Root / "recorded");
        const fs::path built = BuiltModule();
        fs::copy_file(kRecorder, Root / built.filename());
        fs::copy_file(built, Root / "recorded" / built.filename());
        fs::copy_file(kPanelLibrary, Root / "recorded" / KV_PANEL_LIBRARY_FILE);
    }

    // pt-host, as a host developer runs it, with `arguments`; its exit code.
    int PtHost(const std::string& arguments) {
        const std::string command = "\"" + kPtHost + "\" --quiet --store \"" + (Root / "store").string() +
                                    "\" " + arguments + " > \"" + (Root / "pt-host.out").string() + "\" 2>&1";
        const int status = Shell(command);
        if (status != 0)
            ADD_FAILURE() << command << ":\n"
                          << kv::platform::readFile((Root / "pt-host.out").string()).value_or("");
        return status;
    }

    std::string Module(bool recorder) const {
        const fs::path name = fs::path(BuiltModule()).filename();
        return "--module \"" + (recorder ? Root / name : Root / "recorded" / name).string() + "\"";
    }

    // The scenario file and the office file pt-host runs.
    // The built-in office where none is named.
    std::string Files(const std::string& scenario, const fs::path& office = {}) {
        const fs::path file = Root / ("scenario-" + std::to_string(++Written) + ".txt");
        std::ofstream(file, std::ios::binary) << scenario;
        return "run \"" + file.string() + "\"" +
               (office.empty() ? "" : " --office \"" + office.string() + "\"");
    }

    // pt-host through the recorder, into `folder`.
    Recording Record(const std::string& arguments, const std::string& folder) {
        fs::create_directories(Root / folder);
        SetRecordingFolder(Root / folder);
        PtHost(Module(true) + " " + arguments);
        const auto text = kv::platform::readFile((Root / folder / "recording-1.txt").string());
        EXPECT_TRUE(text) << "no recording in " << folder;
        return {text.value_or(""), Root / folder / "recording-1.office.jsonl"};
    }

    // A replay holds the module to its recorded replies byte for byte, and
    // those carry the module's clock: on Windows that is the system's, which
    // no replay can set back to the recording's time.
    static bool ModuleClockFollowsTheHost() {
#ifdef _WIN32
        return false;
#else
        return true;
#endif
    }

    int Written = 0;
    fs::path Root;
};

// The module-facing content of a recording: its messages with their replies,
// and the host's answers by code, key, answer and result (the records carry
// the module's own clock, which moves with the host's during a talk).
std::vector<kv::host::TranscriptStep> Traffic(const Recording& recording) {
    kv::host::TranscriptStep messages{"messages", {}};
    std::istringstream lines(recording.Scenario);
    for (std::string line; std::getline(lines, line);)
        if (!line.starts_with("#")) messages.Lines.push_back(line);
    kv::host::TranscriptStep answers{"answers", {}};
    const auto office = kv::host::ReadOfficeSetup(recording.Office.string());
    for (const auto& answer : office.Recorded.value())
        answers.Lines.push_back(std::to_string(answer.Code) + " " + std::to_string(answer.Key) + " " +
                                std::to_string(answer.Answer) + " " +
                                std::to_string(answer.Result.value_or(-1)));
    return {messages, answers};
}

TEST_F(PtHostRecorderTest, TheRecordedDemoReplaysThroughTheRealModuleAsItRan) {
    if (!ModuleClockFollowsTheHost()) GTEST_SKIP() << "the module's clock is the system's here";
    const Recording demo = Record("demo", "demo");
    ASSERT_NE(demo.Scenario.find("\ninit\n"), std::string::npos);
    ASSERT_NE(demo.Scenario.find("\nraw 0x0 0x2 "), std::string::npos) << "no mmCreateBlank recorded";
    ASSERT_NE(demo.Scenario.find("\nfinalize\n"), std::string::npos);

    // The real module alone, answered from the recording: every raw step
    // checks its reply byte for byte, and a request without a recorded
    // answer fails the run.
    EXPECT_EQ(PtHost(Module(false) + " " + Files(kDemoClock + demo.Scenario, demo.Office)), 0);

    // The replay through the recorder again records what the demo did.
    const Recording replay = Record(Files(kDemoClock + demo.Scenario, demo.Office), "replay");
    EXPECT_EQ(kv::host::DiffTranscripts(Traffic(demo), Traffic(replay)), "");
}

TEST_F(PtHostRecorderTest, AReplyOtherThanTheRecordedOneFailsTheReplayAtItsStep) {
    if (!ModuleClockFollowsTheHost()) GTEST_SKIP() << "the module's clock is the system's here";
    const Recording recording = Record(Files("init\ncreate a\nsave a\nfree a\n"), "short");
    // The stored text's length as the module said it when asked, one more.
    std::string changed = recording.Scenario;
    const std::string asked = " 0x30001 0E000000 -> false 0 0E000000000000000";
    const std::size_t at = changed.find(asked);
    ASSERT_NE(at, std::string::npos) << changed;
    char& digit = changed[at + asked.size() + 1];
    digit = digit == '0' ? '1' : '0';
    const fs::path file = Root / "changed.txt";
    std::ofstream(file, std::ios::binary) << changed;
    const std::string command = "\"" + kPtHost + "\" --quiet " + Module(false) + " run \"" + file.string() +
                                "\" --office \"" + recording.Office.string() + "\" > \"" +
                                (Root / "changed.out").string() + "\" 2>&1";
    EXPECT_NE(Shell(command), 0);
    const std::string out = kv::platform::readFile((Root / "changed.out").string()).value_or("");
    EXPECT_NE(out.find("changed.txt:"), std::string::npos) << out;
    EXPECT_NE(out.find(": reply byte +9 is "), std::string::npos) << out;
}

// Without the real module the recorder starts nothing, and says why.
TEST_F(PtHostRecorderTest, WithoutTheRealModuleTheStartFailsAndTheRecordingSaysWhy) {
    fs::create_directories(Root / "alone");
    fs::copy_file(kRecorder, Root / "alone" / fs::path(BuiltModule()).filename());
    SetRecordingFolder(Root / "alone");
    std::string whyNot;
    auto recorder =
        kv::host::LoadModuleFile((Root / "alone" / fs::path(BuiltModule()).filename()).string(), whyNot);
    ASSERT_TRUE(recorder) << whyNot;
    std::int32_t paymentType = 0;
    const char* name = nullptr;
    std::int32_t result = -1;
    EXPECT_EQ(recorder->Exports.Initialize(0, &paymentType, &name, nullptr, &result) & 0xFF, 0);
    EXPECT_EQ(result, 1);
    result = -1;
    EXPECT_EQ(recorder->Exports.ProcessMessage(0, 4, nullptr, &result) & 0xFF, 0);
    EXPECT_EQ(result, 1);
    const auto recording = kv::platform::readFile((Root / "alone" / "recording-1.txt").string());
    ASSERT_TRUE(recording);
    EXPECT_NE(recording->find("# cannot load the real module "), std::string::npos) << *recording;
}

} // namespace
