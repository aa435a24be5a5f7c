// The real desktop of Windows behind the window-system interface.
#pragma once

#include "winsys/desktop.h"

#include <map>
#include <vector>
#include <windows.h>

namespace kv::winsys::win32 {

class Win32Window;

// Scripted input is posted to the windows as the messages of real input.
class Win32Desktop final : public Desktop, public ScriptedInput {
public:
    Win32Desktop();
    ~Win32Desktop() override;

    ScreenInfo screen() const override;
    std::unique_ptr<Window> createWindow(const WindowOptions& options, WindowEvents& events) override;
    std::unique_ptr<Canvas> imageCanvas(Image& target) override;
    std::uintptr_t setOwner(std::uintptr_t nativeWindow) override;
    std::uintptr_t owner() const override { return owner_; }
    Window* activeWindow() const override;
    Window* focusWindow() const override;
    TimerId startTimer(std::chrono::milliseconds interval, std::function<void()> tick) override;
    void stopTimer(TimerId timer) override;
    LoopEnd runLoop(const std::function<bool()>& done) override;
    Image picture() override;
    ScriptedInput& scriptedInput() override { return *this; }

    // Used by the windows.
    void forget(Win32Window* gone);
    using Desktop::guarded; // around every message of a window
    int dotsPerInch() const;

private:
    void deliver(const InputEvent& event) override;
    void deliverMessage(const InputEvent& event);
    // Our topmost visible window whose visible shape holds the point.
    Win32Window* windowAt(Point screen) const;

    static LRESULT CALLBACK timerProcedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);

    std::uintptr_t owner_ = 0;
    HWND timerWindow_ = nullptr;
    std::map<TimerId, std::function<void()>> timers_;
    TimerId nextTimerId_ = 1;
    std::vector<Win32Window*> windows_;
    // The window that took the last key-down, for the character made of it.
    HWND keyTarget_ = nullptr;
};

} // namespace kv::winsys::win32
