#include "forms/event_failure_log.h"

#include "log/module_log.h"

#include <string>

namespace kv::forms {

void LogEventFailures(winsys::Desktop& desktop) { desktop.setFailureReport(LogEventFailure); }

void LogEventFailure(std::string_view what) noexcept {
    try {
        log::LogWrite("Form event -> FAIL Message:" + std::string(what));
    } catch (...) {
        // Without the memory for its line a failure has nowhere left to go.
    }
}

} // namespace kv::forms
