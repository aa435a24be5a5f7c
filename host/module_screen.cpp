/*
 * Turns the screen table's calls, which fill fixed buffers and answer zero for nothing, into
 * vectors and optional strings.
 */
#include "host/module_screen.h"

#include <array>

namespace kv::host {

std::vector<ScreenWindow> ScreenWindows(const KvScreenLink& screen) {
    std::vector<ScreenWindow> windows;
    const std::int32_t count = screen.windowCount(screen.screen);
    for (std::int32_t i = 0; i < count; ++i) {
        std::array<char, 256> caption{};
        std::array<std::int32_t, 4> bounds{};
        // A window the table cannot describe is skipped, so positions in the result may differ
        // from the table's indexes.
        if (!screen.windowInfo(screen.screen, i, caption.data(), caption.size(), bounds.data())) continue;
        windows.push_back({caption.data(), bounds[0], bounds[1], bounds[2], bounds[3]});
    }
    return windows;
}

std::optional<std::string> FocusName(const KvScreenLink& screen) {
    std::array<char, 256> name{};
    if (!screen.focusName(screen.screen, name.data(), name.size())) return std::nullopt;
    return std::string(name.data());
}

} // namespace kv::host
