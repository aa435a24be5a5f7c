#include "winsys/win32/input_messages.h"

#include "rtl/cp1251.h"

#include <cstring>

namespace kv::winsys::win32 {
namespace {

// Flags in the lparam of a key message: bit 29 for Alt held, bit 30 for a key that was already
// down, bit 31 for a release.
constexpr LPARAM kAltDown = LPARAM{1} << 29;
constexpr LPARAM kWasDown = LPARAM{1} << 30;
constexpr LPARAM kReleased = LPARAM{1} << 31;

bool systemKey(ShiftState state) { return (state & shift::kAlt) != 0 && (state & shift::kCtrl) == 0; }

// Repeat count 1 and the key's scan code, as a single key stroke carries them.
LPARAM keyStroke(int key) {
    const UINT scan = ::MapVirtualKeyW(static_cast<UINT>(key), 0 /* virtual key to scan code */);
    // The scan code sits in bits 16 to 23 above the repeat count: scan code 0x1E gives 0x1E0001.
    return 1 | static_cast<LPARAM>((scan & 0xFF) << 16);
}

WPARAM mouseFlags(const InputEvent& event) {
    WPARAM flags = 0;
    if (event.state & shift::kShift) flags |= MK_SHIFT;
    if (event.state & shift::kCtrl) flags |= MK_CONTROL;
    if (event.kind == InputKind::MouseDown || event.kind == InputKind::MouseDoubleClick) {
        flags |= event.button == MouseButton::Left    ? MK_LBUTTON
                 : event.button == MouseButton::Right ? MK_RBUTTON
                                                      : MK_MBUTTON;
    }
    return flags;
}

UINT mouseButtonMessage(const InputEvent& event) {
    // Down, up and double click by button.
    static constexpr UINT kMessages[3][3] = {
        {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
        {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
        {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK},
    };
    const int action = event.kind == InputKind::MouseDown ? 0 : event.kind == InputKind::MouseUp ? 1 : 2;
    const int button = event.button == MouseButton::Left ? 0 : event.button == MouseButton::Right ? 1 : 2;
    return kMessages[button][action];
}

} // namespace

InputMessage keyboardMessage(const InputEvent& event) {
    const bool system = systemKey(event.state);
    const LPARAM alt = system ? kAltDown : 0;
    switch (event.kind) {
    case InputKind::KeyDown:
        return {system ? UINT{WM_SYSKEYDOWN} : UINT{WM_KEYDOWN}, static_cast<WPARAM>(event.key),
                keyStroke(event.key) | alt};
    case InputKind::KeyUp:
        return {system ? UINT{WM_SYSKEYUP} : UINT{WM_KEYUP}, static_cast<WPARAM>(event.key),
                keyStroke(event.key) | alt | kWasDown | kReleased};
    case InputKind::Character:
    case InputKind::AltCharacter: {
        // The windows are Unicode ones: the character goes as its UTF-16 unit
        // (every Windows-1251 character is a single one).
        const char32_t unit = cp1251::toUnicode(static_cast<char>(event.key & 0xFF));
        const bool withAlt = event.kind == InputKind::AltCharacter;
        return {withAlt ? UINT{WM_SYSCHAR} : UINT{WM_CHAR}, static_cast<WPARAM>(unit),
                1 | (withAlt ? kAltDown : 0)};
    }
    default:
        return {};
    }
}

InputMessage mouseMessage(const InputEvent& event, POINT client) {
    // The wheel's message carries its turn beside the flags, and the point on the screen.
    if (event.kind == InputKind::MouseWheel)
        return {WM_MOUSEWHEEL, MAKEWPARAM(mouseFlags(event), static_cast<WORD>(event.wheelDelta)),
                MAKELPARAM(event.position.x, event.position.y)};
    const UINT message = event.kind == InputKind::MouseMove ? UINT{WM_MOUSEMOVE} : mouseButtonMessage(event);
    return {message, mouseFlags(event), MAKELPARAM(client.x, client.y)};
}

ScopedShiftState::ScopedShiftState(const InputEvent& event) {
    if (!::GetKeyboardState(saved_)) return;
    BYTE keys[256];
    std::memcpy(keys, saved_, sizeof(keys));
    const auto set = [&keys](int key, bool down) { keys[key] = down ? 0x80 : 0; };
    set(VK_SHIFT, (event.state & shift::kShift) != 0);
    set(VK_LSHIFT, (event.state & shift::kShift) != 0);
    set(VK_CONTROL, (event.state & shift::kCtrl) != 0);
    set(VK_LCONTROL, (event.state & shift::kCtrl) != 0);
    set(VK_MENU, (event.state & shift::kAlt) != 0);
    set(VK_LMENU, (event.state & shift::kAlt) != 0);
    restore_ = ::SetKeyboardState(keys) != FALSE;
}

ScopedShiftState::~ScopedShiftState() {
    if (restore_) ::SetKeyboardState(saved_);
}

void pumpMessages() {
    MSG message{};
    // Timers wait for the loops, as they do on the headless desktop: a short
    // one would otherwise never let the queue run empty.
    const auto next = [&message] {
        // Two ranges, one on each side of WM_TIMER, leave out that message alone. The upper range
        // is tried only when the lower has nothing.
        return ::PeekMessageW(&message, nullptr, 0, WM_TIMER - 1, PM_REMOVE) ||
               ::PeekMessageW(&message, nullptr, WM_TIMER + 1, ~UINT{0}, PM_REMOVE);
    };
    while (next()) {
        // Taking WM_QUIT off the queue uses it up, so it is posted again with the same exit code.
        // Returning at once matters: another round would fetch it again without end.
        if (message.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        ::DispatchMessageW(&message);
    }
}

} // namespace kv::winsys::win32
