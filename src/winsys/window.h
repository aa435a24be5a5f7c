// A top-level window and what it tells the code that owns it. Controls are
// drawn by the toolkit inside a window; the system knows only the window.
#pragma once

#include "winsys/canvas.h"
#include "winsys/geometry.h"
#include "winsys/image.h"
#include "winsys/keys.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kv::winsys {

struct KeyEvent {
    int key = 0;
    ShiftState shift = shift::kNone;
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

enum class MouseButton { Left, Right, Middle };

// The wheel's turn by one notch, as the system counts it.
inline constexpr int kWheelNotch = 120;

// Positions are in client coordinates.
struct MouseEvent {
    Point position;
    MouseButton button = MouseButton::Left;
    ShiftState shift = shift::kNone;
    friend bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

// What happens to a window. Every notice has an empty default, so a listener
// takes only what it needs.
class WindowEvents {
public:
    virtual ~WindowEvents() = default;
    // Draw the client area; the canvas starts with the client's top-left at (0, 0).
    virtual void onPaint(Canvas& surface) { (void)surface; }
    virtual void onKeyDown(const KeyEvent& key) { (void)key; }
    virtual void onKeyUp(const KeyEvent& key) { (void)key; }
    // A character typed, as its Windows-1251 byte.
    virtual void onChar(char typed) { (void)typed; }
    // A character typed with Alt held (menu accelerators).
    virtual void onAltChar(char typed) { (void)typed; }
    virtual void onMouseDown(const MouseEvent& mouse) { (void)mouse; }
    virtual void onMouseUp(const MouseEvent& mouse) { (void)mouse; }
    virtual void onMouseMove(const MouseEvent& mouse) { (void)mouse; }
    // The wheel turned by `delta` (`kWheelNotch` a notch, above 0 away from
    // the operator) with the mouse over the window.
    virtual void onMouseWheel(const MouseEvent& mouse, int delta) { (void)mouse, (void)delta; }
    // The second press of a double click, in place of its onMouseDown.
    virtual void onMouseDoubleClick(const MouseEvent& mouse) { (void)mouse; }
    virtual void onActivate(bool active) { (void)active; }
    virtual void onFocus(bool focused) { (void)focused; }
    // The close box, Alt+F4 or the system asked the window to close; the
    // window stays until its owner hides or destroys it.
    virtual void onCloseRequest() {}
    // A message by number that the window's code handles itself (see
    // `messages::forWindow`), as a host sends or posts it to the window's
    // handle; answers whether it was handled. The system keeps the others.
    virtual bool onMessage(std::uint32_t number, std::uintptr_t wparam, std::intptr_t lparam) {
        (void)number, (void)wparam, (void)lparam;
        return false;
    }
    // The name of what has the focus inside the window (a control, a menu's
    // highlighted item), for a program that checks what the operator sees.
    virtual std::string focusName() const { return {}; }
};

enum class Border { Dialog, None };

class Window;

struct WindowOptions {
    std::string caption; // Windows-1251
    winsys::Border border = Border::Dialog;
    Rect bounds;             // outer, in screen coordinates
    Window* owner = nullptr; // none: owned by the desktop's owner window
};

class Window {
public:
    virtual ~Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Showing brings the window to the top and, unless told not to, activates it.
    virtual void show(bool activate = true) = 0;
    virtual void hide() = 0;
    virtual bool visible() const = 0;

    virtual void setBounds(const Rect& outer) = 0;
    virtual Rect bounds() const = 0;
    virtual Size clientSize() const = 0;
    virtual Point clientToScreen(Point client) const = 0;

    virtual void setCaption(std::string_view caption) = 0;
    virtual std::string caption() const = 0;

    // What the system calls the window, for a host that keeps it (a window
    // handle on Windows); never 0, the same for the window's whole life.
    virtual std::uintptr_t nativeHandle() const = 0;

    // To the top of the z-order without taking the activation.
    virtual void bringToTop() = 0;
    virtual void activate() = 0;
    virtual bool active() const = 0;
    // The keyboard goes to this window (activating it).
    virtual void setFocus() = 0;

    // While a mouse button is held down on the window: the window follows the
    // mouse until the button is released, as when its caption is dragged.
    virtual void startMove() = 0;

    // A disabled window takes no input and cannot be activated.
    virtual void setEnabled(bool enabled) = 0;
    virtual bool enabled() const = 0;

    // The visible shape, in window coordinates; applying it redraws.
    virtual void setRegion(const Region& shape) = 0;
    virtual winsys::Region region() const = 0;

    // Marks the client area for painting; `update` paints what is marked now.
    virtual void invalidate() = 0;
    virtual void update() = 0;

    // The window as the screen shows it: frame, caption and client, with
    // what lies outside its region left transparent.
    virtual Image picture() = 0;

protected:
    Window() = default;
};

} // namespace kv::winsys
