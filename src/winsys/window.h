// A top-level window and what it tells the code that owns it. Controls are
// drawn by the toolkit inside a window; the system knows only the window.
#pragma once

#include "winsys/canvas.h"
#include "winsys/geometry.h"
#include "winsys/image.h"
#include "winsys/keys.h"

#include <string>
#include <string_view>

namespace kv::winsys {

struct key_event {
    int key = 0;
    shift_state shift = shift::none;
    friend bool operator==(const key_event&, const key_event&) = default;
};

enum class mouse_button { left, right, middle };

// Positions are in client coordinates.
struct mouse_event {
    point position;
    mouse_button button = mouse_button::left;
    shift_state shift = shift::none;
    friend bool operator==(const mouse_event&, const mouse_event&) = default;
};

// What happens to a window. Every notice has an empty default, so a listener
// takes only what it needs.
class window_events {
public:
    virtual ~window_events() = default;
    // Draw the client area; the canvas starts with the client's top-left at (0, 0).
    virtual void on_paint(canvas& surface) { (void)surface; }
    virtual void on_key_down(const key_event& key) { (void)key; }
    virtual void on_key_up(const key_event& key) { (void)key; }
    // A character typed, as its Windows-1251 byte.
    virtual void on_char(char typed) { (void)typed; }
    // A character typed with Alt held (menu accelerators).
    virtual void on_alt_char(char typed) { (void)typed; }
    virtual void on_mouse_down(const mouse_event& mouse) { (void)mouse; }
    virtual void on_mouse_up(const mouse_event& mouse) { (void)mouse; }
    virtual void on_mouse_move(const mouse_event& mouse) { (void)mouse; }
    virtual void on_activate(bool active) { (void)active; }
    virtual void on_focus(bool focused) { (void)focused; }
    // The close box, Alt+F4 or the system asked the window to close; the
    // window stays until its owner hides or destroys it.
    virtual void on_close_request() {}
};

enum class border { dialog, none };

class window;

struct window_options {
    std::string caption; // Windows-1251
    winsys::border border = border::dialog;
    rect bounds;             // outer, in screen coordinates
    window* owner = nullptr; // none: owned by the desktop's owner window
};

class window {
public:
    virtual ~window() = default;
    window(const window&) = delete;
    window& operator=(const window&) = delete;

    // Showing brings the window to the top and, unless told not to, activates it.
    virtual void show(bool activate = true) = 0;
    virtual void hide() = 0;
    virtual bool visible() const = 0;

    virtual void set_bounds(const rect& outer) = 0;
    virtual rect bounds() const = 0;
    virtual size client_size() const = 0;
    virtual point client_to_screen(point client) const = 0;

    virtual void set_caption(std::string_view caption) = 0;
    virtual std::string caption() const = 0;

    // To the top of the z-order without taking the activation.
    virtual void bring_to_top() = 0;
    virtual void activate() = 0;
    virtual bool active() const = 0;
    // The keyboard goes to this window (activating it).
    virtual void set_focus() = 0;

    // A disabled window takes no input and cannot be activated.
    virtual void set_enabled(bool enabled) = 0;
    virtual bool enabled() const = 0;

    // The visible shape, in window coordinates; applying it redraws.
    virtual void set_region(const region& shape) = 0;
    virtual winsys::region region() const = 0;

    // Marks the client area for painting; `update` paints what is marked now.
    virtual void invalidate() = 0;
    virtual void update() = 0;

    // The window as the screen shows it: frame, caption and client, with
    // what lies outside its region left transparent.
    virtual image picture() = 0;

protected:
    window() = default;
};

} // namespace kv::winsys
