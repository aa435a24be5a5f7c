// Puts the frame in the state PT_Initialize leaves it in (a host callback, a
// blank class, an object registry) for the life of a test, without going
// through the exports, and puts back what it found.
//
// Declare it after the HostSimulator it talks to, so the registry (whose
// session proxies tell the host when they go) is emptied while the host still
// listens.
#pragma once

#include "credit/mtfCreSpravka.h"
#include "host/host_simulator.h"
#include "plugin/descriptor.h"

#include <memory>

namespace kv::testing {

class ScopedFrame {
public:
    explicit ScopedFrame(tHostCallback callback = &host::HostSimulator::Callback,
                         const plugin::tBlankClass* blankClass = &credit::tCreditSpravkaMTFClass::Class())
        : SavedCallback(plugin::Descriptor().HostCallback), SavedBlankClass(plugin::Descriptor().BlankClass),
          SavedManager(std::move(plugin::ObjectManagerSlot())) {
        plugin::Descriptor().HostCallback = callback;
        plugin::Descriptor().BlankClass = blankClass;
        plugin::ObjectManagerSlot() = std::make_shared<plugin::tObjectManager>();
    }

    ~ScopedFrame() {
        plugin::ObjectManagerSlot().reset();
        plugin::ObjectManagerSlot() = std::move(SavedManager);
        plugin::Descriptor().HostCallback = SavedCallback;
        plugin::Descriptor().BlankClass = SavedBlankClass;
    }

    ScopedFrame(const ScopedFrame&) = delete;
    ScopedFrame& operator=(const ScopedFrame&) = delete;

    plugin::tObjectManager& Manager() const { return *plugin::ObjectManager(); }

private:
    tHostCallback SavedCallback;
    const plugin::tBlankClass* SavedBlankClass;
    std::shared_ptr<plugin::tObjectManager> SavedManager;
};

// The simulator and the frame together, in the order their lifetimes need.
struct SimulatedHost {
    host::HostSimulator Host;
    ScopedFrame Frame;

    host::Office& Office() { return Host.office(); }
};

} // namespace kv::testing
