#include "log/module_log.h"

#include "log/uni_log.h"
#include "platform/platform.h"
#include "rtl/format.h"
#include "rtl/ini_file.h"

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>

namespace kv::log {
namespace {

// The host's folder and the module's name go into double-quoted literal parts
// of the pattern; the outer quotes belong to the template.
constexpr std::string_view kNamePatternTemplate = R"("%sLogs\"YYYY"_"MM"_"DD"\"HH"_%s.log")";

struct ModuleLogState {
    // Guards the pointer only. A writer takes its own reference to the log and
    // writes without the lock, so the log-server client it calls may call the
    // module back (write, or even stop the log) without deadlock; a stopped log
    // is destroyed when its last writer lets go of it.
    std::shared_mutex Guard;
    std::shared_ptr<tUniLog> ModuleLog;

    // A log the host never stopped goes at unload without its client: the
    // client library may be finalized already, and calling into it then is
    // not safe.
    ~ModuleLogState() {
        if (ModuleLog) ModuleLog->AbandonClient();
    }
};

ModuleLogState& State() {
    static ModuleLogState state;
    return state;
}

std::string FileNameOf(std::string_view path) {
    return std::string(path.substr(platform::extractFileDir(path).size()));
}

// A double quote of the text's own would close the literal part it stands in;
// it is written as a single-quoted literal between two double-quoted parts.
std::string AsQuotedLiteral(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '"') {
            out += R"("'"'")";
        } else {
            out += c;
        }
    }
    return out;
}

std::string NamePattern(std::string_view hostFolder, std::string_view moduleFileName) {
    return kv::format(kNamePatternTemplate, AsQuotedLiteral(hostFolder), AsQuotedLiteral(moduleFileName));
}

std::string LogServerSettings(std::string_view hostProgramPath, std::string_view moduleFileName) {
    const std::string iniPath = platform::changeFileExt(hostProgramPath, ".ini");
    return IniFile::load(platform::readFile(iniPath)).readString("Debug", moduleFileName, "");
}

// The log starts its client (foreign code) as it is made: made outside the lock.
std::shared_ptr<tUniLog> MakeLog(std::string_view hostProgramPath, std::string_view modulePath) {
    const std::string moduleFileName = FileNameOf(modulePath);
    if (moduleFileName.empty()) return nullptr;
    tLogSource source{platform::extractFileDir(hostProgramPath), FileNameOf(hostProgramPath), moduleFileName};
    std::string pattern = NamePattern(source.HostFolder, moduleFileName);
    const std::string settings = LogServerSettings(hostProgramPath, moduleFileName);
    return std::make_shared<tUniLog>(std::move(pattern), settings, std::move(source));
}

std::shared_ptr<tUniLog> CurrentLog(ModuleLogState& state) {
    const std::shared_lock guard(state.Guard);
    return state.ModuleLog;
}

} // namespace

void StartLog() noexcept {
    try {
        StartLog(platform::hostProgramPath(), platform::moduleFilePath());
    } catch (...) {
    }
}

void StartLog(std::string_view hostProgramPath, std::string_view modulePath) noexcept {
    ModuleLogState& state = State();
    try {
        if (CurrentLog(state)) return;
        // The log is the last thing made: a failure before leaves none. Of two
        // started at once the first one installed stays.
        std::shared_ptr<tUniLog> made = MakeLog(hostProgramPath, modulePath);
        {
            const std::unique_lock guard(state.Guard);
            if (!state.ModuleLog) state.ModuleLog = std::exchange(made, nullptr);
        }
    } catch (...) {
    }
}

bool LogWrite(std::string_view text) noexcept {
    try {
        const std::shared_ptr<tUniLog> log = CurrentLog(State());
        return log && log->Write(text);
    } catch (...) {
        return false;
    }
}

void StopLog() noexcept {
    ModuleLogState& state = State();
    try {
        std::shared_ptr<tUniLog> stopped;
        {
            const std::unique_lock guard(state.Guard);
            stopped = std::move(state.ModuleLog);
        }
        // Here, or in the writer that still holds it: the client finalized
        // outside the lock.
        stopped.reset();
    } catch (...) {
    }
}

} // namespace kv::log
