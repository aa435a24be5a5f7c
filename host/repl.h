// pt-host's interactive form: one step a line, with line editing, history and
// completion of step and message names where the system offers a line editor.
#pragma once

#include "host/scenario_runner.h"

namespace kv::host {

// Reads steps until end of input or "quit"; a bad or failing step is shown and
// the session goes on. Answers whether every step ran.
bool RunRepl(ScenarioRunner& runner);

} // namespace kv::host
