// Operator input played from a script: keys with their shift state, typed
// characters, Alt-characters and the mouse with its wheel, queued and then
// delivered as the system delivers real input. Both desktops offer it, so what drives a form
// runs the same on a screen and without one.
//
// Keys and characters go to the window with the keyboard focus; mouse events
// to the topmost visible window under the point, which a button press
// activates, and while that button is held to the window pressed on, wherever
// the mouse goes. A disabled window takes no input; input without a window to
// take it is dropped.
#pragma once

#include "winsys/geometry.h"
#include "winsys/keys.h"
#include "winsys/window.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

namespace kv::winsys {

enum class InputKind {
    KeyDown,
    KeyUp,
    Character,
    AltCharacter,
    PostedMessage, // a host's message to a window, queued as input is
    SentMessage,   // one handled at once, ahead of the queue
    MouseDown,
    MouseUp,
    MouseMove,
    MouseDoubleClick, // the second press of a double click
    MouseWheel,
};

// A message by number to the window a host knows by its handle.
struct WindowMessage {
    std::uintptr_t window = 0;
    std::uint32_t number = 0;
    std::uintptr_t wparam = 0;
    std::intptr_t lparam = 0;
};

struct InputEvent {
    InputKind kind = InputKind::KeyDown;
    int key = 0; // or the character's Windows-1251 byte (0-255)
    ShiftState state = shift::kNone;
    Point position; // screen
    MouseButton button = MouseButton::Left;
    int wheelDelta = 0; // of a wheel turn
    // A character the system made of the key-down before it: it goes to the
    // window that took that key-down, or nowhere if that window is gone.
    bool translated = false;
    WindowMessage message; // of a posted or sent message
    bool mouse() const { return kind >= InputKind::MouseDown; }
};

class ScriptedInput {
public:
    virtual ~ScriptedInput() = default;
    ScriptedInput(const ScriptedInput&) = delete;
    ScriptedInput& operator=(const ScriptedInput&) = delete;

    void keyDown(int key, ShiftState state = shift::kNone);
    void keyUp(int key, ShiftState state = shift::kNone);
    // Down and up; between them the character the key types, as the system
    // translates it: Space, Back, Tab, Enter and Escape, and Ctrl with a
    // letter.
    // Alt+F4 asks the window to close after its key-down.
    void pressKey(int key, ShiftState state = shift::kNone);
    // Characters as typed on the keyboard's layout: Windows-1251 bytes, so
    // Cyrillic typed on a Russian layout arrives as its byte.
    void type(std::string_view text);
    // A character typed with Alt held.
    void typeAlt(char typed);
    void mouseDown(Point screen, MouseButton button = MouseButton::Left, ShiftState state = shift::kNone);
    void mouseUp(Point screen, MouseButton button = MouseButton::Left, ShiftState state = shift::kNone);
    void mouseMove(Point screen, ShiftState state = shift::kNone);
    // The wheel turned with the mouse at `screen`: `kWheelNotch` for each
    // notch away from the operator, less than one for a finer wheel.
    void mouseWheel(Point screen, int delta, ShiftState state = shift::kNone);
    void click(Point screen, MouseButton button = MouseButton::Left);
    // Two clicks in quick succession: down, up, the double click, up.
    void doubleClick(Point screen, MouseButton button = MouseButton::Left);
    // A message by number to a window handle, as a host posts it (queued
    // behind the input before it) or sends it (handled now, whatever is
    // queued). Whether the window's code sees it is the system's rule
    // (`messages::forWindow`); a handle of no window takes nothing.
    void postMessage(const WindowMessage& message);
    void sendMessage(const WindowMessage& message);

    std::size_t pendingInput() const { return input_.size(); }
    // Delivers every queued event now, and what the windows make of each
    // before the next; timers do not run.
    void deliverInput();

protected:
    ScriptedInput() = default;
    // Delivers the first queued event; false when there was none. Message
    // loops take queued input through this, one event at a time.
    bool deliverNext();
    // Hands one event to its window as the system would.
    virtual void deliver(const InputEvent& event) = 0;

private:
    std::deque<InputEvent> input_;
};

} // namespace kv::winsys
