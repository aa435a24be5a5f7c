/*
 * Collects what a step writes into a buffer and prints it, with the requests made meanwhile, when
 * the step ends. BeginStep sets the label and empties the buffer, callers write through Details,
 * and EndStep formats the result in the chosen form. Interrupt and Resume wrap these two so that
 * one step can be shown in two parts. EndStep leaves the buffer filled, so BeginStep or Resume
 * must come before the next step's output.
 */
#include "host/transcript.h"

#include "host/request_names.h"

#include <cstdio>
#include <nlohmann/json.hpp>

namespace kv::host {
namespace {

// Compares just what RequestsText prints, with the fields in formatted form, so folding a run
// loses nothing from the text.
bool SameRun(const RecordedRequest& a, const RecordedRequest& b) {
    return a.Code == b.Code && a.Key == b.Key && a.Answer == b.Answer && RequestFields(a) == RequestFields(b);
}

nlohmann::json RequestsJson(const std::vector<RecordedRequest>& requests) {
    nlohmann::json out = nlohmann::json::array();
    for (const RecordedRequest& request : requests)
        out.push_back({{"request", RequestName(request.Code)},
                       {"key", Hex(request.Key)},
                       {"fields", RequestFields(request)},
                       {"answered", request.Answer}});
    return out;
}

} // namespace

std::string Hex(std::uint32_t value) {
    // Large enough for any value: "0x", at most eight digits and the terminator take 11 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

std::string RequestsText(const std::vector<RecordedRequest>& requests) {
    std::string text;
    // Advances by whole runs: for A, A, B the first pass finds a run of 2, prints "A x2" and moves
    // i to 2, where B starts its own.
    for (std::size_t i = 0; i < requests.size();) {
        std::size_t run = 1;
        while (i + run < requests.size() && SameRun(requests[i + run], requests[i]))
            ++run;
        text += (i ? ", " : "") + RequestName(requests[i].Code);
        // Key 0 is left out of the text, whereas the JSON form writes it as "0x0".
        if (requests[i].Key) text += " [" + Hex(requests[i].Key) + "]";
        if (const std::string fields = RequestFields(requests[i]); !fields.empty())
            text += " (" + fields + ")";
        if (run > 1) text += " x" + std::to_string(run);
        if (!requests[i].Answer) text += " (no answer)";
        i += run;
    }
    return text;
}

void Transcript::BeginStep(int line, std::string_view text) {
    Line = line;
    Text = text;
    Resumed = false;
    Buffer.str("");
}

Transcript::StepLabel Transcript::Interrupt(const std::vector<RecordedRequest>& requests) {
    // The label is a copy because the steps that run before Resume overwrite Line and Text.
    StepLabel step{Line, Text};
    EndStep(requests, false, "");
    return step;
}

void Transcript::Resume(const StepLabel& step) {
    BeginStep(step.Line, step.Text);
    // Must follow BeginStep, which clears the flag.
    Resumed = true;
}

std::string Transcript::Label() const { return Line > 0 ? std::to_string(Line) : "end"; }

std::vector<std::string> Transcript::DetailLines() const {
    std::vector<std::string> lines;
    std::istringstream in(Buffer.str());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void Transcript::EndStep(const std::vector<RecordedRequest>& requests, bool check, std::string_view failure) {
    if (Resumed && Buffer.str().empty() && requests.empty() && failure.empty()) return;
    const std::string text = Resumed ? Text + " (goes on)" : Text;
    switch (Form) {
    case TranscriptForm::Full:
        Out << "\n[" << Label() << "] " << text << '\n' << Buffer.str();
        if (!requests.empty()) Out << "  host asked: " << RequestsText(requests) << '\n';
        if (!failure.empty()) Out << "  FAILED: " << failure << '\n';
        break;
    case TranscriptForm::Quiet:
        if (check || !failure.empty())
            Out << "[" << Label() << "] " << text
                << (failure.empty() ? ": ok" : ": FAILED: " + std::string(failure)) << '\n';
        break;
    case TranscriptForm::Json: {
        nlohmann::json step{
            {"line", Line}, {"step", text}, {"output", DetailLines()}, {"requests", RequestsJson(requests)}};
        // Only check steps carry "check"; a failing step of another kind is recognised by
        // "failure" alone.
        if (check) step["check"] = failure.empty() ? "ok" : "failed";
        if (!failure.empty()) step["failure"] = failure;
        // Indent -1 keeps the object on one line, as ReadJsonTranscript needs. The replace handler
        // substitutes U+FFFD for invalid UTF-8, where the default one would throw.
        Out << step.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        break;
    }
    }
}

} // namespace kv::host
