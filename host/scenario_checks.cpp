// The `expect` steps: a scenario's checks against what the module answered
// and what the host keeps.
#include "host/scenario_runner.h"
#include "host/scenario_steps.h"
#include "rtl/cp1251.h"

namespace kv::host {
namespace {

std::string Mismatch(std::string_view expected, std::string_view actual) {
    return "expected \"" + std::string(expected) + "\", got \"" + std::string(actual) + "\"";
}

} // namespace

std::optional<std::string> ScenarioRunner::Expect(const ScenarioLine& line) {
    const std::string& what = line.Words[1];
    if (what == "result") {
        const std::string actual = std::to_string(LastResult);
        if (actual != line.Words[2]) return "result: " + Mismatch(line.Words[2], actual);
        Out << "  result " << actual << '\n';
        return std::nullopt;
    }
    if (what == "stored") return ExpectStored(line);
    if (what == "macro") return ExpectMacro(line);
    if (what == "history") return ExpectHistory(line);
    // The balance check waits for the office's accounts.
    return "account " + line.Words[2] + ": no accounts in this office";
}

std::optional<std::string> ScenarioRunner::ExpectStored(const ScenarioLine& line) {
    const BlankEntry* entry = Find(line.Words[2]);
    if (!entry) return "no blank named \"" + line.Words[2] + "\"";
    if (!entry->Stored) return "the host keeps no text of \"" + line.Words[2] + "\": save it first";
    const std::string key = cp1251::fromUtf8(line.ArgCount() >= 3 ? line.Words[3] : "");
    const std::string expected(line.RestAfter(4));
    const auto value = StoredValue(*entry->Stored, key);
    if (!value) return "stored " + line.Words[3] + ": " + Mismatch(expected, "(no such key)");
    const std::string actual = cp1251::toUtf8(*value);
    if (actual != expected) return "stored " + line.Words[3] + ": " + Mismatch(expected, actual);
    Out << "  " << line.Words[3] << "=" << actual << '\n';
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::ExpectMacro(const ScenarioLine& line) {
    if (!Find(line.Words[2])) return "no blank named \"" + line.Words[2] + "\"";
    const std::string expected(line.RestAfter(4));
    const auto reply = AskMacro(line.Words[2], line.Words[3], kDefaultTemplateId);
    if (!reply) return "macro " + line.Words[3] + ": the module answered no value";
    if (reply->Value != expected) return "macro " + line.Words[3] + ": " + Mismatch(expected, reply->Value);
    Out << "  " << line.Words[3] << " = " << reply->Value << '\n';
    return std::nullopt;
}

// A history line holds the text anywhere in its value (after its time stamp).
std::optional<std::string> ScenarioRunner::ExpectHistory(const ScenarioLine& line) {
    const BlankEntry* entry = Find(line.Words[2]);
    if (!entry) return "no blank named \"" + line.Words[2] + "\"";
    if (!entry->Stored) return "the host keeps no text of \"" + line.Words[2] + "\": save it first";
    const std::string expected = cp1251::fromUtf8(line.RestAfter(3));
    std::string lines;
    for (const std::string_view value : StoredValuesFrom(*entry->Stored, "H.")) {
        if (value.find(expected) != std::string_view::npos) {
            Out << "  history: " << cp1251::toUtf8(value) << '\n';
            return std::nullopt;
        }
        lines += (lines.empty() ? "" : " | ") + cp1251::toUtf8(value);
    }
    return "history: expected a line with \"" + std::string(line.RestAfter(3)) + "\", got " +
           (lines.empty() ? "no history" : "\"" + lines + "\"");
}

} // namespace kv::host
