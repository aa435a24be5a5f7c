// The application: the desktop every form is made on, the host's owner
// window (replaced while the module runs, restored at the end), its title,
// the forms and which of them is active, and the one timer service.
#pragma once

#include "winsys/desktop.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kv::toolkit {

class TForm;

class TApplication {
public:
    explicit TApplication(winsys::Desktop& desktop) : FDesktop(desktop) {}
    // Puts back the owner window it found.
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    winsys::Desktop& Desktop() const { return FDesktop; }

    // The host's window takes over as the owner of the module's windows;
    // the one it replaced comes back with `RestoreOwner` (or at the end).
    void ReplaceOwner(std::uintptr_t hostWindow);
    void RestoreOwner();

    std::string Title;

    const std::vector<TForm*>& Forms() const { return FForms; }
    // The form whose window is active, or nothing.
    TForm* ActiveForm() const;

    winsys::TimerId StartTimer(std::chrono::milliseconds interval, std::function<void()> tick);
    void StopTimer(winsys::TimerId timer);

private:
    friend class TForm;
    void AddForm(TForm* form) { FForms.push_back(form); }
    void RemoveForm(TForm* form);

    winsys::Desktop& FDesktop;
    std::vector<TForm*> FForms;
    bool FReplaced = false;
    std::uintptr_t FOriginalOwner = 0;
};

} // namespace kv::toolkit
