// Drives a loaded module through a pt-host script, as a host would, and
// writes a readable transcript: each step, what was sent, what came back
// (texts in UTF-8), and the requests the module made of the host meanwhile.
#pragma once

#include "host/exchange.h"
#include "host/host_simulator.h"
#include "host/scenario.h"
#include "host/transcript.h"
#include "plugin/pt_api.h"
#include "rtl/byte_view.h"

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv::host {

// The three exports of a loaded module.
struct ModuleExports {
    decltype(&PT_Initialize) Initialize = nullptr;
    decltype(&PT_Finalize) Finalize = nullptr;
    decltype(&PT_ProcessMessage) ProcessMessage = nullptr;

    bool Complete() const { return Initialize && Finalize && ProcessMessage; }
};

// Why a script stopped: a step it cannot carry out, at a 1-based line.
struct ScenarioFailure {
    int Line = 0;
    std::string Message;
    // A script whose lines are not all steps runs none of them: the other
    // bad lines after the first, each with its line number.
    std::vector<std::pair<int, std::string>> OtherBadLines;
};

// Where the steps come from that run while a modal window of the module waits
// for input (the script's next lines, the person at the interactive host),
// and where their failures go.
class StepSource {
public:
    virtual ~StepSource() = default;
    // The next step, or nothing when no more come.
    virtual std::optional<ScenarioLine> NextStep() = 0;
    virtual void StepFailed(const ScenarioFailure& failure) = 0;

protected:
    StepSource() = default;
    StepSource(const StepSource&) = default;
    StepSource& operator=(const StepSource&) = default;
};

// A script's lines in turn, outside the module's windows and inside them.
class ScriptSteps final : public StepSource {
public:
    enum class AfterFailure { Stop, GoOn };
    ScriptSteps(const std::vector<ScenarioLine>& lines, AfterFailure failed) : Lines(lines), Failed(failed) {}

    std::optional<ScenarioLine> NextStep() override;
    void StepFailed(const ScenarioFailure& failure) override;
    const std::optional<ScenarioFailure>& FirstFailure() const { return Failure; }

private:
    const std::vector<ScenarioLine>& Lines;
    AfterFailure Failed;
    std::size_t Next = 0;
    std::optional<ScenarioFailure> Failure;
};

struct RunnerOptions {
    TranscriptForm Form = TranscriptForm::Full;
    // Where saved blank texts are kept as NAME.txt (Windows-1251, as the host
    // stores them) and where `create NAME store` takes them up; empty: nowhere.
    std::string StoreDir;
};

class ScenarioRunner : private BlankLine {
public:
    // Files named by the script are looked for relative to `baseDir` (empty:
    // the working directory).
    ScenarioRunner(ModuleExports module, HostSimulator& host, std::ostream& out, std::string baseDir = {},
                   RunnerOptions options = {});
    ~ScenarioRunner() override;
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    // Checks every line before anything is sent, then runs the steps. A module
    // still initialized at the end (or at a failure) is finalized. Nothing
    // when the whole script ran.
    [[nodiscard]] std::optional<ScenarioFailure> Run(std::string_view script);

    // One step at a time (the interactive host): checks the line and runs it.
    // The module stays initialized between steps; Finish finalizes it. A
    // modal window the step opens takes the steps after it from `source`
    // (none: it is closed with Esc) and closes as Esc closes it once no more
    // come.
    [[nodiscard]] std::optional<ScenarioFailure> Step(const ScenarioLine& line);
    void Finish();
    void SetStepSource(StepSource* source) { Source = source; }

    // The Windows-1251 text the host stores for a blank of the script, or
    // null when it has saved none.
    const std::string* StoredText(std::string_view name) const;

private:
    struct BlankEntry {
        std::uint32_t Handle = 0;
        std::uint32_t HostRef = 0;
        std::optional<std::string> Stored;
    };

    struct MacroReply {
        std::string Kind;  // text, integer, money, date-time, or empty: none written
        std::string Value; // UTF-8
    };

    std::optional<std::string> Execute(const ScenarioLine& line);
    // While a modal window of the module waits for input.
    static std::int32_t WaitingStep(void* runner);
    bool RunWaitingStep();
    bool CloseWaitingWindow();
    std::optional<std::string> RefusedInWindow(const ScenarioLine& line) const;
    std::optional<std::string> Init();
    std::optional<std::string> Finalize();
    std::optional<std::string> Create(const ScenarioLine& line);
    std::optional<std::string> Save(const std::string& name);
    std::optional<std::string> Macro(const ScenarioLine& line);
    std::optional<MacroReply> AskMacro(const std::string& name, const std::string& macro,
                                       std::int32_t templateId);
    std::optional<std::string> SendNamed(const ScenarioLine& line);
    // A message as a recording's bytes (raw_message.cpp).
    std::optional<std::string> RawStep(const ScenarioLine& line);
    std::optional<std::string> Expect(const ScenarioLine& line);
    std::optional<std::string> ExpectStored(const ScenarioLine& line);
    std::optional<std::string> ExpectMacro(const ScenarioLine& line);
    std::optional<std::string> ExpectHistory(const ScenarioLine& line);
    std::optional<std::string> ExpectShown(const ScenarioLine& line);
    std::optional<std::string> ExpectReply(const ScenarioLine& line);
    std::optional<std::string> ExpectBalance(const ScenarioLine& line);
    // What the office booked so far and the balances it left, for people.
    void ShowLedger();
    std::optional<std::string> ExpectCall(const ScenarioLine& line);
    std::optional<std::string> ExpectConnection(const ScenarioLine& line);
    std::optional<std::string> ExpectTalk(const ScenarioLine& line);
    std::optional<std::string> ExpectBooked(const ScenarioLine& line);
    // The exchange's steps: calls, connections, the talk, channel kinds.
    std::optional<std::string> CallStep(const ScenarioLine& line);
    std::optional<std::string> CallTalk(const std::string& id, std::int64_t ms);
    std::optional<std::string> ConnectStep(const ScenarioLine& line);
    std::optional<std::string> TalkStep(const ScenarioLine& line);
    std::optional<std::string> ChannelStep(const ScenarioLine& line);
    bool SendToBlank(std::uint32_t hostRef, std::uint32_t code, ByteRecord* message, std::string_view name,
                     bool quiet) override;
    std::optional<std::string> ClockStep(const ScenarioLine& line);
    // Operator input and pictures on the module's screen.
    std::optional<std::string> OperatorStep(const ScenarioLine& line);
    std::optional<std::string> ShowWindows();
    std::optional<std::string> ExpectWindow(const ScenarioLine& line);
    std::optional<std::string> ExpectFocus(const ScenarioLine& line);
    // The module's clock follows the host's where the host owns the screen.
    void SyncScreenClock();
    double HostNow() const;
    void AdvanceClock(std::int64_t ms);
    void ShowHostTime();
    std::optional<std::string> StorePath(const std::string& name, std::string& path) const;
    std::optional<std::string> Help(const ScenarioLine& line);
    std::optional<std::string> Templates();
    std::optional<std::string> Flags();
    std::optional<std::string> Describe(const std::string& name);
    std::optional<std::string> Show(const std::string& name);
    std::optional<std::string> Hide();
    std::optional<std::string> Origin();
    std::optional<std::string> Property(const ScenarioLine& line);
    std::optional<std::string> Free(const std::string& name);
    void FreeHostObjects();

    BlankEntry* Find(const std::string& name);
    std::optional<std::string> ReadFile(std::string_view path, std::string& text) const;
    bool Send(std::uint32_t key, std::uint32_t code, ByteRecord& message, std::string_view label);
    bool SendBare(std::uint32_t key, std::uint32_t code, std::string_view label);
    void PrintText(std::string_view cp1251Text);

    ModuleExports Module;
    HostSimulator& Host;
    Transcript Log;
    std::ostream& Out; // the current step's details
    std::string BaseDir;
    std::string StoreDir;
    bool Initialized = false;
    std::map<std::string, BlankEntry, std::less<>> Blanks;
    std::uint32_t NextHostRef = 0x9001;
    std::int32_t NextOrderNo = 12344;
    std::int32_t LastResult = 0;
    std::optional<std::int32_t> LastReply; // at +9 of the last `send`
    // The host's clock; the system's until a step sets it.
    std::optional<double> Clock;
    // The talk's seconds, summed up: the messages sent and what they asked.
    using Tally = std::vector<std::pair<std::string, int>>;
    void ShowQuietMessages();
    Tally QuietSent;
    Tally QuietAsked;
    Exchange Switchboard;
    StepSource* Source = nullptr;
    // Steps run inside modal windows of the module, nested.
    int WaitingDepth = 0;
    // Esc presses left to close the windows still open when no steps come.
    int EscapesLeft = 0;
};

} // namespace kv::host
