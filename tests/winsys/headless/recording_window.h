// A window listener that writes down what happens to it, one line per
// notice, so a test compares what a window saw with what it should see.
#pragma once

#include "winsys/window.h"

#include <string>
#include <utility>
#include <vector>

namespace kv::winsys::testing {

// Each line is the window's name, a colon and the notice, so the lists of several windows stay
// distinguishable. Paints are not noted, which keeps repaints out of the comparisons.
class RecordingWindow : public WindowEvents {
public:
    explicit RecordingWindow(std::string name) : FName(std::move(name)) {}

    void onKeyDown(const KeyEvent& key) override { Note("down " + std::to_string(key.key), key.shift); }
    void onKeyUp(const KeyEvent& key) override { Note("up " + std::to_string(key.key), key.shift); }
    // The cast keeps codes above 127 positive where char is signed: a byte of 0xC0 is noted as
    // 192, not -64.
    void onChar(char typed) override { Note("char " + std::to_string(static_cast<unsigned char>(typed))); }
    void onAltChar(char typed) override {
        Note("alt char " + std::to_string(static_cast<unsigned char>(typed)));
    }
    void onMouseDown(const MouseEvent& mouse) override { Note("press", mouse); }
    void onMouseUp(const MouseEvent& mouse) override { Note("release", mouse); }
    void onMouseMove(const MouseEvent& mouse) override { Note("move", mouse); }
    void onMouseWheel(const MouseEvent& mouse, int delta) override {
        Note("wheel " + std::to_string(delta), mouse);
    }
    void onActivate(bool active) override { Note(active ? "activated" : "deactivated"); }
    void onFocus(bool focused) override { Note(focused ? "focus" : "no focus"); }
    void onCloseRequest() override { Note("close"); }

    // Everything noted since the last call, and forgets it.
    std::vector<std::string> Take() { return std::exchange(FSeen, {}); }

private:
    // Modifiers are added in a fixed order, shift, ctrl, alt, whatever the order of pressing, so
    // expected lines can be written out exactly.
    void Note(std::string what, ShiftState state = shift::kNone) {
        if (state & shift::kShift) what += " +shift";
        if (state & shift::kCtrl) what += " +ctrl";
        if (state & shift::kAlt) what += " +alt";
        FSeen.push_back(FName + ": " + what);
    }
    // Only the right button is marked. The modifiers are passed on and so come last, as in "a:
    // press 47,28 right +shift".
    void Note(const std::string& what, const MouseEvent& mouse) {
        Note(what + " " + std::to_string(mouse.position.x) + "," + std::to_string(mouse.position.y) +
                 (mouse.button == MouseButton::Right ? " right" : ""),
             mouse.shift);
    }

    std::string FName;
    // Grows in order of arrival until Take empties it.
    std::vector<std::string> FSeen;
};

} // namespace kv::winsys::testing
