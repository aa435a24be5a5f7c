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
    explicit TApplication(winsys::Desktop& desktop) : desktop_(desktop) {}
    // Puts back the owner window it found.
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    winsys::Desktop& Desktop() const { return desktop_; }

    // The host's window takes over as the owner of the module's windows;
    // the one it replaced comes back with `RestoreOwner` (or at the end).
    void ReplaceOwner(std::uintptr_t host_window);
    void RestoreOwner();

    std::string Title;

    const std::vector<TForm*>& Forms() const { return forms_; }
    // The form whose window is active, or nothing.
    TForm* ActiveForm() const;

    winsys::timer_id StartTimer(std::chrono::milliseconds interval, std::function<void()> tick);
    void StopTimer(winsys::timer_id timer);

private:
    friend class TForm;
    void AddForm(TForm* form) { forms_.push_back(form); }
    void RemoveForm(TForm* form);

    winsys::Desktop& desktop_;
    std::vector<TForm*> forms_;
    bool replaced_ = false;
    std::uintptr_t original_owner_ = 0;
};

} // namespace kv::toolkit
