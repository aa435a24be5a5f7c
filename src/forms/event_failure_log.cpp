/*
 * Hands the desktop a callback that writes each failure it is given as one log line.
 */
#include "forms/event_failure_log.h"

#include "log/module_log.h"

#include <string>

namespace kv::forms {

void LogEventFailures(winsys::Desktop& desktop) {
    desktop.setFailureReport(
        [](std::string_view what) { log::LogWrite("Form event -> FAIL Message:" + std::string(what)); });
}

} // namespace kv::forms
