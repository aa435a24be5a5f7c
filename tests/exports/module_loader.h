// Loads the built module through the platform's dynamic-library loader and
// resolves its three exports, as a host does.
#pragma once

#include "platform/platform.h"
#include "plugin/pt_api.h"

#include <memory>
#include <string>

namespace kv::testing {

using tInitialize = decltype(&PT_Initialize);
using tFinalize = decltype(&PT_Finalize);
using tProcessMessage = decltype(&PT_ProcessMessage);

struct LoadedModule {
    std::unique_ptr<platform::DynamicLibrary> library;
    tInitialize initialize = nullptr;
    tFinalize finalize = nullptr;
    tProcessMessage processMessage = nullptr;

    // The module is built beside the test program.
    static LoadedModule load() {
        LoadedModule m;
        const std::string path = platform::extractFileDir(platform::hostProgramPath()) + KV_MODULE_FILE_NAME;
        m.library = platform::DynamicLibrary::open(path);
        if (m.library) {
            m.initialize = m.library->entryPoint<tInitialize>("PT_Initialize");
            m.finalize = m.library->entryPoint<tFinalize>("PT_Finalize");
            m.processMessage = m.library->entryPoint<tProcessMessage>("PT_ProcessMessage");
        }
        return m;
    }

    bool complete() const { return library && initialize && finalize && processMessage; }
};

} // namespace kv::testing
