// pt-host: loads the module beside this program as a host does and drives it
// through scenarios (the built-in demo by default) in an office read from a
// JSON file (a built-in one by default), printing a transcript.
#include "host/demo_scenario.h"
#include "host/exchange.h"
#include "host/host_simulator.h"
#ifdef KV_HAVE_LIVE_WINDOW
#include "host/live_window.h"
#endif
#include "host/module_diff.h"
#include "host/module_file.h"
#include "host/nearest_names.h"
#include "host/office_json.h"
#include "host/office_setup.h"
#include "host/repl.h"
#include "host/scenario_runner.h"
#include "host/scenario_steps.h"
#include "platform/platform.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The two codes let a calling script tell a module that would not load from a scenario that did
// not hold. The diff command answers with codes of its own from DiffExit.
constexpr int kExitModuleFailed = 1;
constexpr int kExitScenarioFailed = 2;
constexpr const char* kDefaultStore = "pt-host-store";

constexpr std::string_view kUsage =
    R"(Usage: pt-host [OPTIONS] [demo | run FILE... | repl | live [FILE] | office | diff OLD NEW FILE...]
       pt-host --help

Loads the module )" KV_MODULE_FILE_NAME R"( from this program's folder as the operator
workstation does and drives it through scenarios of host messages, printing
what was sent, what came back (texts converted from Windows-1251 to UTF-8) and
the requests the module made of the host.

Commands:
  demo              the built-in demo (host/scenarios/demo.txt); the default
  run FILE...       the scenario files in turn, each in a fresh office;
                    stops at the first that fails
  repl              one step at a time, with line editing, history and
                    completion of step, message and key names; 'help' lists
                    the steps, 'quit' leaves
  live [FILE]       the module's screen in a window of the desktop (Linux,
                    where pt-host was built with SDL2): the scenario runs
                    first (none: a new order shown for editing), then keys,
                    text and clicks at the window go to the module's windows
                    as steps; closing the window finalizes the module
  office            prints the office (the built-in one, or --office FILE) as
                    a JSON file to start from
  diff OLD NEW FILE...
                    the scenario files through two module files in turn (each
                    loaded, run in fresh offices, finalized, unloaded) and the
                    differences of their transcripts; the wall clock is
                    compared as <clock>. Exit 0 the same, 1 they differ, 2 bad
                    input
Options:
  --module PATH     the module file to load instead of the one beside pt-host
  --new-office FILE for diff: the office NEW's scenarios run in (what another
                    office's answers change); by default the same as OLD's
  --office FILE     the office's data (JSON) instead of the built-in one, or a
                    recording's answers (recording-N.office.jsonl of
                    pt_Recorder), which replay answers only from
  --store DIR       where saved blank texts are kept as NAME.txt and where
                    'create NAME store' finds them (default ./pt-host-store)
  --quiet           show checks and failures only
  --json            one JSON object a line, for tools
  --script FILE     the same as 'run FILE'

Scenario: one step a line, words separated by blanks, '#' starts a comment.
)";

constexpr std::string_view kExitCodes =
    "Exit codes: 0 everything ran and every check held, 1 the module could not be loaded,\n"
    "2 a bad scenario or office file, a failed step or a failed check (its line on standard error).\n";

// The defaults describe a run with no arguments. An empty optional means the built-in office, the
// module beside the program or, for diff, no separate office for the new module. Files holds the
// bare words after the command in their order, so for diff the first two are modules and the rest
// scenarios.
struct Options {
    std::string Command = "demo";
    std::vector<std::string> Files;
    std::optional<std::string> OfficeFile;
    std::optional<std::string> ModuleFile;
    std::optional<std::string> NewOfficeFile;
    std::string StoreDir = kDefaultStore;
    kv::host::TranscriptForm Form = kv::host::TranscriptForm::Full;
};

// The steps, call states and message names are asked of the scenario code, so a step or message
// added there appears here without an edit. Only the text around them is written by hand.
void PrintUsage(std::ostream& out) {
    out << kUsage;
    out << kv::host::StepsHelp();
    out << "Call states: " << kv::host::CallStatesText() << ".\n"
        << "Connection states: 0 released, 1 connected. A talk ends with kind 1 at the blank's allowed\n"
        << "duration, with kind 2 when a side hangs up or is released or the connection breaks.\n";
    out << "Blank messages for 'send':";
    for (const auto& message : kv::host::BlankMessages())
        out << ' ' << message.Name;
    out << "\n" << kExitCodes;
}

