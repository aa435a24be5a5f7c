/*
 * Runs typed steps one after another and reports the failing ones. The session is also the
 * runner's step source, so a step that waits reads its next lines through the same ReadStep as the
 * main loop. Both paths share the line count, the leaving flag and the record of failures.
 */
#include "host/repl_session.h"

#include "host/scenario_steps.h"

namespace kv::host {
namespace {

constexpr const char* kPrompt = "pt-host> ";

} // namespace

bool ReplSession::Run() {
    Out << "Steps as in a scenario file ('help' lists them, 'quit' or end of input leaves).\n";
    Runner.SetStepSource(this);
    while (const auto step = ReadStep())
        if (const auto failure = Runner.Step(*step)) StepFailed(*failure);
    Runner.Finish();
    // Taken back only after Finish, and before the session, which the runner points to, can go
    // away.
    Runner.SetStepSource(nullptr);
    Out.flush();
    return AllRan;
}

void ReplSession::StepFailed(const ScenarioFailure& failure) {
    // Flushed first so that the step's own output appears ahead of its error.
    Out.flush();
    Errors << "line " << failure.Line << ": " << failure.Message << '\n';
    AllRan = false;
}

std::optional<ScenarioLine> ReplSession::ReadStep() {
    while (!Leaving) {
        Out.flush();
        const auto typed = Read(kPrompt);
        if (!typed) break;
        ++Number;
        const std::vector<ScenarioLine> parsed = ParseScenario(*typed);
        if (parsed.empty()) continue;
        ScenarioLine step = parsed.front();
        step.Number = Number;
        if (step.Command() == "quit") break;
        if (step.Command() != "help") return step;
        ShowHelp(step);
    }
    // Remembered, so that leaving inside a waiting step also ends the main loop without another
    // prompt.
    Leaving = true;
    return std::nullopt;
}

void ReplSession::ShowHelp(const ScenarioLine& line) {
    if (line.ArgCount() == 0) {
        Out << "Steps (help STEP shows one; quit leaves):\n" << StepsHelp();
        return;
    }
    const StepForm* form = FindStep(line.Words[1]);
    if (!form) {
        Out << "no step named \"" << line.Words[1] << "\"; help lists them\n";
        return;
    }
    Out << "  " << form->Usage << "\n      " << form->Help << '\n';
}

} // namespace kv::host
