// Drives a loaded module through a pt-host script, as a host would, and
// writes a readable transcript: each step, what was sent, what came back
// (texts in UTF-8), and the requests the module made of the host meanwhile.
#pragma once

#include "host/host_simulator.h"
#include "host/scenario.h"
#include "plugin/pt_api.h"
#include "rtl/byte_view.h"

#include <cstdint>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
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
};

// The office data of the built-in demo: operator 7 (host parameter 1) and
// one current session.
void FillDemoOffice(Office& office);

class ScenarioRunner {
public:
    // Files named by the script are looked for relative to `baseDir` (empty:
    // the working directory).
    ScenarioRunner(ModuleExports module, HostSimulator& host, std::ostream& out, std::string baseDir = {});
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    // Checks every line before anything is sent, then runs the steps. A module
    // still initialized at the end (or at a failure) is finalized. Nothing
    // when the whole script ran.
    [[nodiscard]] std::optional<ScenarioFailure> Run(std::string_view script);

    // The Windows-1251 text the host stores for a blank of the script, or
    // null when it has saved none.
    const std::string* StoredText(std::string_view name) const;

private:
    struct BlankEntry {
        std::uint32_t Handle = 0;
        std::uint32_t HostRef = 0;
        std::optional<std::string> Stored;
    };

    std::optional<std::string> Check(const ScenarioLine& line) const;
    std::optional<std::string> Execute(const ScenarioLine& line);
    std::optional<std::string> Init();
    std::optional<std::string> Finalize();
    std::optional<std::string> Create(const ScenarioLine& line);
    std::optional<std::string> Save(const std::string& name);
    std::optional<std::string> Macro(const ScenarioLine& line);
    std::optional<std::string> Help(const ScenarioLine& line);
    std::optional<std::string> Templates();
    std::optional<std::string> Flags();
    std::optional<std::string> Describe(const std::string& name);
    std::optional<std::string> Show(const std::string& name);
    std::optional<std::string> Hide();
    std::optional<std::string> Property(const ScenarioLine& line);
    std::optional<std::string> Free(const std::string& name);

    BlankEntry* Find(const std::string& name);
    std::optional<std::string> ReadFile(std::string_view path, std::string& text) const;
    bool Send(std::uint32_t key, std::uint32_t code, ByteRecord& message, std::string_view label);
    void PrintText(std::string_view cp1251Text);
    void PrintHostRequests();

    ModuleExports Module;
    HostSimulator& Host;
    std::ostream& Out;
    std::string BaseDir;
    bool Initialized = false;
    std::map<std::string, BlankEntry, std::less<>> Blanks;
    std::uint32_t NextHostRef = 0x9001;
    std::int32_t NextOrderNo = 12344;
};

} // namespace kv::host
