/*
 * Runs an interactive session: each typed line is parsed as a one-line script and its step handed
 * to the runner, and a failure is printed without ending the loop. ReadLine and StartEditor exist
 * in two forms chosen by KV_HAVE_READLINE, so RunRepl stays the same with or without the line
 * editor. StartEditor must run before the first ReadLine, and Finish runs once after the loop,
 * whether "quit" or end of input ended it.
 */
#include "host/repl.h"

#include "host/scenario_steps.h"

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

constexpr const char* kPrompt = "pt-host> ";

#ifdef KV_HAVE_READLINE

// Step names for the first word, blank message names after "send NAME".
char* NextName(const char* typed, int state) {
    // Readline calls this again and again for one completion, with state 0 on the first call. The
    // static index keeps the place in the table between calls, and a null answer ends the list.
    static std::size_t index = 0;
    if (state == 0) index = 0;
    const std::string_view prefix(typed);
    const bool messages = std::strncmp(rl_line_buffer, "send ", 5) == 0 && rl_point > 5;
    const std::size_t count = messages ? BlankMessages().size() : StepForms().size();
    while (index < count) {
        const std::string_view name = messages ? BlankMessages()[index].Name : StepForms()[index].Name;
        ++index;
        if (name.substr(0, prefix.size()) == prefix) {
            // Readline releases each match with free, so the copy must come from malloc.
            char* copy = static_cast<char*>(std::malloc(name.size() + 1));
            if (!copy) return nullptr;
            std::memcpy(copy, name.data(), name.size());
            copy[name.size()] = '\0';
            return copy;
        }
    }
    return nullptr;
}

char** Complete(const char* text, int, int) {
    rl_attempted_completion_over = 1; // no file names
    return rl_completion_matches(text, NextName);
}

std::optional<std::string> ReadLine() {
    char* raw = readline(kPrompt);
    if (!raw) return std::nullopt;
    std::string line(raw);
    std::free(raw);
    if (line.find_first_not_of(" \t") != std::string::npos) add_history(line.c_str());
    return line;
}

void StartEditor() {
    rl_readline_name = "pt-host";
    rl_attempted_completion_function = Complete;
}

#else

std::optional<std::string> ReadLine() {
    std::cout << kPrompt << std::flush;
    std::string line;
    if (!std::getline(std::cin, line)) return std::nullopt;
    return line;
}

void StartEditor() {}

#endif

} // namespace

bool RunRepl(ScenarioRunner& runner) {
    StartEditor();
    std::cout << "Steps as in a scenario file ('quit' or end of input leaves; pt-host --help lists them).\n";
    bool allRan = true;
    int number = 0;
    while (const auto line = ReadLine()) {
        ++number;
        const auto parsed = ParseScenario(*line);
        if (parsed.empty()) continue;
        if (parsed.front().Command() == "quit") break;
        ScenarioLine step = parsed.front();
        step.Number = number;
        if (const auto failure = runner.Step(step)) {
            std::cout.flush();
            std::cerr << "line " << failure->Line << ": " << failure->Message << '\n';
            allRan = false;
        }
        std::cout.flush();
    }
    runner.Finish();
    std::cout.flush();
    return allRan;
}

} // namespace kv::host
