// The field-exit protocol's table: each field of a blank form registers one
// handler, which the form runs when the field is left (by a key, or by focus
// moving any other way) instead of the toolkit's exit events. A handler may
// name the control that should take the focus next.
#pragma once

#include "toolkit/control.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace kv::forms {

// Why a field is left.
enum tExitReason : std::int32_t {
    ExitByKey = 0,   // Tab, Enter or an Alt hot key
    ExitByFocus = 1, // the mouse, or the form committing its input
};

// A field's handler: the field, the reason, and the control to focus next
// (in: none; a handler may set it).
using tExitProc =
    std::function<void(toolkit::TControl& control, std::int32_t reason, toolkit::TControl*& next)>;

class tExitProcHolder {
public:
    explicit tExitProcHolder(tExitProc proc) : Proc(std::move(proc)) {}
    void Run(toolkit::TControl& control, std::int32_t reason, toolkit::TControl*& next) const {
        Proc(control, reason, next);
    }

private:
    tExitProc Proc;
};

// One holder per control, keyed by the control's identity, owned here.
class tExitHandlers {
public:
    // No handler: ignored. A control registered again gets the new handler;
    // a run of the old one in progress finishes with the old one.
    void Register(const toolkit::TControl& control, tExitProc proc);
    // Runs the control's handler when it has one; whatever the handler
    // throws goes to the module's log as a failed form event, and the focus
    // still moves. A handler opens pick
    // lists and questions, whose loops let the host commit the form's input
    // again: a control whose handler is running already is not run again
    // inside it. Answers whether a handler ran.
    bool Run(toolkit::TControl& control, std::int32_t reason, toolkit::TControl*& next);
    bool Has(const toolkit::TControl& control) const { return Holders.contains(&control); }

private:
    std::unordered_map<const toolkit::TControl*, std::shared_ptr<const tExitProcHolder>> Holders;
    std::unordered_set<const toolkit::TControl*> Running;
};

} // namespace kv::forms