// The command list decides what ParseArguments accepts as a command, while the option list only
// feeds the message about an unknown one. A new option therefore needs a branch in ParseArguments
// as well as its name here.
const std::vector<std::string> kCommands = {"demo", "run", "repl", "live", "office", "diff"};
const std::vector<std::string> kOptions = {"--quiet",  "--json",  "--office", "--new-office",
                                           "--module", "--store", "--script", "--help"};

// The options, or what is wrong with the command line in one line.
struct CommandLine {
    // Empty exactly when the command line was refused, and then Error holds the reason; main tests
    // this member, not the text.
    std::optional<Options> Parsed;
    std::string Error;
};

CommandLine Wrong(std::string error) { return {std::nullopt, std::move(error)}; }

// One pass from left to right: the first bare word is the command, later ones are its files, and
// options may stand anywhere among them. `run a.txt --quiet b.txt` thus gives the files a.txt and
// b.txt in the quiet form. When an option that holds one value is repeated, the last one wins.
CommandLine ParseArguments(const std::vector<std::string_view>& args) {
    Options options;
    bool commandGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--quiet") {
            options.Form = kv::host::TranscriptForm::Quiet;
        } else if (arg == "--json") {
            options.Form = kv::host::TranscriptForm::Json;
        } else if (arg == "--office" || arg == "--store" || arg == "--script" || arg == "--module" ||
                   arg == "--new-office") {
            if (!hasValue) return Wrong(std::string(arg) + " needs a value after it");
            // Advancing i here consumes the value, so the loop does not see it again as a command
            // or file. It is taken as it stands, even when it begins with a dash.
            const std::string value(args[++i]);
            if (arg == "--new-office") options.NewOfficeFile = value;
            if (arg == "--office") options.OfficeFile = value;
            if (arg == "--module") options.ModuleFile = value;
            if (arg == "--store") options.StoreDir = value;
            if (arg == "--script") {
                // The option works as the command itself: after `--script a`, a bare `b` becomes a
                // second file of run. It may follow `run`, but `demo --script a` is refused.
                // Testing commandGiven matters, because Command already says demo before anything
                // has been typed.
                if (commandGiven && options.Command != "run") return Wrong("--script goes with run only");
                options.Command = "run";
                options.Files.push_back(value);
                commandGiven = true;
            }
        } else if (arg.starts_with("-")) {
            return Wrong(kv::host::UnknownName("option", arg, kOptions));
        } else if (!commandGiven) {
            // Command is overwritten only by a name from the list, which main relies on when it
            // treats whatever is left at its end as the demo.
            if (std::find(kCommands.begin(), kCommands.end(), arg) == kCommands.end())
                return Wrong(kv::host::UnknownName("command", arg, kCommands));
            options.Command = arg;
            commandGiven = true;
        } else if (options.Command == "run" || options.Command == "diff" ||
                   (options.Command == "live" && options.Files.empty())) {
            options.Files.emplace_back(arg);
        } else {
            // Reached by a file after demo, repl or office, and by a second one after live.
            return Wrong("\"" + std::string(arg) + "\": " + options.Command + " takes no " +
                         (options.Command == "live" ? "second file" : "file"));
        }
    }
    // These counts can be checked only after the loop, since files may come after any option.
    // RunDiff indexes the first two files without a test of its own and relies on the minimum of
    // three.
    if (options.Command == "run" && options.Files.empty()) return Wrong("run needs a scenario file");
    if (options.Command == "diff" && options.Files.size() < 3)
        return Wrong("diff needs the old module, the new one and at least one scenario file");
    return {options, {}};
}

// Nothing means failure, with the reason already printed, so callers only choose an exit code. No
// file given is no failure: it yields the built-in office. Just OfficeFileError is turned into a
// message; another exception passes through to the caller.
std::optional<kv::host::OfficeSetup> LoadOffice(const std::optional<std::string>& file) {
    if (!file) return kv::host::OfficeSetup{kv::host::DemoOffice(), std::nullopt};
    try {
        return kv::host::ReadOfficeSetup(*file);
    } catch (const kv::host::OfficeFileError& error) {
        std::cerr << "pt-host: " << error.what() << '\n';
        return std::nullopt;
    }
}

using kv::host::LoadedModule;

std::string DefaultModulePath() {
    // The directory and the name are joined with nothing between them, so the directory has to
    // come with its trailing separator.
    return kv::platform::extractFileDir(kv::platform::hostProgramPath()) + KV_MODULE_FILE_NAME;
}

