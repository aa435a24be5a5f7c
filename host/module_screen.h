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

} // namespace kv::host
