// The real desktop of Windows behind the window-system interface.
#pragma once

#include "winsys/desktop.h"

#include <map>
#include <vector>
#include <windows.h>

namespace kv::winsys::win32 {

class win32_window;

class win32_desktop final : public desktop {
public:
    win32_desktop();
    ~win32_desktop() override;

    screen_info screen() const override;
    std::unique_ptr<window> create_window(const window_options& options, window_events& events) override;
    std::unique_ptr<canvas> image_canvas(image& target) override;
    std::uintptr_t set_owner(std::uintptr_t native_window) override;
    std::uintptr_t owner() const override { return owner_; }
    window* active_window() const override;
    window* focus_window() const override;
    timer_id start_timer(std::chrono::milliseconds interval, std::function<void()> tick) override;
    void stop_timer(timer_id timer) override;
    loop_end run_loop(const std::function<bool()>& done) override;
    image picture() override;

    // Used by the windows.
    void forget(win32_window* gone);
    int dots_per_inch() const;

private:
    static LRESULT CALLBACK timer_procedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);

    std::uintptr_t owner_ = 0;
    HWND timer_window_ = nullptr;
    std::map<timer_id, std::function<void()>> timers_;
    timer_id next_timer_id_ = 1;
    std::vector<win32_window*> windows_;
};

} // namespace kv::winsys::win32
