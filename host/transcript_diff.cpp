/*
 * Reads JSON transcripts into labelled steps of plain text and prints how two of them differ.
 * ReadJsonTranscript passes the texts through a WallClockMask, which Cover must have filled
 * beforehand, so that clock times do not count as changes. DiffTranscripts then uses Align on two
 * levels: on the labels to pair up steps, and through DiffLines on the lines of each pair that
 * differs. A label includes the scenario line number, so a step that moved to another line shows
 * as removed and added.
 */
#include "host/transcript_diff.h"

#include "rtl/date_time.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace kv::host {
namespace {

// Date-times count in days, so one second is 1/86400.
constexpr double kSecond = 1.0 / 86400.0;
// Unchanged lines shown around a change; longer unchanged runs are cut.
constexpr std::size_t kContext = 2;
// Above this many cells the alignment gives up and shows one side, then the other.
constexpr std::size_t kMaxAlignCells = std::size_t{1} << 24;

constexpr std::string_view kSpelledForms[] = {"DD.MM.YYYY HH:NN:SS", "YYYY-MM-DD HH:NN:SS"};
// NN is minutes, and the quoted 00 is copied literally: 14:07:31 thus also covers a stamp cut to
// the minute, ending in 140700.
constexpr std::string_view kDigitForms[] = {"YYYYMMDDHHNNSS", "YYYYMMDDHHNN'00'", "YYYYMMDDHH", "NNSS"};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Replaces a run of digits only when the whole of it is in the set: with "0731" there, "0731" is
// masked but "10731" stays as it is.
std::string MaskDigitRuns(std::string_view text, const std::unordered_set<std::string>& runs) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (!IsDigit(text[i])) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && IsDigit(text[end]))
            ++end;
        const std::string run(text.substr(i, end - i));
        out += runs.contains(run) ? "<clock>" : run;
        i = end;
    }
    return out;
}

enum class Edit { Keep, Remove, Add };
struct EditStep {
    Edit Kind;
    std::size_t Before; // index on the side the edit reads
    // On a Remove or Add, the index of the other side only marks the position reached there; it
    // can equal that side's size and must not be used to read.
    std::size_t After;
};

// The shortest edit from one sequence to the other: the middle between a
// common head and a common tail aligned by their longest common subsequence,
// or, too long for that, shown one side first.
std::vector<EditStep> Align(std::size_t n, std::size_t m,
                            const std::function<bool(std::size_t, std::size_t)>& same) {
    std::vector<EditStep> edits;
    std::size_t head = 0;
    for (; head < n && head < m && same(head, head); ++head)
        edits.push_back({Edit::Keep, head, head});
    // Limited to what the head left over, so the two cannot overlap: for A, A against A the head
    // is 1 and the tail 0.
    std::size_t tail = 0;
    while (tail < n - head && tail < m - head && same(n - 1 - tail, m - 1 - tail))
        ++tail;
    const std::size_t rows = n - head - tail;
    const std::size_t columns = m - head - tail;
    // common[i][j]: the longest common run of the middles from i and from j on.
    std::vector<std::uint32_t> common;
    // The extra row and column stay zero and stand for a side that has run out, so i + 1 and j + 1
    // can be read without a bounds check.
    const auto at = [columns](std::size_t i, std::size_t j) { return i * (columns + 1) + j; };
    // Middles of 4096 by 4096 just fit, with a table of about 64 MiB. Beyond the limit common
    // stays empty, which the walk below takes as the sign to skip matching.
    if (rows * columns <= kMaxAlignCells) {
        common.assign((rows + 1) * (columns + 1), 0);
        // Runs backwards because each cell depends on the ones below, to the right and diagonally
        // after it.
        for (std::size_t i = rows; i-- > 0;)
            for (std::size_t j = columns; j-- > 0;)
                common[at(i, j)] = same(head + i, head + j)
                                       ? common[at(i + 1, j + 1)] + 1
                                       : std::max(common[at(i + 1, j)], common[at(i, j + 1)]);
    }
    // Without a table both lengths read as 0, so the >= below picks Remove until the first side is
    // used up, then Add.
    const auto longest = [&](std::size_t i, std::size_t j) { return common.empty() ? 0u : common[at(i, j)]; };
    // For A, B against B, A both ways forward have length 1, so the tie removes A first, then B is
    // kept and A added.
    for (std::size_t i = 0, j = 0; i < rows || j < columns;) {
        if (!common.empty() && i < rows && j < columns && same(head + i, head + j)) {
            edits.push_back({Edit::Keep, head + i++, head + j++});
        } else if (i < rows && (j == columns || longest(i + 1, j) >= longest(i, j + 1))) {
            // Of two ways as short, what was left out shows before what came instead.
            edits.push_back({Edit::Remove, head + i++, head + j});
        } else {
            edits.push_back({Edit::Add, head + i, head + j++});
        }
    }
    // Counts down so that the tail pairs come out in ascending order, like the edits before them.
    for (std::size_t k = tail; k > 0; --k)
        edits.push_back({Edit::Keep, n - k, m - k});
    return edits;
}

void AppendLines(std::string& out, char mark, const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        out += mark + line + '\n';
}

