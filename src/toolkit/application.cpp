/*
 * Swaps the desktop's owner window and puts it back, finds the active form among those registered,
 * and hands timers on to the desktop.
 */
#include "toolkit/application.h"

#include "toolkit/form.h"

#include <algorithm>

namespace kv::toolkit {

TApplication::~TApplication() { RestoreOwner(); }

void TApplication::ReplaceOwner(std::uintptr_t hostWindow) {
    const std::uintptr_t previous = FDesktop.setOwner(hostWindow);
    // Only the first replacement saves the owner; a second call would otherwise overwrite it with
    // a host window.
    if (!FReplaced) FOriginalOwner = previous;
    FReplaced = true;
}

void TApplication::RestoreOwner() {
    // Makes a repeated call harmless, such as the destructor's after an explicit restore.
    if (!FReplaced) return;
    (void)FDesktop.setOwner(FOriginalOwner);
    FReplaced = false;
}

TForm* TApplication::ActiveForm() const {
    const winsys::Window* active = FDesktop.activeWindow();
    // With no active window nothing matches, even a form whose handle is null.
    for (TForm* form : FForms)
        if (active && form->Handle() == active) return form;
    return nullptr;
}

winsys::TimerId TApplication::StartTimer(std::chrono::milliseconds interval, std::function<void()> tick) {
    return FDesktop.startTimer(interval, std::move(tick));
}

void TApplication::StopTimer(winsys::TimerId timer) { FDesktop.stopTimer(timer); }

void TApplication::RemoveForm(TForm* form) { std::erase(FForms, form); }

} // namespace kv::toolkit
