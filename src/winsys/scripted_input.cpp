/*
 * Turns scripted operator actions into events and feeds them, first in first out, to the `deliver`
 * a derived desktop supplies. The input calls only append to one queue, which `deliverNext`
 * empties an event at a time; `sendMessage` alone bypasses it.
 */
#include "winsys/scripted_input.h"

namespace kv::winsys {

namespace {

InputEvent inputEvent(InputKind kind, int key, ShiftState state, Point position = {},
                      MouseButton button = MouseButton::Left, bool translated = false) {
    InputEvent made;
    made.kind = kind;
    made.key = key;
    made.state = state;
    made.position = position;
    made.button = button;
    made.translated = translated;
    return made;
}

} // namespace

void ScriptedInput::keyDown(int key, ShiftState state) {
    input_.push_back(inputEvent(InputKind::KeyDown, key, state));
}

void ScriptedInput::keyUp(int key, ShiftState state) {
    input_.push_back(inputEvent(InputKind::KeyUp, key, state));
}

void ScriptedInput::pressKey(int key, ShiftState state) {
    keyDown(key, state);
    const bool plain = (state & (shift::kCtrl | shift::kAlt)) == 0;
    // The character is queued between key-down and key-up and marked translated, so that it
    // follows its key-down. Shift does not prevent it, Alt does. Ctrl with a letter gives its
    // place in the alphabet: Ctrl+C is 'C' - 'A' + 1 = 3. Other keys make no character here;
    // `type` queues those.
    if (plain && (key == keys::kSpace || key == keys::kBack || key == keys::kTab || key == keys::kEnter ||
                  key == keys::kEscape))
        input_.push_back(inputEvent(InputKind::Character, key, state, {}, {}, true));
    else if ((state & shift::kCtrl) && !(state & shift::kAlt) && key >= 'A' && key <= 'Z')
        input_.push_back(inputEvent(InputKind::Character, key - 'A' + 1, state, {}, {}, true));
    keyUp(key, state);
}

void ScriptedInput::type(std::string_view text) {
    // The cast keeps bytes above 127 positive: 0xC0 arrives as 192, not -64 where `char` is
    // signed.
    for (const char c : text)
        input_.push_back(inputEvent(InputKind::Character, static_cast<unsigned char>(c), shift::kNone));
}

void ScriptedInput::typeAlt(char typed) {
    input_.push_back(inputEvent(InputKind::AltCharacter, static_cast<unsigned char>(typed), shift::kAlt));
}

void ScriptedInput::mouseDown(Point screen, MouseButton button, ShiftState state) {
    input_.push_back(inputEvent(InputKind::MouseDown, 0, state, screen, button));
}

void ScriptedInput::mouseUp(Point screen, MouseButton button, ShiftState state) {
    input_.push_back(inputEvent(InputKind::MouseUp, 0, state, screen, button));
}

void ScriptedInput::mouseMove(Point screen, ShiftState state) {
    input_.push_back(inputEvent(InputKind::MouseMove, 0, state, screen, MouseButton::Left));
}

void ScriptedInput::mouseWheel(Point screen, int delta, ShiftState state) {
    InputEvent turned = inputEvent(InputKind::MouseWheel, 0, state, screen);
    turned.wheelDelta = delta;
    input_.push_back(turned);
}

void ScriptedInput::click(Point screen, MouseButton button) {
    mouseDown(screen, button);
    mouseUp(screen, button);
}

void ScriptedInput::doubleClick(Point screen, MouseButton button) {
    click(screen, button);
    // Takes the place of the second mouse-down, so a window sees one `MouseDown` and two `MouseUp`
    // events.
    input_.push_back(inputEvent(InputKind::MouseDoubleClick, 0, shift::kNone, screen, button));
    mouseUp(screen, button);
}

void ScriptedInput::postMessage(const WindowMessage& message) {
    InputEvent posted = inputEvent(InputKind::PostedMessage, 0, shift::kNone);
    posted.message = message;
    input_.push_back(posted);
}

void ScriptedInput::sendMessage(const WindowMessage& message) {
    InputEvent sent = inputEvent(InputKind::SentMessage, 0, shift::kNone);
    sent.message = message;
    deliver(sent);
}

bool ScriptedInput::deliverNext() {
    if (input_.empty()) return false;
    // Taken off first: delivering may run a nested loop that takes the rest.
    const InputEvent event = input_.front();
    // `event` must be a copy, as this destroys the queue's own element.
    input_.pop_front();
    deliver(event);
    return true;
}

void ScriptedInput::deliverInput() {
    // The queue is tested afresh each time, so input that a handler queues during delivery is
    // delivered in this same call.
    while (deliverNext()) {
    }
}

} // namespace kv::winsys
