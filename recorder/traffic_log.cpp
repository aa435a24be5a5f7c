#include "recorder/traffic_log.h"

#include <cstring>
#include <ctime>

namespace kv::recorder {
namespace {

constexpr std::size_t kSizeField = 4;
constexpr std::size_t kCallInfoLength = 9; // the call-information record's true size
// Where a recording's numbers stop being tried: a folder that full is no place to record.
constexpr int kMaxRecordings = 100000;
constexpr const char* kOfficeHeader = R"({"pt_Recorder":1,"answers":"one object a line"})";

std::uint32_t ReadU32(const std::uint8_t* at) {
    std::uint32_t value;
    std::memcpy(&value, at, sizeof value);
    return value;
}

std::string HexNumber(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
    return text;
}

std::string Quoted(const std::string& hex) { return hex == "-" ? "null" : '"' + hex + '"'; }

std::string SystemTime() {
    const std::time_t now = std::time(nullptr);
    char text[32] = "unknown";
    if (const std::tm* local = std::localtime(&now))
        std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
    return text;
}

bool Exists(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}

} // namespace

std::size_t RecordExtent(const void* record, bool callInfo) {
    if (!record) return 0;
    const auto* bytes = static_cast<const std::uint8_t*>(record);
    std::size_t size = ReadU32(bytes);
    if (callInfo && size >= kCallInfoLength + kSizeField) {
        const std::uint32_t declared = ReadU32(bytes + kCallInfoLength);
        if (declared > size && declared <= kMaxRecordSize) size = declared;
    }
    if (size < kSizeField) return kSizeField;
    return size < kMaxRecordSize ? size : kMaxRecordSize;
}

std::string HexBytes(const void* record, std::size_t extent) {
    if (!record) return "-";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const auto* bytes = static_cast<const std::uint8_t*>(record);
    std::size_t shown = extent;
    while (shown > kSizeField && bytes[shown - 1] == 0)
        --shown;
    std::string hex(shown * 2, '0');
    for (std::size_t i = 0; i < shown; ++i) {
        hex[2 * i] = kDigits[bytes[i] >> 4];
        hex[2 * i + 1] = kDigits[bytes[i] & 0xF];
    }
    return hex;
}

std::string MessageLine(std::uint32_t key, std::uint32_t code, const std::string& sent, std::int32_t success,
                        const std::int32_t* result, const std::string& replied) {
    return "raw " + HexNumber(key) + ' ' + HexNumber(code) + ' ' + sent + " -> " +
           (success ? "true" : "false") + ' ' + (result ? std::to_string(*result) : std::string("-")) + ' ' +
           replied;
}

std::string AnswerLine(std::uint32_t key, std::uint32_t code, std::size_t extent, const std::string& sent,
                       const std::string& answered, std::int32_t answer, const std::int32_t* result) {
    return R"({"code":")" + HexNumber(code) + R"(","key":")" + HexNumber(key) + R"(","size":)" +
           std::to_string(extent) + R"(,"sent":)" + Quoted(sent) + R"(,"answered":)" + Quoted(answered) +
           R"(,"answer":)" + (answer ? "true" : "false") + R"(,"result":)" +
           (result ? std::to_string(*result) : std::string("null")) + '}';
}

TrafficLog::~TrafficLog() {
    if (Scenario) std::fclose(Scenario);
    if (Office) std::fclose(Office);
}

bool TrafficLog::Open(const std::string& folder, std::string& whyNot) {
    for (int n = 1; n <= kMaxRecordings; ++n) {
        const std::string base = folder + "recording-" + std::to_string(n);
        if (Exists(base + ".txt")) continue;
        Path = base + ".txt";
        Scenario = std::fopen(Path.c_str(), "wb");
        Office = std::fopen((base + ".office.jsonl").c_str(), "wb");
        if (!IsOpen()) {
            whyNot = "cannot write " + base + ".txt and .office.jsonl";
            return false;
        }
        Step("# The host's messages as pt_Recorder saw them, each with the reply the module gave; replay "
             "with");
        Step("# pt-host run " + Path + " --office " + base + ".office.jsonl");
        Step("# The module's own clock is not recorded: where its replies carry it, start the replay with "
             "the");
        Step("# workstation's time (at YYYY-MM-DD HH:MM:SS; the system's was " + SystemTime() + ").");
        Answer(kOfficeHeader);
        return true;
    }
    whyNot = "no free recording number in " + folder;
    return false;
}

void TrafficLog::Write(std::FILE* file, std::string_view line) {
    if (!file) return;
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputc('\n', file);
    std::fflush(file);
}

} // namespace kv::recorder
