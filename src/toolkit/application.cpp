/*
 * Passes owner-window and timer calls on to the desktop, keeps the first owner it replaced so that
 * the destructor can put it back, and finds the active form by comparing window handles.
 */
#include "toolkit/application.h"

#include "toolkit/form.h"

#include <algorithm>

namespace kv::toolkit {

TApplication::~TApplication() { RestoreOwner(); }

void TApplication::ReplaceOwner(std::uintptr_t host_window) {
    const std::uintptr_t previous = desktop_.setOwner(host_window);
    // Only the first replacement records the owner: going from A to B to C still keeps A for
    // RestoreOwner.
    if (!replaced_) original_owner_ = previous;
    replaced_ = true;
}

void TApplication::RestoreOwner() {
    // Makes a second call, such as the destructor's after an explicit restore, do nothing.
    if (!replaced_) return;
    (void)desktop_.setOwner(original_owner_);
    replaced_ = false;
}

TForm* TApplication::ActiveForm() const {
    const winsys::Window* active = desktop_.activeWindow();
    for (TForm* form : forms_)
        if (active && form->Handle() == active) return form;
    return nullptr;
}

winsys::timer_id TApplication::StartTimer(std::chrono::milliseconds interval, std::function<void()> tick) {
    return desktop_.startTimer(interval, std::move(tick));
}

void TApplication::StopTimer(winsys::timer_id timer) { desktop_.stopTimer(timer); }

void TApplication::RemoveForm(TForm* form) { std::erase(forms_, form); }

} // namespace kv::toolkit