// One step's lines on both sides; unchanged runs beyond the context are cut.
std::string DiffLines(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    const auto edits = Align(before.size(), after.size(),
                             [&](std::size_t i, std::size_t j) { return before[i] == after[j]; });
    std::string out;
    for (std::size_t k = 0; k < edits.size();) {
        if (edits[k].Kind != Edit::Keep) {
            const EditStep& e = edits[k++];
            out += e.Kind == Edit::Remove ? '-' + before[e.Before] : '+' + after[e.After];
            out += '\n';
            continue;
        }
        std::size_t end = k;
        while (end < edits.size() && edits[end].Kind == Edit::Keep)
            ++end;
        const std::size_t head = k == 0 ? 0 : kContext;
        const std::size_t tail = end == edits.size() ? 0 : kContext;
        for (std::size_t r = k; r < end; ++r) {
            if (r - k < head || end - r <= tail) {
                out += ' ' + before[edits[r].Before] + '\n';
            } else if (r - k == head) {
                out += " ...\n";
            }
        }
        k = end;
    }
    return out;
}

std::vector<std::string> StepLines(const nlohmann::json& step, const WallClockMask& clock) {
    std::vector<std::string> lines;
    for (const auto& line : step.value("output", nlohmann::json::array()))
        lines.push_back(clock.Apply(line.get<std::string>()));
    // Each request gets its own line instead of a folded count, so a changed number of repeats
    // shows as single added or removed lines. A missing "answered" counts as no answer.
    for (const auto& request : step.value("requests", nlohmann::json::array())) {
        std::string line = "  asked " + request.value("request", "") + " [" + request.value("key", "") + "]";
        if (const std::string fields = request.value("fields", ""); !fields.empty())
            line += " (" + fields + ")";
        if (!request.value("answered", false)) line += " (no answer)";
        lines.push_back(clock.Apply(line));
    }
    if (step.contains("check")) lines.push_back("  check " + step["check"].get<std::string>());
    if (step.contains("failure"))
        lines.push_back(clock.Apply("  FAILED: " + step["failure"].get<std::string>()));
    return lines;
}

} // namespace

void WallClockMask::Cover(double from, double to) {
    // Starts at the whole second at or before from. The half second of slack keeps rounding in the
    // repeated addition from dropping the last one; a span from 10.4 s to 12.6 s visits 10, 11, 12
    // and 13.
    for (double moment = std::floor(from / kSecond) * kSecond; moment <= to + kSecond / 2;
         moment += kSecond) {
        for (const std::string_view form : kSpelledForms)
            if (auto text = tryFormatDateTime(form, moment)) Spelled.push_back(*text);
        for (const std::string_view form : kDigitForms)
            if (auto text = tryFormatDateTime(form, moment)) DigitRuns.insert(*text);
    }
    // Sorting brings equal texts together, as unique needs, so repeated calls with overlapping
    // spans leave no duplicates.
    std::sort(Spelled.begin(), Spelled.end());
    Spelled.erase(std::unique(Spelled.begin(), Spelled.end()), Spelled.end());
}

std::string WallClockMask::Apply(std::string_view text) const {
    std::string out(text);
    // The search resumes at the inserted "<clock>", which holds no digit and so cannot match a
    // moment again.
    for (const std::string& moment : Spelled)
        for (std::size_t at = out.find(moment); at != std::string::npos; at = out.find(moment, at))
            out.replace(at, moment.size(), "<clock>");
    // Has to come after the spelled moments: a year such as 2024 can equal a minute-second entry,
    // and masking it first would spoil the longer text.
    return MaskDigitRuns(out, DigitRuns);
}

std::vector<TranscriptStep> ReadJsonTranscript(std::string_view json, const WallClockMask& clock) {
    std::vector<TranscriptStep> steps;
    std::size_t start = 0;
    while (start < json.size()) {
        // A last line without a newline gives npos, which min turns into the end of the text;
        // start then passes the size and the loop stops.
        const std::size_t end = std::min(json.find('\n', start), json.size());
        const std::string_view line = json.substr(start, end - start);
        start = end + 1;
        if (line.empty()) continue;
        // With exceptions off, malformed JSON yields a discarded value that is_object rejects, so
        // it reaches the same throw as a line of the wrong shape.
        const nlohmann::json step = nlohmann::json::parse(line, nullptr, false);
        if (!step.is_object() || !step.contains("step"))
            throw std::invalid_argument("not a step of a JSON transcript: " +
                                        std::string(line.substr(0, 80)));
        const int number = step.value("line", 0);
        steps.push_back({"[" + (number > 0 ? std::to_string(number) : std::string("end")) + "] " +
                             step["step"].get<std::string>(),
                         StepLines(step, clock)});
    }
    return steps;
}

std::string DiffTranscripts(const std::vector<TranscriptStep>& before,
                            const std::vector<TranscriptStep>& after) {
    const auto edits = Align(before.size(), after.size(),
                             [&](std::size_t i, std::size_t j) { return before[i].Label == after[j].Label; });
    std::string out;
    for (const EditStep& e : edits) {
        switch (e.Kind) {
        case Edit::Keep:
            // Paired steps with equal lines add nothing, which is why identical transcripts give
            // an empty result.
            if (before[e.Before].Lines != after[e.After].Lines)
                out += "@@ " + before[e.Before].Label + " @@\n" +
                       DiffLines(before[e.Before].Lines, after[e.After].Lines);
            break;
        case Edit::Remove:
            out += "@@ " + before[e.Before].Label + " (old only) @@\n";
            AppendLines(out, '-', before[e.Before].Lines);
            break;
        case Edit::Add:
            out += "@@ " + after[e.After].Label + " (new only) @@\n";
            AppendLines(out, '+', after[e.After].Lines);
            break;
        }
    }
    return out;
}

} // namespace kv::host
