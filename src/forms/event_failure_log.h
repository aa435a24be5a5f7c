// Where the failures of the module's window events go: an event that fails
// (a blank refusing an action, text too long for a field, memory running
// out) is stopped by the desktop before it reaches the host's message loop,
// and leaves its line in the module's log.
#pragma once

#include "winsys/desktop.h"

#include <string_view>

namespace kv::forms {

void LogEventFailures(winsys::Desktop& desktop);

// The log line of one failed event, for a failure the form stops itself.
void LogEventFailure(std::string_view what) noexcept;

} // namespace kv::forms
