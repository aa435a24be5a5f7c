// The office of a recording: the host's answers as pt_Recorder wrote them
// (recorder/traffic_log.h), given back to the module in replay. A request
// takes the first answer left of its code and key whose record had the same
// input fields (the catalogue's In and InOut fields; the whole record where it
// has no layout), else the likest of the next few answers left of its code
// and key: the module's own clock, in some inputs, is not the recording's. Each answer
// serves once; a request with none left is answered false and counted as a
// miss.
#pragma once

#include "host/host_simulator.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kv::host {

struct RecordedAnswer {
    std::uint32_t Code = 0;
    std::uint32_t Key = 0;
    std::optional<std::vector<std::uint8_t>> Sent;
    std::optional<std::vector<std::uint8_t>> Answered;
    bool Answer = false;
    std::optional<std::int32_t> Result;
};

// Whether the text is a recording's office (its first line says so).
bool IsRecordedOffice(std::string_view text);

// The answers of a recording's office. Throws OfficeFileError naming the file
// and line of a bad one. A last line cut short (a host that died while it
// was written) is left out.
std::vector<RecordedAnswer> ReadRecordedOffice(std::string_view text, std::string_view file);

// The bytes of a request's input fields, in the order of its record's layout.
std::vector<std::uint8_t> RequestInputs(std::uint32_t code, const std::vector<std::uint8_t>& record);

class RecordedOffice {
public:
    explicit RecordedOffice(const std::vector<RecordedAnswer>& answers);

    // Makes the simulator answer only from the recording.
    static void Install(const std::shared_ptr<RecordedOffice>& office, HostSimulator& host);

    // The requests the recording had no answer left for: "rqBlankOrderNo [0x9001]".
    const std::vector<std::string>& Misses() const { return FMisses; }

private:
    struct Entry {
        std::size_t Index;
        std::vector<std::uint8_t> Inputs;
        bool Used = false;
    };
    // The answers of one code and key in the recording's order; those before
    // First are used.
    struct Queue {
        std::vector<Entry> Entries;
        std::size_t First = 0;
    };
    void Answer(HookContext& context);
    static Entry* Closest(Queue& queue, const std::vector<std::uint8_t>& inputs);

    std::vector<RecordedAnswer> Answers;
    std::map<std::pair<std::uint32_t, std::uint32_t>, Queue> Pending;
    std::vector<std::string> FMisses;
};

} // namespace kv::host
