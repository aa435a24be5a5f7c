// The module's screen as pt-host sees it where the system has none: the
// module's desktop hands it over when the module makes its windows (the
// program exports the entry point it looks for) and takes it back when they
// go. Operator steps type, click and take pictures through it.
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

// The link the module handed over, or null while it shows no windows.
const KvScreenLink* ModuleScreen();

// Visible windows of the module, topmost first.
std::vector<ScreenWindow> ScreenWindows(const KvScreenLink& screen);

} // namespace kv::host
