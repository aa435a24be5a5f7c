// Scripted input as the window messages the system posts for real input, and
// the pump that has them handled before the script goes on.
#pragma once

#include "winsys/scripted_input.h"

#include <windows.h>

namespace kv::winsys::win32 {

struct InputMessage {
    UINT message = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
};

// The message of a key or character event. A key with Alt held (and not
// Ctrl, which makes AltGr) is a system key, as the keyboard sends it.
InputMessage keyboardMessage(const InputEvent& event);
// The message of a mouse event at `client`, the point in the target's client
// area (the wheel's tells the screen point, as the system's does).
InputMessage mouseMessage(const InputEvent& event, POINT client);

// The thread's keyboard state shows the event's shift keys while it lives,
// so the window procedure reads them as it reads real ones.
class ScopedShiftState {
public:
    explicit ScopedShiftState(const InputEvent& event);
    ~ScopedShiftState();
    ScopedShiftState(const ScopedShiftState&) = delete;
    ScopedShiftState& operator=(const ScopedShiftState&) = delete;

private:
    BYTE saved_[256] = {};
    bool restore_ = false;
};

// Handles every message waiting in the thread's queue but timer ticks, those
// that handling posts included. Characters are not translated from keys here: the script
// types its characters itself. A quit found on the way is left for the loops.
void pumpMessages();

} // namespace kv::winsys::win32
