// The screen the module's headless desktop lends pt-host where the system has
// none.
#include "host/module_screen.h"

namespace {
// The one screen of this program's one loaded module.
const KvScreenLink* Attached = nullptr;
} // namespace

// The module's headless desktop looks for this entry point in the program
// that loaded it.
extern "C" __attribute__((visibility("default"))) void KvAttachScreen(const KvScreenLink* link) {
    // A table older than the fields this program calls is not used.
    Attached = link && link->size >= sizeof(KvScreenLink) ? link : nullptr;
}

namespace kv::host {

// The headless desktop only keeps the number.
std::uint32_t HostWindow() { return 0x10; }

const KvScreenLink* ModuleScreen() { return Attached; }

} // namespace kv::host
