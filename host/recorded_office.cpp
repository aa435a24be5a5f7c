/*
 * Replays a recorded host. ReadRecordedOffice turns the recording's text into a list of answers,
 * and a RecordedOffice built from that list serves them through the simulator's hook. The
 * constructor sorts the answers into queues by code and key, cutting each sent record down to its
 * input bytes with RequestInputs. Answer cuts the live record down the same way, lets Closest pick
 * an unused entry, and copies the recorded answer into the record and the context. Both sides must
 * go through the same layout table, or their inputs could not be compared.
 */
#include "host/recorded_office.h"

#include "host/office_json.h"
#include "host/request_names.h"
#include "host/transcript.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace kv::host {
namespace {

// The quotes belong to the marker, so the bare word in a first line does not count.
constexpr std::string_view kMarker = "\"pt_Recorder\"";
// As long as the recorder copies.
constexpr std::size_t kMaxRecordSize = std::size_t{16} << 20;

enum class Direction { In, Out, InOut, Zeroed, Unused };

struct LayoutField {
    std::string_view Record;
    std::size_t Offset;
    std::size_t Width; // 0: to the record's end
    Direction Way;
};

struct RequestLayout {
    std::uint32_t Code;
    std::string_view Record;
};

// The record's name is kept as text because it is what joins a field here to its request in
// kRequests.
constexpr LayoutField kFields[] = {
#define KV_FIELD(Record, Name, Offset, Width, Kind, Way, Help) {#Record, Offset, Width, Direction::Way},
#include "plugin/host_requests.def"
};

constexpr RequestLayout kRequests[] = {
#define KV_HOST_REQUEST(Name, Code, Key, Record, Default, Help) {Code, #Record},
#include "plugin/host_requests.def"
};

// The recorder leaves a record's trailing zeros out; `size` gives them back.
std::optional<std::vector<std::uint8_t>> Bytes(const nlohmann::json& value, std::size_t size) {
    if (value.is_null()) return std::nullopt;
    const std::string hex = value.get<std::string>();
    if (hex.size() % 2) throw std::invalid_argument("an odd number of hex digits");
    std::vector<std::uint8_t> bytes(hex.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(std::stoul(hex.substr(2 * i, 2), nullptr, 16));
    // This grows the record but does not cut it: "0102" with size 4 gives 01 02 00 00, while with
    // size 1 both bytes stay.
    if (bytes.size() < size) bytes.resize(size, 0);
    return bytes;
}

std::uint32_t Number(const nlohmann::json& value) {
    return static_cast<std::uint32_t>(std::stoul(value.get<std::string>(), nullptr, 16));
}

RecordedAnswer ReadAnswer(const nlohmann::json& line) {
    RecordedAnswer answer;
    answer.Code = Number(line.at("code"));
    answer.Key = Number(line.at("key"));
    const auto size = line.value("size", std::size_t{0});
    // Checked before Bytes runs, which would otherwise allocate whatever size the line names.
    if (size > kMaxRecordSize) throw std::invalid_argument("a record of " + std::to_string(size) + " bytes");
    answer.Sent = Bytes(line.at("sent"), size);
    answer.Answered = Bytes(line.at("answered"), size);
    answer.Answer = line.at("answer").get<bool>();
    if (!line.at("result").is_null()) answer.Result = line.at("result").get<std::int32_t>();
    return answer;
}

// How many bytes two inputs share at the same places; -1 for another length.
std::ptrdiff_t Likeness(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    // Closest starts from -2, so even a record of another length (-1) can be chosen when nothing
    // better is left.
    if (a.size() != b.size()) return -1;
    std::ptrdiff_t same = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        same += a[i] == b[i];
    return same;
}

} // namespace

bool IsRecordedOffice(std::string_view text) {
    // Looks at the first line alone; without a line break, that is the whole text.
    return text.substr(0, text.find('\n')).find(kMarker) != std::string_view::npos;
}

std::vector<RecordedAnswer> ReadRecordedOffice(std::string_view text, std::string_view file) {
    std::vector<RecordedAnswer> answers;
    std::size_t start = text.find('\n');
    // The first line holds the marker and no answer, so reading starts after its line break and
    // counting starts at 2. Empty lines are skipped but still counted, which keeps the number in
    // an error true to the file.
    for (int number = 2; start != std::string_view::npos && start + 1 < text.size(); ++number) {
        const std::size_t end = text.find('\n', start + 1);
        const std::string_view line =
            text.substr(start + 1, end == std::string_view::npos ? end : end - start - 1);
        start = end;
        if (line.empty()) continue;
        const auto json = nlohmann::json::parse(line, nullptr, false);
        // Only a last line without its line break may be unreadable. A discarded value from any
        // other line goes on to ReadAnswer, whose at() throws on it, and so becomes an
        // OfficeFileError.
        if (json.is_discarded() && end == std::string_view::npos) break; // cut short
        try {
            answers.push_back(ReadAnswer(json));
        } catch (const std::exception& error) {
            throw OfficeFileError(std::string(file) + ":" + std::to_string(number) +
                                  ": not an answer of a recording (" + error.what() + ")");
        }
    }
    return answers;
}

std::vector<std::uint8_t> RequestInputs(std::uint32_t code, const std::vector<std::uint8_t>& record) {
    const auto request = std::find_if(std::begin(kRequests), std::end(kRequests),
                                      [code](const RequestLayout& r) { return r.Code == code; });
    // Without a layout there is no telling inputs from outputs, so the whole record is compared.
    if (request == std::end(kRequests)) return record;
    std::vector<std::uint8_t> inputs;
    for (const LayoutField& field : kFields) {
        // A record whose layout has no input fields yields no bytes, so its requests match the
        // first answer left of their code and key.
        if (field.Record != request->Record || (field.Way != Direction::In && field.Way != Direction::InOut))
            continue;
        if (field.Offset >= record.size()) continue;
        const std::size_t room = record.size() - field.Offset;
        // A field that runs past the record is cut: offset 8 and width 4 in a 10-byte record give
        // 2 bytes.
        const std::size_t width = field.Width == 0 ? room : std::min(field.Width, room);
        inputs.insert(inputs.end(), record.begin() + static_cast<std::ptrdiff_t>(field.Offset),
                      record.begin() + static_cast<std::ptrdiff_t>(field.Offset + width));
    }
    return inputs;
}

RecordedOffice::RecordedOffice(const std::vector<RecordedAnswer>& answers) : Answers(answers) {
    for (std::size_t i = 0; i < Answers.size(); ++i) {
        const RecordedAnswer& a = Answers[i];
        // The index leads back to the full answer in Answers. An answer with no sent record gets
        // empty inputs.
        Pending[{a.Code, a.Key}].Entries.push_back(
            {i, a.Sent ? RequestInputs(a.Code, *a.Sent) : std::vector<std::uint8_t>()});
    }
}

void RecordedOffice::Install(const std::shared_ptr<RecordedOffice>& office, HostSimulator& host) {
    host.AnswerFalseToAll();
    // The hook holds a shared pointer, so the office lives at least as long as the hook does.
    host.SetHook([office](HookContext& context) { office->Answer(context); });
}

// The first answer left with the same inputs, else the likest one among the
// next few: requests come in the recording's order, and where the module's
// clock is in the inputs they differ from the recording's only there.
RecordedOffice::Entry* RecordedOffice::Closest(Queue& queue, const std::vector<std::uint8_t>& inputs) {
    constexpr std::size_t kLookAhead = 64;
    auto& entries = queue.Entries;
    // Moves past the used entries at the front for good, so a long recording is not searched from
    // its start at each request.
    while (queue.First < entries.size() && entries[queue.First].Used)
        ++queue.First;
    Entry* best = nullptr;
    std::ptrdiff_t bestLikeness = -2;
    for (std::size_t i = queue.First, seen = 0; i < entries.size() && seen < kLookAhead; ++i) {
        if (entries[i].Used) continue;
        // Used entries in between do not count towards the 64, so the look-ahead covers 64 answers
        // that can still be given.
        ++seen;
        if (entries[i].Inputs == inputs) return &entries[i];
        // The strict comparison lets the earliest of equally alike entries win, which keeps to the
        // recording's order.
        if (const std::ptrdiff_t likeness = Likeness(entries[i].Inputs, inputs); likeness > bestLikeness) {
            best = &entries[i];
            bestLikeness = likeness;
        }
    }
    return best;
}

void RecordedOffice::Answer(HookContext& context) {
    const ByteView& record = context.Record;
    // A copy of the record as the module sent it, taken before the answer is written over it
    // below.
    const std::vector<std::uint8_t> sent(record.data(), record.data() + record.size());
    const auto found = Pending.find({context.Code, context.Key});
    Entry* next =
        found == Pending.end() ? nullptr : Closest(found->second, RequestInputs(context.Code, sent));
    if (!next) {
        // The context is left as it was, so the module gets the false answer set up in Install.
        FMisses.push_back(RequestName(context.Code) + " [" + Hex(context.Key) + "]");
        return;
    }
    // Entries stay in place and are only marked, so the pointer from Closest and the order of the
    // queue hold.
    next->Used = true;
    const RecordedAnswer& answer = Answers[next->Index];
    // Copies no more than both sides hold; live bytes beyond the recorded answer keep what the
    // module sent.
    if (answer.Answered && !record.empty())
        record.copyFrom(0, answer.Answered->data(), std::min(record.size(), answer.Answered->size()));
    context.Answer = answer.Answer;
    context.Result = answer.Result;
}

} // namespace kv::host
