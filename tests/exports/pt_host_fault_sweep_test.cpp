// Every repository scenario with one host request failing: the N-th request of
// the run is refused (answered false, its record untouched) or answered true
// with an all-zero record, for N over the requests the scenario makes. Whatever
// the scenario's own checks then say, the module keeps the interface's
// promises: no fault (the sanitizer build reports any), every answer a result
// code of the table, no half-changed blank (after every step each blank's
// status and history agree, host/module_watch.h), and every text it stored
// still loads as a blank.
//
// The test command runs a bounded sample of the N; KV_FAULT_SWEEP=all runs
// every N (scripts/fault-sweep.sh).
#include "host/host_simulator.h"
#include "host/module_watch.h"
#include "host/office_json.h"
#include "host/scenario.h"
#include "host/scenario_runner.h"
#include "module_loader.h"
#include "platform/platform.h"
#include "plugin/frame.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace kv::testing {
namespace {

using host::HookContext;
using host::HostSimulator;
using host::ScenarioLine;
using host::ScenarioRunner;

enum class tFault { Refused, Zeroed };

// What the runs that refuse the first request of each kind may cost together.
// On Windows each step at the module's real windows waits for a slot of the
// system's timer, and a sweep there costs minutes: it keeps to its spread,
// and the Linux build sweeps the kinds.
#ifdef _WIN32
constexpr std::size_t kKindSampleRequests = 0;
#else
constexpr std::size_t kKindSampleRequests = 20'000;
#endif

std::vector<ScenarioLine> Scenario(const std::string& name) {
    const std::string path = std::string(KV_SCENARIO_DIR) + "/" + name;
    return host::ParseScenario(platform::readFile(path).value_or(""));
}

std::vector<std::string> SavedNames(const std::vector<ScenarioLine>& lines) {
    std::set<std::string> names;
    for (const ScenarioLine& line : lines)
        if (line.Command() == "save" && line.ArgCount() == 1) names.insert(line.Words[1]);
    return {names.begin(), names.end()};
}

class FaultSweep : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override { ASSERT_TRUE(Module.Complete()) << "the built module could not be loaded"; }

    std::string Store(std::size_t fault) const {
        return ::testing::TempDir() + "fault_sweep/" + GetParam() + "_" + std::to_string(fault);
    }

    // Runs the scenario with request `failing` (1-based; 0: none) failing as
    // `fault`, checking the blanks after every step; answers the codes of the
    // requests the module made, those of the checks not counted. What the
    // module broke is in Found.
    std::vector<std::uint32_t> Run(const std::vector<ScenarioLine>& lines, std::size_t failing, tFault fault,
                                   const std::string& store) {
        std::filesystem::remove_all(store);
        std::filesystem::create_directories(store);
        HostSimulator simulator;
        simulator.GetOffice() = host::DemoOffice();
        std::vector<std::uint32_t> made;
        bool checking = false;
        simulator.SetHook([&](HookContext& context) {
            if (checking) return;
            made.push_back(context.Code);
            if (made.size() != failing) return;
            context.Answer = fault == tFault::Zeroed;
            if (fault == tFault::Zeroed)
                for (std::size_t at = plugin::kHeaderSize; at < context.Record.size(); ++at)
                    context.Record.put<std::uint8_t>(at, 0);
        });
        std::ostringstream out;
        ScenarioRunner runner(Watch.Watched(), simulator, out, KV_SCENARIO_DIR,
                              {host::TranscriptForm::Full, store});
        // The scenario's own checks may well fail with a request refused: the
        // run goes on, as a host goes on after a refusal, inside the module's
        // modal windows as outside them; the blanks are looked at after each
        // step of the script's own.
        host::ScriptSteps steps(lines, host::ScriptSteps::AfterFailure::GoOn);
        runner.SetStepSource(&steps);
        while (const auto line = steps.NextStep()) {
            static_cast<void>(runner.Step(*line));
            checking = true;
            Watch.CheckBlanks();
            checking = false;
            for (std::string& found : Faults(*line))
                Found.push_back(std::move(found));
        }
        runner.Finish();
        return made;
    }

