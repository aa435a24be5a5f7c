// A window listener that writes down what happens to it, one line per
// notice, so a test compares what a window saw with what it should see.
#pragma once

#include "winsys/window.h"

#include <string>
#include <utility>
#include <vector>

namespace kv::winsys::testing {

class RecordingWindow : public WindowEvents {
public:
    explicit RecordingWindow(std::string name) : name_(std::move(name)) {}

    void onKeyDown(const KeyEvent& key) override { note("down " + std::to_string(key.key), key.shift); }
    void onKeyUp(const KeyEvent& key) override { note("up " + std::to_string(key.key), key.shift); }
    void onChar(char typed) override { note("char " + std::to_string(static_cast<unsigned char>(typed))); }
    void onAltChar(char typed) override {
        note("alt char " + std::to_string(static_cast<unsigned char>(typed)));
    }
    void onMouseDown(const MouseEvent& mouse) override { note("press", mouse); }
    void onMouseUp(const MouseEvent& mouse) override { note("release", mouse); }
    void onMouseMove(const MouseEvent& mouse) override { note("move", mouse); }
    void onActivate(bool active) override { note(active ? "activated" : "deactivated"); }
    void onFocus(bool focused) override { note(focused ? "focus" : "no focus"); }
    void onCloseRequest() override { note("close"); }

    // Everything noted since the last call, and forgets it.
    std::vector<std::string> take() { return std::exchange(seen_, {}); }

private:
    void note(std::string what, shift_state state = shift::none) {
        if (state & shift::shift) what += " +shift";
        if (state & shift::ctrl) what += " +ctrl";
        if (state & shift::alt) what += " +alt";
        seen_.push_back(name_ + ": " + what);
    }
    void note(const std::string& what, const MouseEvent& mouse) {
        note(what + " " + std::to_string(mouse.position.x) + "," + std::to_string(mouse.position.y) +
             (mouse.button == MouseButton::right ? " right" : ""));
    }

    std::string name_;
    std::vector<std::string> seen_;
};

} // namespace kv::winsys::testing
