// The log the module uses: a time-separated file log that first offers every
// line to an optional log-server client library and writes the file only when
// the client does not take the line.
#pragma once

#include "log/time_separated_file_log.h"
#include "platform/calling_convention.h"
#include "platform/platform.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kv::log {

// The log-server client library, looked for by the system's search rules and
// then in the host program's folder.
#ifdef _WIN32
inline constexpr std::string_view kLogClientLibrary = "Tolbrin.dll";
#else
inline constexpr std::string_view kLogClientLibrary = "Tolbrin.so";
#endif

// The client's entry points. Texts are zero-terminated; a nonzero byte
// answers "done" (the settings were taken, the line was taken).
extern "C" {
typedef std::uint8_t(KV_STDCALL* tLogClientInitialize)(const char* settings, std::int32_t number);
typedef void(KV_STDCALL* tLogClientFinalize)();
typedef std::uint8_t(KV_STDCALL* tLogClientSend)(double dateTime, const char* hostName,
                                                 const char* moduleName, const char* prefix,
                                                 const char* text);
}

// The number the client is initialized with after its settings text.
inline constexpr std::int32_t kLogClientInitNumber = 500;

// Who writes the log: what the client is told about the sender of each line,
// and where the host program lives.
struct tLogSource {
    std::string HostFolder;  // with its trailing separator; may be empty
    std::string HostExeName; // the host program's file name without folder
    std::string ModuleFileName;
};

class tUniLog : public tTimeSeparatedFileLog {
public:
    // An empty settings text means no client: the library is not even looked
    // for. A client that lacks an entry point is unloaded again and the log
    // writes files only.
    tUniLog(std::string namePattern, std::string_view settings, tLogSource source);
    ~tUniLog() override;

    // Each offers the line to the client first (the raw ones with date-time 0,
    // the others with platform::now()); the file is written only when there
    // is no client or it answers 0. The client is called outside Lock.
    bool Write(std::string_view text) override;
    bool WriteTo(std::string_view text, std::string_view prefix) override;
    bool WriteRaw(std::string_view text) override;
    bool WriteRawTo(std::string_view text, std::string_view prefix) override;

    // For the module's unload while the log still runs: the OS may have
    // finalized the client library already, so it is neither called nor
    // unloaded any more; the process's end reclaims it.
    void AbandonClient() noexcept;

private:
    void LoadClient(std::string_view settings);
    void ForgetEntryPoints() noexcept;
    bool SendToClient(double dateTime, std::string_view prefix, std::string_view text);

    std::unique_ptr<platform::DynamicLibrary> ClientLib;
    tLogClientInitialize ClientInit = nullptr;
    tLogClientFinalize ClientDone = nullptr;
    tLogClientSend ClientSend = nullptr;
    // Written by every thread that sends a line, hence atomic.
    std::atomic<std::uint8_t> LastSent{0};
    const tLogSource Source;
};

} // namespace kv::log