// An empty result has already been explained on standard error, with the path that was tried, so
// main adds only the exit code.
std::optional<LoadedModule> LoadModule(const Options& options) {
    const std::string path = options.ModuleFile.value_or(DefaultModulePath());
    std::string whyNot;
    auto module = kv::host::LoadModuleFile(path, whyNot);
    if (!module) std::cerr << "pt-host: cannot load the module " << path << ": " << whyNot << '\n';
    return module;
}

// Hands over paths rather than a loaded module, which is why main calls this before LoadModule.
// The callbacks hold references to the offices, so both must live until the run returns: one
// belongs to main, the other to this function.
int RunDiff(const kv::host::OfficeSetup& office, const Options& options) {
    kv::host::DiffRun run;
    run.OldModule = options.Files[0];
    run.NewModule = options.Files[1];
    run.Files.assign(options.Files.begin() + 2, options.Files.end());
    run.StoreDir = options.StoreDir;
    run.PrepareOffice = [&office](kv::host::HostSimulator& host) { (void)office.Prepare(host); };
    // Declared outside the condition because the callback refers to it when the diff runs, after
    // that block has ended.
    std::optional<kv::host::OfficeSetup> newOffice;
    if (options.NewOfficeFile) {
        // LoadOffice has already printed the reason. Without the option PrepareNewOffice stays
        // unset.
        if (!(newOffice = LoadOffice(options.NewOfficeFile))) return kv::host::DiffExit::kBadInput;
        run.PrepareNewOffice = [&newOffice](kv::host::HostSimulator& host) {
            (void)newOffice->Prepare(host);
        };
    }
    return kv::host::RunDiff(run, std::cout, std::cerr);
}

// Accepts both kinds of slash and cuts at the last one: `scenarios/a.txt` gives `scenarios`, and a
// bare `a.txt` gives an empty string. The runner of that file's scenario receives the result as
// its directory.
std::string ParentDir(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// FILE:LINE: what was expected, for the failure and every other bad line;
// in the JSON form also one object a line on the transcript's output.
void ReportFailure(const Options& options, std::string_view name, const kv::host::ScenarioFailure& failure) {
    // The failure itself comes first and the other bad lines follow in the order they were given;
    // nothing is sorted by line number.
    std::vector<std::pair<int, std::string>> lines{{failure.Line, failure.Message}};
    lines.insert(lines.end(), failure.OtherBadLines.begin(), failure.OtherBadLines.end());
    for (const auto& [line, message] : lines) {
        std::cerr << name << ":" << line << ": " << message << '\n';
        // The indent of -1 keeps each object on one line, and ordered_json keeps the keys in the
        // order written. With the replace handler, bytes that are not valid UTF-8 are substituted;
        // by default dump would throw on them, and the report of the failure would be lost.
        if (options.Form == kv::host::TranscriptForm::Json)
            std::cout << nlohmann::ordered_json{{"file", name}, {"line", line}, {"error", message}}.dump(
                             -1, ' ', false, nlohmann::json::error_handler_t::replace)
                      << '\n';
    }
}

// One scenario in a fresh office; answers whether it ran and held.
bool RunScenario(const LoadedModule& module, const kv::host::OfficeSetup& office, const Options& options,
                 std::string_view name, std::string_view text, const std::string& dir) {
    // The host is declared before the runner that works on it, so it is destroyed after it. The
    // office is put in place before the runner exists, hence before any step can make the module
    // ask for something.
    kv::host::HostSimulator host;
    const auto replay = office.Prepare(host);
    kv::host::ScenarioRunner runner(module.Exports, host, std::cout, dir, {options.Form, options.StoreDir});
    if (options.Form == kv::host::TranscriptForm::Full)
        std::cout << "pt-host: module " << module.Path << ", scenario " << name << '\n';
    if (const auto failure = runner.Run(text)) {
        // The transcript and the failure go to different streams. Flushing first puts the steps
        // before the message about them when both end up on the same terminal.
        std::cout.flush();
        ReportFailure(options, name, *failure);
        return false;
    }
    // Checked after the steps: a scenario whose every check held still fails if the module asked
    // for something the recording could not answer. Without a replay there is nothing to check.
    if (replay && !replay->Misses().empty()) {
        std::cout.flush();
        std::cerr << name << ": the recording has no answer for " << replay->Misses().size()
                  << " request(s), the first " << replay->Misses().front() << '\n';
        return false;
    }
    if (options.Form == kv::host::TranscriptForm::Full)
        std::cout << "\npt-host: " << name << " ran to its end\n";
    return true;
}

// Each file is read just before it runs, so an unreadable third file is noticed only after the
// first two have played. The module stays loaded across all of them; only the simulator, office
// and runner are made anew for each file.
int RunFiles(const LoadedModule& module, const kv::host::OfficeSetup& office, const Options& options) {
    for (const std::string& file : options.Files) {
        const auto text = kv::platform::readFile(file);
        if (!text) {
            std::cerr << "pt-host: cannot read " << file << '\n';
            return kExitScenarioFailed;
        }
        if (!RunScenario(module, office, options, file, *text, ParentDir(file))) return kExitScenarioFailed;
    }
    return 0;
}

#ifdef KV_HAVE_LIVE_WINDOW
// With no file the script stays empty and is still passed on, leaving RunLive to decide what an
// empty one shows. An unreadable file ends the command before any window is opened.
int RunLiveWindow(const LoadedModule& module, const kv::host::OfficeSetup& office, const Options& options) {
    std::string script;
    if (!options.Files.empty()) {
        const auto text = kv::platform::readFile(options.Files.front());
        if (!text) {
            std::cerr << "pt-host: cannot read " << options.Files.front() << '\n';
            return kExitScenarioFailed;
        }
        script = *text;
    }
    kv::host::HostSimulator host;
    const auto replay = office.Prepare(host);
    const std::string dir = options.Files.empty() ? std::string() : ParentDir(options.Files.front());
    kv::host::ScenarioRunner runner(module.Exports, host, std::cout, dir, {options.Form, options.StoreDir});
    const bool allRan = kv::host::RunLive(runner, script, std::cerr);
    // Pushes out the rest of the transcript before the exit code is settled.
    std::cout.flush();
    return allRan ? 0 : kExitScenarioFailed;
}
#endif

// The steps come from no file, so the runner gets an empty directory. As in RunScenario, the host
// is declared first so that it outlives the runner.
int RunInteractive(const LoadedModule& module, const kv::host::OfficeSetup& office, const Options& options) {
    kv::host::HostSimulator host;
    const auto replay = office.Prepare(host);
    kv::host::ScenarioRunner runner(module.Exports, host, std::cout, {}, {options.Form, options.StoreDir});
    return kv::host::RunRepl(runner) ? 0 : kExitScenarioFailed;
}

} // namespace

