/*
 * Plays one message of a recording against the module and holds the answer against the recorded
 * one. RawStep has the line parsed into a key, a code, a buffer and perhaps a recorded reply, lets
 * the module work on a copy of the buffer, prints the outcome and compares. An absent result or
 * buffer means there is nothing to compare, not a zero. Buffers are filled up with zeros when read
 * and lose their trailing zeros when printed, so a short text can stand for a long buffer.
 */
#include "host/raw_message.h"

#include "host/scenario_runner.h"
#include "host/scenario_steps.h"

#include <charconv>
#include <cstring>
#include <span>

namespace kv::host {
namespace {

constexpr std::size_t kSizeField = 4;
// As long as the recorder copies.
constexpr std::size_t kMaxBufferSize = std::size_t{16} << 20;
constexpr std::string_view kUsage = "usage: raw KEY CODE BYTES|- [-> true|false RESULT|- BYTES|-]";

struct MessageName {
    std::uint32_t Code;
    std::string_view Name;
};

// Every message of the catalogues by its code, as the transcript names it.
constexpr MessageName kMessageNames[] = {
#define KV_MANAGER_MESSAGE(Name, Code, Record, Failures, Help) {Code, #Name},
#include "plugin/manager_messages.def"
#define KV_WINDOW_MESSAGE(Name, Code, Record, Failures, Help) {Code, #Name},
#include "plugin/window_messages.def"
#define KV_BLANK_MESSAGE(Name, Code, Record, Operation, Reply) {Code, "bm" #Name},
#include "blank/blank_messages.def"
};

// The catalogue's name, or "raw" for a code it has not.
std::string_view NameOf(std::uint32_t code) {
    // The first match wins, so a code present in two catalogues would be shown under the name from
    // the earlier include.
    for (const MessageName& message : kMessageNames)
        if (message.Code == code) return message.Name;
    return "raw";
}

// The whole text has to be the number: `12x` stops before its end, a lone `0x` leaves nothing, and
// a value over 32 bits is an error, so all three are refused.
std::optional<std::uint32_t> ParseNumber(std::string_view text) {
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        // Removed by hand because from_chars does not accept the prefix, even in base 16.
        text.remove_prefix(2);
        base = 16;
    }
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Nothing for `-`; false when the text is no bytes.
bool ParseBytes(std::string_view text, std::optional<std::vector<std::uint8_t>>& bytes) {
    bytes.reset();
    if (text == "-") return true;
    if (text.empty() || text.size() % 2) return false;
    std::vector<std::uint8_t> parsed(text.size() / 2);
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        const char* from = text.data() + 2 * i;
        const auto [end, error] = std::from_chars(from, from + 2, parsed[i], 16);
        // The end must be tested too: for `1g` from_chars reads the 1, stops and reports no error.
        if (error != std::errc() || end != from + 2) return false;
    }
    bytes = std::move(parsed);
    return true;
}

// The bytes left out after the last one given are zeros up to the size field.
std::optional<std::string> CompleteFrame(std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < kSizeField) return "a buffer holds at least its 4-byte size field";
    std::uint32_t size;
    std::memcpy(&size, bytes.data(), sizeof size);
    // Must come before the resize, or a wrong size field could demand up to 4 GiB of memory.
    if (size > kMaxBufferSize)
        return "the size field says " + std::to_string(size) + " bytes, more than 16 MiB";
    // Four bytes given with a size field of 16 grow to 16. Bytes beyond the stated size are kept,
    // never cut.
    if (size > bytes.size()) bytes.resize(size, 0);
    return std::nullopt;
}

// Counts on the caller having checked for seven arguments, as words 5 to 7 are read untested.
std::optional<RawReply> ParseReply(const ScenarioLine& line) {
    RawReply reply;
    const std::string& success = line.Words[5];
    if (success != "true" && success != "false") return std::nullopt;
    reply.Success = success == "true";
    if (line.Words[6] != "-") {
        const auto result = ParseInt(line.Words[6]);
        if (!result) return std::nullopt;
        reply.Result = *result;
    }
    if (!ParseBytes(line.Words[7], reply.Bytes)) return std::nullopt;
    return reply;
}

} // namespace

