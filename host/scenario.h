// The script language of pt-host: one step a line, words separated by blanks,
// `#` starts a comment on a line of its own. A step is its command word, its
// arguments, and the raw rest of the line after any number of words (for
// inline texts, which may hold blanks).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::host {

struct ScenarioLine {
    int Number = 0;   // 1-based line number in the script
    std::string Text; // the line without its leading and trailing blanks
    std::vector<std::string> Words;

    const std::string& Command() const { return Words.front(); }
    std::size_t ArgCount() const { return Words.size() - 1; }
    // The line's text after its first `words` words, without leading blanks.
    std::string_view RestAfter(std::size_t words) const;
};

// The steps of a script: blank lines and comments are dropped.
std::vector<ScenarioLine> ParseScenario(std::string_view script);

// Turns the escapes \r, \n, \t and \\ of an inline text into their
// characters; any other backslash stands as it is.
std::string Unescape(std::string_view text);

// The value of "KEY=" in a stored key/value text (lines end with CR LF or
// LF), or nothing.
std::optional<std::string_view> StoredValue(std::string_view text, std::string_view key);

// Every value of a stored text whose key begins with `prefix`, in order.
std::vector<std::string_view> StoredValuesFrom(std::string_view text, std::string_view prefix);

} // namespace kv::host
