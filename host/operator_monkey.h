// The operator as a monkey at the credit enquiry's window: keys, characters,
// Alt-characters and clicks at random, now and then the host's own doings
// (showing, hiding, refreshing, saving and taking the order up again, a new
// order, the host's archive or postponement, time passing), with the office
// answering every request. The module runs in this process on its headless
// desktop (where the system has no screen), registered as the module's own
// file registers it, so its registry can be held against what the host made.
//
// Each action is three bytes, so a seeded generator and a fuzzer play the very
// same actions. After every action the module must still keep its promises:
// every answer a result code of the table, no half-changed blank (its status
// and history agree), a registry of exactly the blanks the host created and
// did not free, and the stored text of the order taken up again whenever the
// host does. A modal window (a menu, a question, a check list) takes the
// events queued with the one that opened it; with nothing left, the headless
// desktop ends its loop as starved, so no action waits for input.
#pragma once

#include "host/host_simulator.h"
#include "host/module_watch.h"
#include "host/scenario_runner.h"
#include "plugin/descriptor.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>
#include <vector>

namespace kv::winsys {
class HeadlessDesktop;
}

namespace kv::host {

class OperatorMonkey {
public:
    static constexpr std::size_t kActionSize = 3;

    // The module started, an order created and shown for editing; `storeDir`
    // is where the host keeps the texts it saves.
    explicit OperatorMonkey(const std::string& storeDir);
    ~OperatorMonkey();
    OperatorMonkey(const OperatorMonkey&) = delete;
    OperatorMonkey& operator=(const OperatorMonkey&) = delete;

    // Plays the actions `bytes` hold (kActionSize each; a shorter rest is
    // none) and checks the promises after each. Stops at the first broken one.
    void Play(std::span<const std::uint8_t> bytes);

    // What broke, with the action it broke after; empty while all holds.
    const std::vector<std::string>& Faults() const { return FFaults; }
    std::size_t Played() const { return FPlayed; }

private:
    void Act(std::uint8_t kind, std::uint8_t first, std::uint8_t second);
    void Operate(std::uint8_t kind, std::uint8_t first, std::uint8_t second);
    void HostStep(std::uint8_t which);
    void Steps(std::string_view script);
    void Check(std::uint8_t kind, std::uint8_t first, std::uint8_t second);
    std::optional<std::string> RegistryFault() const;
    winsys::HeadlessDesktop* Screen() const;

    plugin::tPluginDescriptor Saved;
    HostSimulator Simulator;
    ModuleWatch Watch;
    std::ostringstream Out;
    ScenarioRunner Runner;
    std::vector<std::string> FFaults;
    std::size_t FPlayed = 0;
    std::size_t Queued = 0;
};

} // namespace kv::host
