// Gives a test the module-wide state (plugin/descriptor.h) to itself and puts
// back what it found, so tests leak nothing into each other. Either as loading
// the library leaves the module (classes registered; the test may initialize
// it, and whatever it leaves initialized is finalized), or as PT_Initialize
// leaves the frame without going through the exports (a host callback, a blank
// class and an object registry).
//
// Declare it after the HostSimulator it talks to, so the registry (whose
// session proxies tell the host when they go) is emptied while the host still
// listens.
#pragma once

#include "fake_blank_class.h"
#include "host/host_simulator.h"
#include "plugin/descriptor.h"
#include "plugin/headless_form.h"
#include "plugin/plugin_entry.h"

#include <memory>

namespace kv::testing {

class ScopedModule {
public:
    struct StartedTag {};
    static constexpr StartedTag kStarted{};

    // Registered: RegisterPlugin with these classes and no hooks.
    explicit ScopedModule(const plugin::tBlankClass* blankClass,
                          const plugin::tFormClass* formClass = &HeadlessForms())
        : Saved(std::exchange(plugin::Descriptor(), {})), Finalizes(true) {
        plugin::RegisterPlugin(blankClass, formClass, nullptr, nullptr, nullptr);
    }

    // Started: the frame as PT_Initialize leaves it, with no form.
    ScopedModule(StartedTag, tHostCallback callback,
                 const plugin::tBlankClass* blankClass = &FakeBlankClass::Class())
        : Saved(std::exchange(plugin::Descriptor(), {})), Finalizes(false) {
        plugin::tPluginDescriptor& d = plugin::Descriptor();
        d.HostCallback = callback;
        d.BlankClass = blankClass;
        d.Registry = std::make_shared<plugin::tObjectManager>();
    }

    ~ScopedModule() {
        if (Finalizes && plugin::ObjectManagerSlot()) {
            std::int32_t ignored;
            plugin::Finalize(&ignored);
        }
        plugin::ObjectManagerSlot().reset();
        plugin::Descriptor() = std::move(Saved);
    }

    ScopedModule(const ScopedModule&) = delete;
    ScopedModule& operator=(const ScopedModule&) = delete;

    plugin::tObjectManager& Manager() const { return *plugin::ObjectManager(); }

    static const plugin::tHeadlessFormClass& HeadlessForms() {
        static const plugin::tHeadlessFormClass kForms;
        return kForms;
    }

private:
    plugin::tPluginDescriptor Saved;
    bool Finalizes;
};

// The simulator and a started module together, in the order their lifetimes
// need.
struct SimulatedHost {
    explicit SimulatedHost(const plugin::tBlankClass* blankClass = &FakeBlankClass::Class())
        : Frame(ScopedModule::kStarted, &host::HostSimulator::Callback, blankClass) {}

    host::HostSimulator Host;
    ScopedModule Frame;

    host::Office& Office() { return Host.GetOffice(); }
};

} // namespace kv::testing
