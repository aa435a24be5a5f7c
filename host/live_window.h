// pt-host's live form, for a person at a Linux desktop: the module's screen in
// a window of the desktop, its keys and mouse going to the module's windows
// as a scenario's steps do.
#pragma once

#include "host/scenario_runner.h"

#include <ostream>
#include <string_view>

namespace kv::host {

// Runs `script` first (empty: the module started with a new order shown for
// editing), then what the person does at the window, each key, text and
// click a step of the transcript; closing the window ends the run, the
// module finalized. Answers whether every step ran; false at once when the
// desktop offers no window (said on `errors`).
bool RunLive(ScenarioRunner& runner, std::string_view script, std::ostream& errors);

} // namespace kv::host