// Goes from what needs least to what needs most: the command line, then the office, then the
// module. The office command therefore works where no module can be loaded, and a bad office file
// is reported before any module is touched.
int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    // Answered only when it is the sole argument, before any parsing.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        PrintUsage(std::cout);
        return 0;
    }
    const CommandLine commandLine = ParseArguments(args);
    if (!commandLine.Parsed) {
        std::cerr << "pt-host: " << commandLine.Error << " (pt-host --help tells the commands and options)\n";
        // A wrong command line shares the code of a bad scenario, because 1 is kept for a module
        // that could not be loaded.
        return kExitScenarioFailed;
    }
    const std::optional<Options>& options = commandLine.Parsed;
    const auto office = LoadOffice(options->OfficeFile);
    if (!office) return kExitScenarioFailed;
    if (options->Command == "office") {
        // Prints the data as it was read, so with --office the given file comes back in the
        // program's own JSON form.
        std::cout << kv::host::OfficeToJson(office->Data);
        return 0;
    }
    if (options->Command == "diff") return RunDiff(*office, *options);
    const auto module = LoadModule(*options);
    if (!module) return kExitModuleFailed;
    if (options->Command == "run") return RunFiles(*module, *office, *options);
    if (options->Command == "repl") return RunInteractive(*module, *office, *options);
    if (options->Command == "live") {
#ifdef KV_HAVE_LIVE_WINDOW
        return RunLiveWindow(*module, *office, *options);
#else
        // ParseArguments accepts live in every build, so a build without the window has to refuse
        // it here.
        std::cerr << "pt-host: this pt-host was built without a live window (SDL2)\n";
        return kExitScenarioFailed;
#endif
    }
    // Only demo can reach this point: ParseArguments lets through six commands, and the other five
    // have returned above.
    return RunScenario(*module, *office, *options, "demo", kv::host::DemoScenario(), {})
               ? 0
               : kExitScenarioFailed;
}
