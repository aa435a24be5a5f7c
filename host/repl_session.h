// pt-host's interactive form, one step a line as a person types them: the
// steps of a scenario, `help` (every step, or one: `help STEP`) and `quit`.
// A modal window of the module that a step opens takes the next lines typed
// while it waits, so a person works it as a scenario does.
#pragma once

#include "host/scenario_runner.h"

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace kv::host {

// The next line typed after showing `prompt`; nothing at the end of input.
using LineReader = std::function<std::optional<std::string>(const std::string& prompt)>;

class ReplSession final : public StepSource {
public:
    ReplSession(ScenarioRunner& runner, LineReader read, std::ostream& out, std::ostream& errors)
        : Runner(runner), Read(std::move(read)), Out(out), Errors(errors) {}

    // Until `quit` or the end of input, then the module is finalized; a bad
    // or failing step is shown and the session goes on. Answers whether
    // every step ran.
    bool Run();

    std::optional<ScenarioLine> NextStep() override { return ReadStep(); }
    void StepFailed(const ScenarioFailure& failure) override;

private:
    // The next step typed, answering `help` on the way; nothing once the
    // person leaves.
    std::optional<ScenarioLine> ReadStep();
    void ShowHelp(const ScenarioLine& line);

    ScenarioRunner& Runner;
    LineReader Read;
    std::ostream& Out;
    std::ostream& Errors;
    int Number = 0;
    bool Leaving = false;
    bool AllRan = true;
};

} // namespace kv::host
