// Where the system has no screen (the office simulator on Linux), the program
// that loads the module can still look at the module's windows and work them
// as an operator would: it exports `KvAttachScreen`, and the module's
// headless desktop hands it this table when the desktop is made and null
// when it goes. Plain C types only, as the program and the module are built
// apart; a program reads no field beyond `size`.
#pragma once

#include <cstdint>

extern "C" {

struct KvScreenLink {
    std::uint32_t size; // of the table as the module was built
    void* screen;

    // Operator input, queued until `deliver`: a key pressed and released, text
    // typed (Windows-1251), a character typed with Alt, and the mouse (kind:
    // 0 down, 1 up, 2 move; button: 0 left, 1 right) at a screen point.
    void (*pressKey)(void* screen, std::int32_t key, std::uint32_t shift);
    void (*type)(void* screen, const char* text, std::uint32_t length);
    void (*typeAlt)(void* screen, char typed);
    void (*mouse)(void* screen, std::int32_t kind, std::int32_t x, std::int32_t y, std::int32_t button);
    // Delivers the queued input and what the windows make of each event.
    void (*deliver)(void* screen);

    // The screen's clock: timers fall due on the way, and the module's "now"
    // moves with it. `setTime` takes a day count since 1899-12-30.
    void (*advance)(void* screen, std::int64_t milliseconds);
    void (*setTime)(void* screen, double dayCount);

    // The screen with the module's visible windows, written to a file (PNG);
    // 0 when it could not be written.
    std::int32_t (*savePicture)(void* screen, const char* path);
    // Visible windows, topmost first: how many, and one's caption (cut to
    // fit `capacity` with its terminating zero) and outer bounds (left, top,
    // right, bottom); 0 for an index out of range.
    std::int32_t (*windowCount)(void* screen);
    std::int32_t (*windowInfo)(void* screen, std::int32_t index, char* caption, std::uint32_t capacity,
                               std::int32_t* bounds);

    // Where the input comes from while a modal window of the module waits:
    // whenever the window's loop has handled all it had, it calls `next`,
    // which does what the program does next and answers 1, or 0 when nothing
    // more will come (the loop then ends as a loop without input does).
    // Input queued meanwhile is the loop's to deliver: `deliver` leaves it.
    // Null `next`: none, as before the program gave one.
    void (*setInputSource)(void* screen, std::int32_t (*next)(void* context), void* context);
    // The name of the focused control of the active window (the highlighted
    // item of a menu), cut to fit `capacity` with its terminating zero; 0
    // when no window of the module is active.
    std::int32_t (*focusName)(void* screen, char* name, std::uint32_t capacity);

    // The screen as `savePicture` draws it, for a program that shows it in a
    // window of its own: its size, and its pixels (0xAARRGGBB, top row
    // first) into room for `width` by `height` of them; 0 when the size is
    // not the screen's. Null where the system shows the windows itself.
    void (*screenSize)(void* screen, std::int32_t* width, std::int32_t* height);
    std::int32_t (*copyPicture)(void* screen, std::uint32_t* pixels, std::int32_t width, std::int32_t height);
};

using KvAttachScreenFunction = void (*)(const KvScreenLink* link);

} // extern "C"

namespace kv::winsys {
inline constexpr char kAttachScreenSymbol[] = "KvAttachScreen";
// Where the system has the screen (Windows), the program asks a window of the
// module for its focused control's name by this registered message: wparam
// the room, lparam the room's address; answers 1 when it wrote the name.
inline constexpr char kFocusNameMessage[] = "KvFocusName";
} // namespace kv::winsys
