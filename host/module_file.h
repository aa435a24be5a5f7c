// A module file loaded as a host loads it: the library and its three exports,
// held together so the exports cannot outlive the library.
#pragma once

#include "host/scenario_runner.h"
#include "platform/platform.h"

#include <memory>
#include <optional>
#include <string>

namespace kv::host {

struct LoadedModule {
    std::unique_ptr<platform::DynamicLibrary> Library;
    ModuleExports Exports;
    std::string Path;
};

// The module at `path` with all three exports, or nothing with the reason
// (the system's, or the exports it lacks) in `whyNot`.
std::optional<LoadedModule> LoadModuleFile(const std::string& path, std::string& whyNot);

} // namespace kv::host
