// Every repository scenario with one host request failing: the N-th request of
// the run is refused (answered false, its record untouched) or answered true
// with an all-zero record, for N over the requests the scenario makes. Whatever
// the scenario's own checks then say, the module keeps the interface's
// promises: no fault (the sanitizer build reports any), every answer a result
// code of the table, and every text it stored still loads as a blank.
//
// The test command runs a bounded sample of the N; KV_FAULT_SWEEP=all runs
// every N (scripts/fault-sweep.sh).
#include "host/host_simulator.h"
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

// The module's own PT_ProcessMessage, and every answer of it that is no code
// of the table.
decltype(&PT_ProcessMessage) ModuleProcessMessage = nullptr;
std::vector<std::string>& StrangeAnswers() {
    static std::vector<std::string> answers;
    return answers;
}

std::int32_t KV_STDCALL CheckedProcessMessage(std::uint32_t key, std::uint32_t code, void* buffer,
                                              std::int32_t* result) noexcept {
    const std::int32_t answer = ModuleProcessMessage(key, code, buffer, result);
    if (result && !plugin::IsResultCode(*result))
        StrangeAnswers().push_back("message " + std::to_string(code) + " answered " +
                                   std::to_string(*result));
    return answer;
}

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
    void SetUp() override {
        ASSERT_TRUE(Module.Complete()) << "the built module could not be loaded";
        ModuleProcessMessage = Module.ProcessMessage;
        StrangeAnswers().clear();
    }

    std::string Store(std::size_t fault) const {
        return ::testing::TempDir() + "fault_sweep/" + GetParam() + "_" + std::to_string(fault);
    }

    // Runs the scenario with request `failing` (1-based; 0: none) failing as
    // `fault`; answers how many requests the module made.
    std::size_t Run(const std::vector<ScenarioLine>& lines, std::size_t failing, tFault fault,
                    const std::string& store) {
        std::filesystem::remove_all(store);
        std::filesystem::create_directories(store);
        HostSimulator simulator;
        simulator.GetOffice() = host::DemoOffice();
        std::size_t made = 0;
        simulator.SetHook([&](HookContext& context) {
            if (++made != failing) return;
            context.Answer = fault == tFault::Zeroed;
            if (fault == tFault::Zeroed)
                for (std::size_t at = plugin::kHeaderSize; at < context.Record.size(); ++at)
                    context.Record.put<std::uint8_t>(at, 0);
        });
        std::ostringstream out;
        ScenarioRunner runner({Module.Initialize, Module.Finalize, &CheckedProcessMessage}, simulator, out,
                              KV_SCENARIO_DIR, {host::TranscriptForm::Full, store});
        // The scenario's own checks may well fail with a request refused: the
        // run goes on, as a host goes on after a refusal, inside the module's
        // modal windows as outside them.
        host::ScriptSteps steps(lines, host::ScriptSteps::AfterFailure::GoOn);
        runner.SetStepSource(&steps);
        while (const auto line = steps.NextStep())
            static_cast<void>(runner.Step(*line));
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

    LoadedModule Module = LoadedModule::Load();
};

TEST_P(FaultSweep, EveryRequestRefusedOrZeroedKeepsTheInterfacesPromises) {
    const std::vector<ScenarioLine> lines = Scenario(GetParam());
    ASSERT_FALSE(lines.empty());
    const std::vector<std::string> saved = SavedNames(lines);
    const std::size_t requests = Run(lines, 0, tFault::Refused, Store(0));
    ASSERT_GT(requests, 0U);
    // A sample that still reaches the first requests, the last one and a
    // spread between; every one of them with KV_FAULT_SWEEP=all.
    const char* sweep = std::getenv("KV_FAULT_SWEEP");
    const bool whole = sweep && std::string_view(sweep) == "all";
    const std::size_t stride = whole ? 1 : std::max<std::size_t>(1, requests / 6);
    for (std::size_t n = 1; n <= requests; n += (n < 4 ? 1 : stride)) {
        for (const tFault fault : {tFault::Refused, tFault::Zeroed}) {
            SCOPED_TRACE("request " + std::to_string(n) + " of " + std::to_string(requests) +
                         (fault == tFault::Refused ? " refused" : " zeroed"));
            const std::string store = Store(n * 2 + (fault == tFault::Zeroed ? 1 : 0));
            Run(lines, n, fault, store);
            EXPECT_TRUE(StrangeAnswers().empty()) << StrangeAnswers().front();
            StrangeAnswers().clear();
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
