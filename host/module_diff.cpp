/*
 * Runs the same scenarios through an old and a new module and prints where their transcripts
 * differ. The files are all read and checked first; then each module in turn runs the whole list
 * and yields one JSON transcript per scenario, so an index means the same scenario in both
 * results. Both runs add their time span to one shared clock mask, which must be complete before
 * any transcript is read for comparison. The exit code tells equal, differing and unusable input
 * apart.
 */
#include "host/module_diff.h"

#include "host/module_file.h"
#include "host/scenario_steps.h"
#include "host/transcript_diff.h"
#include "platform/clock.h"
#include "platform/platform.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace kv::host {
namespace {

struct Scenario {
    std::string File;
    std::string Text;
    std::string Dir;
};

// Takes either kind of slash: a/b.txt gives a, and a bare file name gives an empty string.
std::string ParentDir(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A recording's raw steps without the replies recorded with them: both
// modules run every step, and what each replied shows in its transcript.
std::string WithoutRecordedReplies(std::string_view text) {
    std::string out;
    while (!text.empty()) {
        // A last line without a newline ends at the text's end.
        const std::size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        const std::size_t words = line.find_first_not_of(" \t");
        // Turns "raw x -> y" into "raw x"; without an arrow the search finds nothing and the line
        // stays whole.
        if (words != std::string_view::npos && line.substr(words).starts_with("raw "))
            line = line.substr(0, line.find(" -> "));
        out.append(line);
        // Line breaks are kept one for one, so line numbers in the transcripts still fit the file.
        if (end < text.size()) out += '\n';
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return out;
}

// Every file readable and every line of it well formed, before any module runs.
std::optional<std::vector<Scenario>> ReadScenarios(const std::vector<std::string>& files, std::ostream& err) {
    std::vector<Scenario> scenarios;
    bool good = true;
    for (const std::string& file : files) {
        auto text = platform::readFile(file);
        if (!text) {
            err << "pt-host: cannot read " << file << '\n';
            good = false;
            continue;
        }
        // Checks the text as written and goes on after an error, so one run reports the bad lines
        // of all files.
        for (const ScenarioLine& line : ParseScenario(*text))
            if (const auto error = CheckStep(line)) {
                err << file << ":" << line.Number << ": " << *error << '\n';
                good = false;
            }
        scenarios.push_back({file, WithoutRecordedReplies(*text), ParentDir(file)});
    }
    if (!good) return std::nullopt;
    return scenarios;
}

// The JSON transcript of each scenario through the module at `path`, with the
// line a run stopped at as its last step.
std::optional<std::vector<std::string>> RunModule(const std::string& path,
                                                  const std::vector<Scenario>& scenarios,
                                                  const std::function<void(HostSimulator&)>& prepare,
                                                  const DiffRun& run, WallClockMask& clock,
                                                  std::ostream& err) {
    std::string whyNot;
    // Taken before loading, so that times the module reads while it loads fall within the masked
    // span too.
    const double from = platform::now();
    auto module = LoadModuleFile(path, whyNot);
    if (!module) {
        err << "pt-host: cannot load the module " << path << ": " << whyNot << '\n';
        return std::nullopt;
    }
    std::vector<std::string> transcripts;
    for (const Scenario& scenario : scenarios) {
        // Each scenario gets a fresh host, while the module stays loaded across all of them.
        HostSimulator host;
        if (prepare) prepare(host);
        std::ostringstream json;
        ScenarioRunner runner(module->Exports, host, json, scenario.Dir,
                              {TranscriptForm::Json, run.StoreDir});
        // A stop becomes one more transcript step, so a run that stops in only one module shows up
        // as a difference. The next scenario still runs.
        if (const auto failure = runner.Run(scenario.Text))
            json << nlohmann::json{{"line", failure->Line},
                                   {"step", "stopped"},
                                   {"output", {failure->Message}}}
                        .dump()
                 << '\n';
        transcripts.push_back(json.str());
    }
    // Unloaded before the span is closed, so the mask also covers the time unloading takes.
    module.reset();
    clock.Cover(from, platform::now());
    return transcripts;
}

} // namespace

int RunDiff(const DiffRun& run, std::ostream& out, std::ostream& err) {
    const auto scenarios = ReadScenarios(run.Files, err);
    if (!scenarios) return DiffExit::kBadInput;
    WallClockMask clock;
    const auto before = RunModule(run.OldModule, *scenarios, run.PrepareOffice, run, clock, err);
    if (!before) return DiffExit::kBadInput;
    // The new module gets its own office only if one is given; otherwise both start from the same
    // preparation.
    const auto after =
        RunModule(run.NewModule, *scenarios, run.PrepareNewOffice ? run.PrepareNewOffice : run.PrepareOffice,
                  run, clock, err);
    if (!after) return DiffExit::kBadInput;

    std::size_t differing = 0;
    for (std::size_t i = 0; i < scenarios->size(); ++i) {
        const std::string diff =
            DiffTranscripts(ReadJsonTranscript((*before)[i], clock), ReadJsonTranscript((*after)[i], clock));
        // An empty diff means the transcripts agree; such scenarios are not listed.
        if (diff.empty()) continue;
        ++differing;
        out << "--- " << run.OldModule << "\t" << (*scenarios)[i].File << '\n'
            << "+++ " << run.NewModule << "\t" << (*scenarios)[i].File << '\n'
            << diff;
    }
    if (differing == 0) {
        out << "pt-host diff: the " << scenarios->size()
            << " scenario(s) ran the same through both modules\n";
        return DiffExit::kSame;
    }
    out << "pt-host diff: " << differing << " of " << scenarios->size() << " scenario(s) differ\n";
    return DiffExit::kDiffer;
}

} // namespace kv::host
