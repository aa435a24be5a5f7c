/*
 * Routes each log line through client function pointers resolved once during construction, falling
 * back to the inherited file writers. ClientSend doubles as the switch: while it is null, sending
 * fails at once and the line goes to the file. The pointers are set and cleared together, and they
 * stay valid only while ClientLib keeps the library loaded.
 */
#include "log/uni_log.h"

#include "platform/clock.h"

namespace kv::log {
namespace {

std::unique_ptr<platform::DynamicLibrary> OpenClientLibrary(const std::string& hostFolder) {
    const std::string name(kLogClientLibrary);
    if (auto library = platform::DynamicLibrary::open(name)) return library;
    if (hostFolder.empty()) return nullptr;
    return platform::DynamicLibrary::open(hostFolder + name);
}

} // namespace

tUniLog::tUniLog(std::string namePattern, std::string_view settings, tLogSource source)
    : tTimeSeparatedFileLog(std::move(namePattern)), Source(std::move(source)) {
    // Done in the body because LoadClient reads Source, which is initialized after the other
    // members.
    if (!settings.empty()) LoadClient(settings);
}

tUniLog::~tUniLog() {
    // Runs before ClientLib is destroyed, so the code is still loaded; after AbandonClient the
    // pointer is null and nothing is called.
    if (ClientDone) ClientDone();
}

void tUniLog::AbandonClient() noexcept {
    ForgetEntryPoints();
    // release() gives up ownership without running the destructor, which would otherwise unload
    // the library.
    static_cast<void>(ClientLib.release());
}

void tUniLog::ForgetEntryPoints() noexcept {
    ClientInit = nullptr;
    ClientDone = nullptr;
    ClientSend = nullptr;
}

void tUniLog::LoadClient(std::string_view settings) {
    ClientLib = OpenClientLibrary(Source.HostFolder);
    if (!ClientLib) return;
    ClientInit = ClientLib->entryPoint<tLogClientInitialize>("DLL_Initialize");
    ClientDone = ClientLib->entryPoint<tLogClientFinalize>("DLL_Finalize");
    ClientSend = ClientLib->entryPoint<tLogClientSend>("DLL_MessageToLogServer");
    if (!ClientInit || !ClientDone || !ClientSend) {
        // Cleared before the unload, so no pointer into the library outlives it.
        ForgetEntryPoints();
        ClientLib.reset();
        return;
    }
    const std::string text(settings);
    LastSent = ClientInit(text.c_str(), kLogClientInitNumber);
}

bool tUniLog::SendToClient(double dateTime, std::string_view prefix, std::string_view text) {
    if (!ClientSend) return false;
    // A string_view need not end in a zero, so the client gets terminated copies.
    const std::string prefixText(prefix);
    const std::string lineText(text);
    const std::uint8_t answer =
        ClientSend(dateTime, Source.HostExeName.c_str(), Source.ModuleFileName.c_str(), prefixText.c_str(),
                   lineText.c_str());
    LastSent = answer;
    return answer != 0;
}

bool tUniLog::Write(std::string_view text) {
    return SendToClient(platform::now(), {}, text) || tTimeSeparatedFileLog::Write(text);
}

bool tUniLog::WriteTo(std::string_view text, std::string_view prefix) {
    return SendToClient(platform::now(), prefix, text) || tTimeSeparatedFileLog::WriteTo(text, prefix);
}

bool tUniLog::WriteRaw(std::string_view text) {
    return SendToClient(0.0, {}, text) || tTimeSeparatedFileLog::WriteRaw(text);
}

bool tUniLog::WriteRawTo(std::string_view text, std::string_view prefix) {
    return SendToClient(0.0, prefix, text) || tTimeSeparatedFileLog::WriteRawTo(text, prefix);
}

} // namespace kv::log
