// pt-host diff: the same scenarios through two builds of the module, each in
// turn loaded, run scenario by scenario in a fresh office, finalized and
// unloaded, and the differences of their transcripts shown. A recording's
// raw steps run without their recorded replies, so a reply that differs
// shows in the transcripts instead of stopping the run.
#pragma once

#include "host/host_simulator.h"

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace kv::host {

struct DiffRun {
    std::string OldModule;
    std::string NewModule;
    std::vector<std::string> Files;
    std::string StoreDir;
    // Makes a fresh simulator the office of one scenario; the new module's
    // scenarios run in PrepareNewOffice's where one is given (what another
    // office's answers change).
    std::function<void(HostSimulator&)> PrepareOffice;
    std::function<void(HostSimulator&)> PrepareNewOffice;
};

// The exit codes of pt-host diff.
struct DiffExit {
    static constexpr int kSame = 0;
    static constexpr int kDiffer = 1;
    static constexpr int kBadInput = 2;
};

// Writes the differences to `out` and why it could not compare to `err`;
// answers one of DiffExit.
int RunDiff(const DiffRun& run, std::ostream& out, std::ostream& err);

} // namespace kv::host
