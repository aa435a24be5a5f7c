#include "host/module_screen.h"

#include <array>

namespace {
// The one screen of this program's one loaded module.
const KvScreenLink* Attached = nullptr;
} // namespace

#if !defined(_WIN32)
// Windows has a screen of its own; elsewhere the module's headless desktop
// looks for this entry point in the program that loaded it.
extern "C" __attribute__((visibility("default"))) void KvAttachScreen(const KvScreenLink* link) {
    // A table older than the fields this program calls is not used.
    Attached = link && link->size >= sizeof(KvScreenLink) ? link : nullptr;
}
#endif

namespace kv::host {

const KvScreenLink* ModuleScreen() { return Attached; }

std::vector<ScreenWindow> ScreenWindows(const KvScreenLink& screen) {
    std::vector<ScreenWindow> windows;
    const std::int32_t count = screen.windowCount(screen.screen);
    for (std::int32_t i = 0; i < count; ++i) {
        std::array<char, 256> caption{};
        std::array<std::int32_t, 4> bounds{};
        if (!screen.windowInfo(screen.screen, i, caption.data(), caption.size(), bounds.data())) continue;
        windows.push_back({caption.data(), bounds[0], bounds[1], bounds[2], bounds[3]});
    }
    return windows;
}

} // namespace kv::host
