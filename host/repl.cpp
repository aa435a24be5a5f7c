/*
 * Gives the interactive session its line input and runs it. With readline, lines come with history
 * and with completion through Complete; otherwise they are read plainly from standard input. Both
 * builds define the same ReadLine and StartEditor, so RunRepl does not depend on which one is in
 * use.
 */
#include "host/repl.h"

#include "host/repl_session.h"
#include "host/step_completion.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#ifdef KV_HAVE_READLINE
#include <cstdio>
#include <readline/history.h>
#include <readline/readline.h>
#endif

namespace kv::host {
namespace {

#ifdef KV_HAVE_READLINE

// Readline frees what it is given.
char* Copy(std::string_view text) {
    // Must come from malloc, because readline releases it with free. The end mark is added here
    // since a string_view need not have one.
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (!copy) return nullptr;
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    return copy;
}

// Readline's form of the matches: what replaces the word (the one match, or
// the beginning all share), then the matches, then null.
char** Complete(const char* text, int start, int) {
    rl_attempted_completion_over = 1; // no file names
    const std::vector<std::string> found =
        CompletionCandidates(std::string_view(rl_line_buffer, static_cast<std::size_t>(start)), text);
    if (found.empty()) return nullptr;
    // Shortened until every match starts with it: "ring" and "release" leave "r". An empty text is
    // a beginning of anything, so the loop ends.
    std::string_view shared = found.front();
    for (const std::string& match : found)
        while (!match.starts_with(shared))
            shared.remove_suffix(1);
    // A single match stands in the first slot alone, giving 2 slots with the null; three matches
    // need 5.
    const std::size_t listed = found.size() == 1 ? 0 : found.size();
    auto** matches = static_cast<char**>(std::malloc((listed + 2) * sizeof(char*)));
    if (!matches) return nullptr;
    matches[0] = Copy(shared);
    for (std::size_t i = 0; i < listed; ++i)
        matches[i + 1] = Copy(found[i]);
    matches[listed + 1] = nullptr;
    // A modifier is followed by its key, not by a blank.
    rl_completion_append_character = found.size() == 1 && shared.ends_with('+') ? '\0' : ' ';
    return matches;
}

std::optional<std::string> ReadLine(const std::string& prompt) {
    char* raw = readline(prompt.c_str());
    if (!raw) return std::nullopt;
    std::string line(raw);
    std::free(raw);
    // Blank lines are returned but kept out of the history.
    if (line.find_first_not_of(" \t") != std::string::npos) add_history(line.c_str());
    return line;
}

void StartEditor() {
    rl_readline_name = "pt-host";
    rl_attempted_completion_function = Complete;
}

#else

std::optional<std::string> ReadLine(const std::string& prompt) {
    // The prompt has no line break, so it is flushed to be seen before the wait.
    std::cout << prompt << std::flush;
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    return line;
}

void StartEditor() {}

#endif

} // namespace

bool RunRepl(ScenarioRunner& runner) {
    StartEditor();
    ReplSession session(runner, ReadLine, std::cout, std::cerr);
    return session.Run();
}

} // namespace kv::host
