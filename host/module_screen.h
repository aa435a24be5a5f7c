// The module's screen as pt-host works it, through one table on both systems.
// Where the system has none, the module's desktop hands it over when the
// module makes its windows (the program exports the entry point it looks for)
// and takes it back when they go (module_screen_linked.cpp). On Windows the
// module's windows are the system's, made in this program's thread: the table
// then plays a keyboard and a mouse at them and photographs the real screen
// (module_screen_win32.cpp). Operator steps type, click and take pictures
// through it.
#pragma once

#include "winsys/screen_link.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::host {

struct ScreenWindow {
    std::string Caption; // Windows-1251
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
};

// The window the host hands the module as its main one, the owner of the
// module's windows: on Windows a real window of this program's, as the system
// makes no window owned by a handle that is none.
std::uint32_t HostWindow();

// The module's screen, or null while it shows no windows.
const KvScreenLink* ModuleScreen();

// Visible windows of the module, topmost first.
std::vector<ScreenWindow> ScreenWindows(const KvScreenLink& screen);

// The name of what has the focus in the module's active window (Windows-1251),
// or nothing when no window of the module is active.
std::optional<std::string> FocusName(const KvScreenLink& screen);

// What runs while a modal window of the module waits for input: called each
// time the window's loop has handled what it had, it does the program's next
// step and answers 1, or 0 when nothing more will come. It holds for the
// screens the module makes later, too; null: none.
using InputSource = std::int32_t (*)(void* context);
void SetInputSource(InputSource next, void* context);

} // namespace kv::host
