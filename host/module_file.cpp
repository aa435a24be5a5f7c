/*
 * Opens a library, looks up its entry points by name and returns both as one value. A failure at
 * either step puts its reason in whyNot and drops the partly filled LoadedModule, which releases
 * any library already opened.
 */
#include "host/module_file.h"

namespace kv::host {
namespace {

// Each name brings its own leading space, so with only Finalize null the caller's text ends "an
// export of PT_Finalize".
std::string MissingExports(const ModuleExports& exports) {
    std::string missing;
    if (!exports.Initialize) missing += " PT_Initialize";
    if (!exports.Finalize) missing += " PT_Finalize";
    if (!exports.ProcessMessage) missing += " PT_ProcessMessage";
    return missing;
}

} // namespace

std::optional<LoadedModule> LoadModuleFile(const std::string& path, std::string& whyNot) {
    LoadedModule module;
    module.Path = path;
    module.Library = platform::DynamicLibrary::open(path, whyNot);
    if (!module.Library) return std::nullopt;
    auto& exports = module.Exports;
    exports.Initialize = module.Library->entryPoint<decltype(exports.Initialize)>("PT_Initialize");
    exports.Finalize = module.Library->entryPoint<decltype(exports.Finalize)>("PT_Finalize");
    exports.ProcessMessage =
        module.Library->entryPoint<decltype(exports.ProcessMessage)>("PT_ProcessMessage");
    if (!exports.Complete()) {
        whyNot = "it lacks an export of" + MissingExports(exports);
        return std::nullopt;
    }
    return module;
}

} // namespace kv::host
