// What pt-host shows of a run: each step with what it sent and got back and
// the host requests the module made meanwhile, in one of three forms: for
// people (everything), quiet (checks and failures only) or JSON (one object
// a line, for tools). Texts are UTF-8.
#pragma once

#include "host/host_simulator.h"

#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace kv::host {

enum class TranscriptForm { Full, Quiet, Json };

class Transcript {
public:
    Transcript(std::ostream& out, TranscriptForm form) : Out(out), Form(form) {}

    // Where a step writes its details; shown when the step ends.
    std::ostream& Details() { return Buffer; }

    // Line 0: a step of the host's own after the scenario's last.
    void BeginStep(int line, std::string_view text);
    // `failure` empty: the step succeeded. A check step is shown even when
    // quiet.
    void EndStep(const std::vector<RecordedRequest>& requests, bool check, std::string_view failure);

    // A step whose modal window waits for the steps after it: what it did so
    // far is shown now (`requests` with it), and once they ran it goes on
    // under its own line again, shown only if it then does more.
    struct StepLabel {
        int Line = 0;
        std::string Text;
    };
    StepLabel Interrupt(const std::vector<RecordedRequest>& requests);
    void Resume(const StepLabel& step);

private:
    std::vector<std::string> DetailLines() const;
    // The step's line number, or "end" for what the host does after the last.
    std::string Label() const;

    std::ostream& Out;
    TranscriptForm Form;
    std::ostringstream Buffer;
    int Line = 0;
    std::string Text;
    bool Resumed = false;
};

// A handle or code as the transcript shows it: "0x4B560001".
std::string Hex(std::uint32_t value);

// The host requests of a step: runs of one request to one key with one answer
// shown once with a count, each by name with its key.
std::string RequestsText(const std::vector<RecordedRequest>& requests);

} // namespace kv::host
