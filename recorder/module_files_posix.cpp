#include "recorder/module_files.h"

#include <dlfcn.h>

namespace kv::recorder {

const char* const kRealModuleName = "recorded/pt_Kolvane.so";

std::string RecorderFolder() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void*>(&RecorderFolder), &info) || !info.dli_fname) return {};
    const std::string path = info.dli_fname;
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void* OpenLibrary(const std::string& path, std::string& whyNot) {
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        whyNot = error ? error : "unknown reason";
    }
    return library;
}

void* LibraryEntry(void* library, const char* name) { return dlsym(library, name); }

void CloseLibraryAtExit(void* library) { dlclose(library); }

} // namespace kv::recorder
