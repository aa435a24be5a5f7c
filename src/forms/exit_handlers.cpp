#include "forms/exit_handlers.h"

namespace kv::forms {

void tExitHandlers::Register(const toolkit::TControl& control, tExitProc proc) {
    if (!proc) return;
    Holders[&control] = std::make_unique<tExitProcHolder>(std::move(proc));
}

bool tExitHandlers::Run(toolkit::TControl& control, std::int32_t reason, toolkit::TControl*& next) const {
    const auto found = Holders.find(&control);
    if (found == Holders.end()) return false;
    try {
        found->second->Run(control, reason, next);
    } catch (...) {
        // A field's handler must not stop the operator leaving the field.
    }
    return true;
}

} // namespace kv::forms
