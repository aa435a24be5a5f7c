/*
 * Builds the completion list for the word at the cursor by parsing the text ahead of it as a
 * scenario line and looking at which words come first. With no earlier word it offers step names
 * and the host's own words; after press, help or send it turns to keys, step names or blank
 * message names. Candidates are picked by prefix and returned as full replacements for the word,
 * in the order of their source lists.
 */
#include "host/step_completion.h"

#include "host/operator_keys.h"
#include "host/scenario.h"
#include "host/scenario_steps.h"

namespace kv::host {
namespace {

void AddMatching(std::vector<std::string>& out, std::string_view prefix, std::string_view word,
                 std::string_view name) {
    if (name.starts_with(word)) out.push_back(std::string(prefix) + std::string(name));
}

// A key chord's last part completes to a key or a modifier, the parts before
// it (`Shift+`, `Ctrl+`) staying as typed.
std::vector<std::string> KeyCandidates(std::string_view word) {
    // For "Ctrl+Sh", held is "Ctrl+" and key is "Sh"; without a plus, held is empty and the whole
    // word is matched.
    const std::size_t plus = word.rfind('+');
    const std::string_view held = plus == std::string_view::npos ? "" : word.substr(0, plus + 1);
    const std::string_view key = word.substr(held.size());
    std::vector<std::string> out;
    for (const std::string& name : KeyNames())
        AddMatching(out, held, key, name);
    for (const std::string& name : ModifierNames())
        AddMatching(out, held, key, name + "+");
    return out;
}

} // namespace

std::vector<std::string> CompletionCandidates(std::string_view before, std::string_view word) {
    const std::vector<ScenarioLine> typed = ParseScenario(before);
    const std::vector<std::string> words = typed.empty() ? std::vector<std::string>{} : typed.front().Words;
    std::vector<std::string> out;
    if (words.empty()) {
        for (const StepForm& form : StepForms())
            AddMatching(out, "", word, form.Name);
        for (const std::string_view own : kReplWords)
            AddMatching(out, "", word, own);
        return out;
    }
    if (words.front() == "press") return KeyCandidates(word);
    if (words.front() == "help" && words.size() == 1) {
        for (const StepForm& form : StepForms())
            AddMatching(out, "", word, form.Name);
    }
    // Counts the words ahead of the cursor: send and the object's name make two, so only the third
    // word completes to a message.
    if (words.front() == "send" && words.size() == 2) {
        for (const NamedMessage& message : BlankMessages())
            AddMatching(out, "", word, message.Name);
    }
    return out;
}

} // namespace kv::host
