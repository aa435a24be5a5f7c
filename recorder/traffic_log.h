// The traffic the recorder writes: a pt-host scenario of the host's messages
// (each with the reply it got) and an office file of the host's answers, one
// JSON object a line, both flushed line by line so a host that dies leaves
// what happened up to then.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace kv::recorder {

// The longest record the recorder copies; a longer one is cut there, and its
// replay refused.
constexpr std::size_t kMaxRecordSize = std::size_t{16} << 20;

// The bytes of a buffer or record as its header gives them: the size field
// (at least its own four bytes, at most kMaxRecordSize); none for null. The
// call-information request declares 14 and carries its true size at +9.
std::size_t RecordExtent(const void* record, bool callInfo);

// The bytes in hex, two digits each, up to the last one not zero (the size
// field at least): the rest of the extent is zeros, which the size says.
// "-" for none.
std::string HexBytes(const void* record, std::size_t extent);

// `raw KEY CODE BYTES -> SUCCESS RESULT BYTES`: a message and its reply.
std::string MessageLine(std::uint32_t key, std::uint32_t code, const std::string& sent, std::int32_t success,
                        const std::int32_t* result, const std::string& replied);
// One answer of the host, as pt-host's replaying office reads it; `extent`
// the record's (0: none).
std::string AnswerLine(std::uint32_t key, std::uint32_t code, std::size_t extent, const std::string& sent,
                       const std::string& answered, std::int32_t answer, const std::int32_t* result);

class TrafficLog {
public:
    TrafficLog() = default;
    ~TrafficLog();
    TrafficLog(const TrafficLog&) = delete;
    TrafficLog& operator=(const TrafficLog&) = delete;

    // recording-N.txt and recording-N.office.jsonl in `folder`, N the first
    // number with no recording yet. False with the reason when they cannot be made.
    bool Open(const std::string& folder, std::string& whyNot);
    bool IsOpen() const { return Scenario && Office; }
    // The path of the scenario file (the office file's is beside it).
    const std::string& ScenarioPath() const { return Path; }

    void Step(std::string_view line) { Write(Scenario, line); }
    void Answer(std::string_view line) { Write(Office, line); }

private:
    static void Write(std::FILE* file, std::string_view line);

    std::FILE* Scenario = nullptr;
    std::FILE* Office = nullptr;
    std::string Path;
};

} // namespace kv::recorder
