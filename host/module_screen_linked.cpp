// The screen the module's headless desktop lends pt-host where the system has
// none.
#include "host/module_screen.h"

namespace {
// The one screen of this program's one loaded module, and where its modal
// windows take their input from: the entry point below has no other way in.
struct LentScreen {
    const KvScreenLink* Link = nullptr;
    kv::host::InputSource Next = nullptr;
    void* Context = nullptr;

    void GiveInputSource() const {
        if (Link) Link->setInputSource(Link->screen, Next, Context);
    }
};
LentScreen Lent;
} // namespace

// The module's headless desktop looks for this entry point in the program
// that loaded it.
extern "C" __attribute__((visibility("default"))) void KvAttachScreen(const KvScreenLink* link) {
    // A table older than the fields this program calls is not used.
    Lent.Link = link && link->size >= sizeof(KvScreenLink) ? link : nullptr;
    Lent.GiveInputSource();
}

namespace kv::host {

// The headless desktop only keeps the number.
std::uint32_t HostWindow() { return 0x10; }

const KvScreenLink* ModuleScreen() { return Lent.Link; }

void SetInputSource(InputSource next, void* context) {
    Lent.Next = next;
    Lent.Context = context;
    Lent.GiveInputSource();
}

} // namespace kv::host
