#include "log/module_log.h"

#include "log/uni_log.h"
#include "platform/platform.h"
#include "rtl/format.h"
#include "rtl/ini_file.h"

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>

namespace kv::log {
namespace {

// The host's folder and the module's name go into double-quoted literal parts
// of the pattern; the outer quotes belong to the template.
constexpr std::string_view kNamePatternTemplate = R"("%sLogs\"YYYY"_"MM"_"DD"\"HH"_%s.log")";

struct ModuleLogState {
    // Writers share it; start and stop take it alone, so no line is written
    // through a log that is being destroyed.
    std::shared_mutex Guard;
    std::unique_ptr<tUniLog> ModuleLog;
    std::string HostExeName;
    std::string ModuleFileName;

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

void StartLogOrThrow(ModuleLogState& state, std::string_view hostProgramPath, std::string_view modulePath) {
    state.HostExeName = FileNameOf(hostProgramPath);
    state.ModuleFileName = FileNameOf(modulePath);
    if (state.ModuleFileName.empty()) return;
    tLogSource source{platform::extractFileDir(hostProgramPath), state.HostExeName, state.ModuleFileName};
    std::string pattern = NamePattern(source.HostFolder, state.ModuleFileName);
    const std::string settings = LogServerSettings(hostProgramPath, state.ModuleFileName);
    state.ModuleLog = std::make_unique<tUniLog>(std::move(pattern), settings, std::move(source));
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
        const std::unique_lock guard(state.Guard);
        // The log is the last thing made: a failure before leaves none.
        if (!state.ModuleLog) StartLogOrThrow(state, hostProgramPath, modulePath);
    } catch (...) {
    }
}

bool LogWrite(std::string_view text) noexcept {
    ModuleLogState& state = State();
    try {
        const std::shared_lock guard(state.Guard);
        return state.ModuleLog && state.ModuleLog->Write(text);
    } catch (...) {
        return false;
    }
}

void StopLog() noexcept {
    ModuleLogState& state = State();
    try {
        const std::unique_lock guard(state.Guard);
        state.ModuleLog.reset();
    } catch (...) {
    }
}

} // namespace kv::log
