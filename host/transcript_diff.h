// What two runs of one scenario showed of the module, side by side: the JSON
// transcript read back as steps of plain lines (what was sent and came back,
// the requests with their fields, stored texts, checks), and the differences
// of two such transcripts in a unified form, step by step.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace kv::host {

// The moments of the wall clock a run saw. A text that spells one of them (to
// the second, the minute or the hour, in the forms the transcript and the
// stored texts use) differs by nature from run to run and is compared as
// "<clock>".
class WallClockMask {
public:
    // The seconds from `from` to `to` (date-times), both included.
    void Cover(double from, double to);
    std::string Apply(std::string_view text) const;

private:
    std::vector<std::string> Spelled;          // with separators: searched as they stand
    std::unordered_set<std::string> DigitRuns; // compact: matched as whole runs of digits
};

struct TranscriptStep {
    std::string Label; // "[12] send new Archive"; "[end] ..." for the host's own steps
    std::vector<std::string> Lines;
};

// Steps of a JSON transcript (one object a line, as `--json` writes it).
// Throws std::invalid_argument for a line that is no step.
std::vector<TranscriptStep> ReadJsonTranscript(std::string_view json, const WallClockMask& clock);

// The differences in a unified form: a hunk per step that differs ("@@ LABEL
// @@", lines kept ' ', left out '-', added '+'), steps of one side only in
// full. Empty when the two are the same.
std::string DiffTranscripts(const std::vector<TranscriptStep>& before,
                            const std::vector<TranscriptStep>& after);

} // namespace kv::host