    // Every text the run stored is taken up again as a blank by a module that
    // the host answers fully.
    void ExpectStoredTextsLoad(const std::vector<std::string>& names, const std::string& store) {
        HostSimulator simulator;
        simulator.GetOffice() = host::DemoOffice();
        std::ostringstream out;
        ScenarioRunner runner({Module.Initialize, Module.Finalize, Module.ProcessMessage}, simulator, out,
                              KV_SCENARIO_DIR, {host::TranscriptForm::Full, store});
        std::string script = "init\n";
        for (const std::string& name : names)
            if (std::filesystem::exists(store + "/" + name + ".txt"))
                script += "create again_" + name + " store " + name + "\nexpect result 0\n";
        const auto failure = runner.Run(script);
        EXPECT_EQ(failure, std::nullopt) << failure->Message << '\n' << out.str();
    }

    // What the watch found since the last step, said with the step.
    std::vector<std::string> Faults(const ScenarioLine& line) {
        std::vector<std::string> faults;
        for (const std::string& fault : Watch.Faults())
            faults.push_back("line " + std::to_string(line.Number) + ": " + fault);
        Watch.ClearFaults();
        return faults;
    }

    LoadedModule Module = LoadedModule::Load();
    host::ModuleWatch Watch{{Module.Initialize, Module.Finalize, Module.ProcessMessage}};
    std::vector<std::string> Found;
};

TEST_P(FaultSweep, EveryRequestRefusedOrZeroedKeepsTheInterfacesPromises) {
    const std::vector<ScenarioLine> lines = Scenario(GetParam());
    ASSERT_FALSE(lines.empty());
    const std::vector<std::string> saved = SavedNames(lines);
    const std::vector<std::uint32_t> codes = Run(lines, 0, tFault::Refused, Store(0));
    const std::size_t requests = codes.size();
    ASSERT_GT(requests, 0U);
    ASSERT_TRUE(Found.empty()) << "with every request answered: " << Found.front();
    // A sample that still reaches the first requests and a spread between,
    // and, where a run is short, refuses the first request of every kind once,
    // so that each way a host can say no (a closing command refused midway
    // among them) is met: those runs together make at most
    // kKindSampleRequests requests. Every request both ways with
    // KV_FAULT_SWEEP=all.
    const char* sweep = std::getenv("KV_FAULT_SWEEP");
    const bool whole = sweep && std::string_view(sweep) == "all";
    const std::size_t stride = whole ? 1 : std::max<std::size_t>(1, requests / 6);
    std::set<std::uint32_t> metKinds;
    std::size_t kindRuns = kKindSampleRequests / requests;
    for (std::size_t n = 1; n <= requests; ++n) {
        const bool kindSample = metKinds.insert(codes[n - 1]).second && kindRuns > 0 && kindRuns--;
        const bool spread = n <= 4 || (n - 4) % stride == 0;
        if (!spread && !kindSample) continue;
        for (const tFault fault : {tFault::Refused, tFault::Zeroed}) {
            if (!spread && fault == tFault::Zeroed) continue;
            SCOPED_TRACE("request " + std::to_string(n) + " of " + std::to_string(requests) +
                         (fault == tFault::Refused ? " refused" : " zeroed"));
            const std::string store = Store(n * 2 + (fault == tFault::Zeroed ? 1 : 0));
            Run(lines, n, fault, store);
            EXPECT_TRUE(Found.empty()) << Found.front();
            Found.clear();
            ExpectStoredTextsLoad(saved, store);
            if (HasFailure() && !whole) return; // one report a scenario is enough to go on from
        }
    }
}

std::vector<std::string> RepositoryScenarios() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(KV_SCENARIO_DIR))
        if (entry.path().extension() == ".txt") names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

INSTANTIATE_TEST_SUITE_P(RepositoryScenarios, FaultSweep, ::testing::ValuesIn(RepositoryScenarios()),
                         [](const ::testing::TestParamInfo<std::string>& param) {
                             return param.param.substr(0, param.param.find('.'));
                         });

} // namespace
} // namespace kv::testing
