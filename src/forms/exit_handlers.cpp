#include "forms/exit_handlers.h"

#include "forms/event_failure_log.h"

#include <exception>

namespace kv::forms {

void tExitHandlers::Register(const toolkit::TControl& control, tExitProc proc) {
    if (!proc) return;
    Holders[&control] = std::make_shared<const tExitProcHolder>(std::move(proc));
}

bool tExitHandlers::Run(toolkit::TControl& control, std::int32_t reason, toolkit::TControl*& next) {
    const auto found = Holders.find(&control);
    if (found == Holders.end() || Running.contains(&control)) return false;
    // Held here, so the handler survives its control being registered anew
    // while it runs.
    const std::shared_ptr<const tExitProcHolder> holder = found->second;
    Running.insert(&control);
    try {
        holder->Run(control, reason, next);
    } catch (const std::exception& failure) {
        // A field's handler must not stop the operator leaving the field.
        LogEventFailure(failure.what());
    } catch (...) {
        LogEventFailure("an unknown exception");
    }
    Running.erase(&control);
    return true;
}

} // namespace kv::forms