std::optional<RawMessage> ParseRawMessage(const ScenarioLine& line, std::string& whyNot) {
    // Set in advance, so each early return for bad syntax already carries its reason; only a bad
    // buffer replaces it. It stays filled on success too, so callers must test the result, not
    // this text.
    whyNot = kUsage;
    if (line.ArgCount() != 3 && !(line.ArgCount() == 7 && line.Words[4] == "->")) return std::nullopt;
    RawMessage raw;
    const auto key = ParseNumber(line.Words[1]);
    const auto code = ParseNumber(line.Words[2]);
    if (!key || !code || !ParseBytes(line.Words[3], raw.Bytes)) return std::nullopt;
    raw.Key = *key;
    raw.Code = *code;
    if (line.ArgCount() == 7 && !(raw.Recorded = ParseReply(line))) return std::nullopt;
    if (raw.Bytes)
        if (auto error = CompleteFrame(*raw.Bytes)) {
            whyNot = *error;
            return std::nullopt;
        }
    // The recorded reply may be written without its trailing zeros. Filling it to the message's
    // length keeps CompareReply from reporting a difference in size: a 16-byte message with 4
    // reply bytes given compares all 16.
    if (raw.Bytes && raw.Recorded && raw.Recorded->Bytes && raw.Recorded->Bytes->size() < raw.Bytes->size())
        raw.Recorded->Bytes->resize(raw.Bytes->size(), 0);
    return raw;
}

std::optional<std::string> CompareReply(const RawReply& recorded, const RawReply& got) {
    const auto said = [](bool success) { return success ? std::string("true") : std::string("false"); };
    if (recorded.Success != got.Success)
        return "the module answered " + said(got.Success) + ", the recording " + said(recorded.Success);
    if (recorded.Result && got.Result && *recorded.Result != *got.Result)
        return "result " + std::to_string(*got.Result) + ", the recording " +
               std::to_string(*recorded.Result);
    if (!recorded.Bytes || !got.Bytes) return std::nullopt;
    const auto& want = *recorded.Bytes;
    const auto& have = *got.Bytes;
    // The common part is compared before the lengths, so the first differing byte is named even
    // when the sizes differ as well.
    for (std::size_t i = 0; i < want.size() && i < have.size(); ++i)
        if (want[i] != have[i])
            return "reply byte +" + std::to_string(i) + " is " +
                   HexBytes(std::vector<std::uint8_t>{have[i]}) + ", the recording " +
                   HexBytes(std::vector<std::uint8_t>{want[i]});
    if (want.size() != have.size())
        return "the reply has " + std::to_string(have.size()) + " bytes, the recording " +
               std::to_string(want.size());
    return std::nullopt;
}

std::string HexBytes(const std::optional<std::vector<std::uint8_t>>& bytes) {
    if (!bytes) return "-";
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::size_t shown = bytes->size();
    // Stops at the size field, so 0C 00 00 00 01 00 becomes 0C00000001, while five zero bytes
    // still show as 00000000.
    while (shown > kSizeField && (*bytes)[shown - 1] == 0)
        --shown;
    std::string hex;
    hex.reserve(shown * 2);
    for (const std::uint8_t byte : std::span(bytes->data(), shown)) {
        hex += kDigits[byte >> 4];
        hex += kDigits[byte & 0xF];
    }
    return hex;
}

std::optional<std::string> ScenarioRunner::RawStep(const ScenarioLine& line) {
    std::string whyNot;
    auto raw = ParseRawMessage(line, whyNot);
    if (!raw) return whyNot;
    RawReply got;
    // A copy, because the module may write its reply into the buffer; the original is needed below
    // to see whether it did.
    got.Bytes = raw->Bytes;
    // Shown as the result when the module writes none.
    std::int32_t result = -1;
    void* buffer = got.Bytes ? got.Bytes->data() : nullptr;
    // Only the low byte of the answer counts, and only 1 in it is success.
    got.Success = (Module.ProcessMessage(raw->Key, raw->Code, buffer, &result) & 0xFF) == 1;
    got.Result = LastResult = result;
    Out << "  " << NameOf(raw->Code) << " (" << Hex(raw->Code) << ", key " << Hex(raw->Key) << ") -> "
        << (got.Success ? "true" : "false") << ", result " << result << '\n';
    if (got.Bytes != raw->Bytes) Out << "  reply " << HexBytes(got.Bytes) << '\n';
    // With no recorded reply, the step holds whatever the module answered.
    if (!raw->Recorded) return std::nullopt;
    return CompareReply(*raw->Recorded, got);
}

} // namespace kv::host
