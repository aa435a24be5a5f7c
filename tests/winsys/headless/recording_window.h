// A window listener that writes down what happens to it, one line per
// notice, so a test compares what a window saw with what it should see.
#pragma once

#include "winsys/window.h"

#include <string>
#include <utility>
#include <vector>

namespace kv::winsys::testing {

class recording_window : public window_events {
public:
    explicit recording_window(std::string name) : name_(std::move(name)) {}

    void on_key_down(const key_event& key) override { note("down " + std::to_string(key.key), key.shift); }
    void on_key_up(const key_event& key) override { note("up " + std::to_string(key.key), key.shift); }
    void on_char(char typed) override { note("char " + std::to_string(static_cast<unsigned char>(typed))); }
    void on_alt_char(char typed) override {
        note("alt char " + std::to_string(static_cast<unsigned char>(typed)));
    }
    void on_mouse_down(const mouse_event& mouse) override { note("press", mouse); }
    void on_mouse_up(const mouse_event& mouse) override { note("release", mouse); }
    void on_mouse_move(const mouse_event& mouse) override { note("move", mouse); }
    void on_activate(bool active) override { note(active ? "activated" : "deactivated"); }
    void on_focus(bool focused) override { note(focused ? "focus" : "no focus"); }
    void on_close_request() override { note("close"); }

    // Everything noted since the last call, and forgets it.
    std::vector<std::string> take() { return std::exchange(seen_, {}); }

private:
    void note(std::string what, shift_state state = shift::none) {
        if (state & shift::shift) what += " +shift";
        if (state & shift::ctrl) what += " +ctrl";
        if (state & shift::alt) what += " +alt";
        seen_.push_back(name_ + ": " + what);
    }
    void note(const std::string& what, const mouse_event& mouse) {
        note(what + " " + std::to_string(mouse.position.x) + "," + std::to_string(mouse.position.y) +
             (mouse.button == mouse_button::right ? " right" : ""));
    }

    std::string name_;
    std::vector<std::string> seen_;
};

} // namespace kv::winsys::testing
