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
    std::unique_ptr<platform::DynamicLibrary> Library;
    tInitialize Initialize = nullptr;
    tFinalize Finalize = nullptr;
    tProcessMessage ProcessMessage = nullptr;

    // The module is built beside the test program.
    static LoadedModule Load() {
        LoadedModule m;
        const std::string path = platform::extractFileDir(platform::hostProgramPath()) + KV_MODULE_FILE_NAME;
        m.Library = platform::DynamicLibrary::open(path);
        if (m.Library) {
            m.Initialize = m.Library->entryPoint<tInitialize>("PT_Initialize");
            m.Finalize = m.Library->entryPoint<tFinalize>("PT_Finalize");
            m.ProcessMessage = m.Library->entryPoint<tProcessMessage>("PT_ProcessMessage");
        }
        return m;
    }

    bool Complete() const { return Library && Initialize && Finalize && ProcessMessage; }
};

} // namespace kv::testing
