// A stand-in for the log-server client library, for the log's tests. It keeps
// a record of everything done to it in "log_client_record.txt" beside its own
// file, one call per line, fields separated by '|':
//
//     load                                 the library was loaded
//     init|<settings>|<number>             DLL_Initialize
//     send|<date-time>|<host>|<module>|<prefix>|<text>
//     done                                 DLL_Finalize
//     unload                               the library was unloaded
//
// The settings text decides its answers: "send=N" makes DLL_MessageToLogServer
// answer the byte N (0 by default); DLL_Initialize answers 1.
//
// KvTestOnSend(callback) makes every DLL_MessageToLogServer call `callback`
// with the line (not again from inside it), as a client that calls back into
// its host while it sends would.
//
// Built with KV_LOG_CLIENT_WITHOUT_FINALIZE it lacks DLL_Finalize, as a broken
// or foreign library would.
#include "platform/calling_convention.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#define KV_CLIENT_EXPORT extern "C" __declspec(dllexport)
#else
#include <dlfcn.h>
#define KV_CLIENT_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

constexpr const char* kRecordName = "log_client_record.txt";

std::uint8_t SendAnswer = 0;

using OnSend = void (*)(const char* text);
OnSend SendCallback = nullptr;
bool InCallback = false;

// The record file: the folder of this library's own file plus kRecordName.
bool RecordPath(char* path, std::size_t size) {
    char self[4096] = {};
#ifdef _WIN32
    HMODULE module = nullptr;
    if (!::GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                                  GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                              reinterpret_cast<LPCSTR>(&RecordPath), &module))
        return false;
    if (::GetModuleFileNameA(module, self, sizeof self) == 0) return false;
#else
    Dl_info info{};
    if (::dladdr(reinterpret_cast<void*>(&RecordPath), &info) == 0 || !info.dli_fname) return false;
    std::snprintf(self, sizeof self, "%s", info.dli_fname);
#endif
    char* end = std::strrchr(self, '/');
    if (char* back = std::strrchr(self, '\\'); back && (!end || back > end)) end = back;
    const int folder = end ? static_cast<int>(end - self + 1) : 0;
    const int written = std::snprintf(path, size, "%.*s%s", folder, self, kRecordName);
    return written > 0 && static_cast<std::size_t>(written) < size;
}

void Record(const char* line) {
    char path[4200];
    if (!RecordPath(path, sizeof path)) return;
    if (std::FILE* file = std::fopen(path, "ab")) {
        std::fputs(line, file);
        std::fputs("\n", file);
        std::fclose(file);
    }
}

const char* OrEmpty(const char* text) { return text ? text : ""; }

struct LoadRecorder {
    LoadRecorder() { Record("load"); }
    ~LoadRecorder() { Record("unload"); }
    LoadRecorder(const LoadRecorder&) = delete;
    LoadRecorder& operator=(const LoadRecorder&) = delete;
};

const LoadRecorder kRecorder;

} // namespace

KV_CLIENT_EXPORT std::uint8_t KV_STDCALL DLL_Initialize(const char* settings, std::int32_t number) {
    char line[1024];
    std::snprintf(line, sizeof line, "init|%s|%d", OrEmpty(settings), static_cast<int>(number));
    Record(line);
    if (const char* send = settings ? std::strstr(settings, "send=") : nullptr)
        SendAnswer = static_cast<std::uint8_t>(std::atoi(send + 5));
    return 1;
}

#ifndef KV_LOG_CLIENT_WITHOUT_FINALIZE
KV_CLIENT_EXPORT void KV_STDCALL DLL_Finalize() { Record("done"); }
#endif

KV_CLIENT_EXPORT std::uint8_t KV_STDCALL DLL_MessageToLogServer(double dateTime, const char* hostName,
                                                                const char* moduleName, const char* prefix,
                                                                const char* text) {
    char line[1024];
    std::snprintf(line, sizeof line, "send|%.17g|%s|%s|%s|%s", dateTime, OrEmpty(hostName),
                  OrEmpty(moduleName), OrEmpty(prefix), OrEmpty(text));
    Record(line);
    if (SendCallback && !InCallback) {
        InCallback = true;
        SendCallback(OrEmpty(text));
        InCallback = false;
    }
    return SendAnswer;
}

KV_CLIENT_EXPORT void KvTestOnSend(OnSend callback) { SendCallback = callback; }
