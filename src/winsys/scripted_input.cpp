/*
 * Turns each call into one or more events at the back of a single queue and hands them, oldest
 * first, to the deliver of the derived class. Queuing alone reaches no window: that waits for
 * deliverNext, which takes one event, or deliverInput, which repeats it until the queue is empty.
 */
#include "winsys/scripted_input.h"

namespace kv::winsys {

void ScriptedInput::keyDown(int key, shift_state state) {
    input_.push_back({InputKind::key_down, key, state, {}, {}});
}

void ScriptedInput::keyUp(int key, shift_state state) {
    input_.push_back({InputKind::key_up, key, state, {}, {}});
}

void ScriptedInput::pressKey(int key, shift_state state) {
    keyDown(key, state);
    // Shift does not stop a key from typing its character, but Ctrl or Alt does. Ctrl with a
    // letter types a control code instead: Ctrl+C gives 'C' - 'A' + 1 = 3. A plain letter gets no
    // character here; type queues those.
    const bool plain = (state & (shift::ctrl | shift::alt)) == 0;
    if (plain && (key == keys::space || key == keys::back || key == keys::tab || key == keys::enter ||
                  key == keys::escape))
        input_.push_back({InputKind::character, key, state, {}, {}, true});
    else if ((state & shift::ctrl) && !(state & shift::alt) && key >= 'A' && key <= 'Z')
        input_.push_back({InputKind::character, key - 'A' + 1, state, {}, {}, true});
    keyUp(key, state);
}

void ScriptedInput::type(std::string_view text) {
    // Going through unsigned char keeps upper bytes positive: 0xC0 is queued as 192, not as -64
    // where char is signed.
    for (const char c : text)
        input_.push_back({InputKind::character, static_cast<unsigned char>(c), shift::none, {}, {}});
}

void ScriptedInput::typeAlt(char typed) {
    input_.push_back({InputKind::alt_character, static_cast<unsigned char>(typed), shift::alt, {}, {}});
}

void ScriptedInput::mouseDown(Point screen, MouseButton button, shift_state state) {
    input_.push_back({InputKind::mouse_down, 0, state, screen, button});
}

void ScriptedInput::mouseUp(Point screen, MouseButton button, shift_state state) {
    input_.push_back({InputKind::mouse_up, 0, state, screen, button});
}

void ScriptedInput::mouseMove(Point screen, shift_state state) {
    input_.push_back({InputKind::mouse_move, 0, state, screen, MouseButton::left});
}

void ScriptedInput::click(Point screen, MouseButton button) {
    mouseDown(screen, button);
    mouseUp(screen, button);
}

void ScriptedInput::doubleClick(Point screen, MouseButton button) {
    click(screen, button);
    input_.push_back({InputKind::mouse_double_click, 0, shift::none, screen, button});
    mouseUp(screen, button);
}

bool ScriptedInput::deliverNext() {
    if (input_.empty()) return false;
    // Taken off first: delivering may run a nested loop that takes the rest.
    const InputEvent event = input_.front();
    input_.pop_front();
    deliver(event);
    return true;
}

void ScriptedInput::deliverInput() {
    // The queue is tested afresh after each event, so input that a handler queues meanwhile is
    // delivered in this run too.
    while (deliverNext()) {
    }
}

} // namespace kv::winsys
