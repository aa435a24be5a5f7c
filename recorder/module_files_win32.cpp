#include "recorder/module_files.h"

#include <windows.h>

namespace kv::recorder {

const char* const kRealModuleName = "recorded\\pt_Kolvane.dll";

std::string RecorderFolder() {
    HMODULE self = nullptr;
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                            reinterpret_cast<LPCSTR>(&RecorderFolder), &self))
        return {};
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    const std::string full(path, length);
    const std::size_t slash = full.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
}

void* OpenLibrary(const std::string& path, std::string& whyNot) {
    HMODULE library = LoadLibraryA(path.c_str());
    if (!library) {
        char text[512] = {};
        const DWORD code = GetLastError();
        FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                       sizeof text, nullptr);
        whyNot = text[0] ? text : "error " + std::to_string(code);
        while (!whyNot.empty() && (whyNot.back() == '\n' || whyNot.back() == '\r'))
            whyNot.pop_back();
    }
    return reinterpret_cast<void*>(library);
}

void* LibraryEntry(void* library, const char* name) {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

// The system forbids unloading a library while it unloads another: the real
// module goes with the process.
void CloseLibraryAtExit(void*) {}

} // namespace kv::recorder
