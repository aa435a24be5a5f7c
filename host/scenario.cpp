/*
 * Splits a script into numbered steps and looks up values in stored key/value texts. ParseScenario
 * cuts at LF, trims, and drops blank and `#` lines before splitting words, so each step it returns
 * has at least one word, as Command and ArgCount need. StoredValue and StoredValuesFrom share the
 * walker ForEachStored and return views into the caller's text, which must outlive them.
 */
#include "host/scenario.h"

namespace kv::host {
namespace {

// CR counts as a blank, so a script with CR LF line ends parses like one with LF alone.
constexpr std::string_view kBlanks = " \t\r";

std::string_view Trim(std::string_view s) {
    const std::size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string> SplitWords(std::string_view s) {
    std::vector<std::string> words;
    std::size_t at = s.find_first_not_of(kBlanks);
    while (at != std::string_view::npos) {
        const std::size_t end = s.find_first_of(kBlanks, at);
        words.emplace_back(s.substr(at, end == std::string_view::npos ? s.size() - at : end - at));
        // At the last word `end` is npos; searching from the size instead finds nothing and ends
        // the loop.
        at = s.find_first_not_of(kBlanks, end == std::string_view::npos ? s.size() : end);
    }
    return words;
}

// Calls `visit(key, value)` for each line of a key/value text until it answers true.
template <class Visit>
void ForEachStored(std::string_view text, Visit visit) {
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Only the first '=' divides the line: "A=b=c" has key "A" and value "b=c". A line without
        // '=' is passed over.
        const std::size_t equals = line.find('=');
        if (equals != std::string_view::npos && visit(line.substr(0, equals), line.substr(equals + 1)))
            return;
        at = end + 1;
    }
}

} // namespace

std::optional<std::string_view> StoredValue(std::string_view text, std::string_view key) {
    std::optional<std::string_view> found;
    ForEachStored(text, [&](std::string_view name, std::string_view value) {
        // The first line with the key wins. A key with an empty value is still found, which
        // differs from no key.
        if (name == key) found = value;
        return found.has_value();
    });
    return found;
}

std::vector<std::string_view> StoredValuesFrom(std::string_view text, std::string_view prefix) {
    std::vector<std::string_view> values;
    ForEachStored(text, [&](std::string_view name, std::string_view value) {
        if (name.substr(0, prefix.size()) == prefix) values.push_back(value);
        return false;
    });
    return values;
}

std::string_view ScenarioLine::RestAfter(std::size_t words) const {
    std::string_view rest = Text;
    for (std::size_t i = 0; i < words && !rest.empty(); ++i) {
        rest = Trim(rest);
        const std::size_t end = rest.find_first_of(kBlanks);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    return Trim(rest);
}

std::vector<ScenarioLine> ParseScenario(std::string_view script) {
    std::vector<ScenarioLine> lines;
    int number = 0;
    while (!script.empty() || number == 0) {
        // Counted before any line is dropped, so numbers match the script: in "# a", an empty line
        // and "quit", the step has number 3.
        ++number;
        const std::size_t end = script.find('\n');
        const std::string_view raw = script.substr(0, end);
        script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
        const std::string_view text = Trim(raw);
        if (text.empty() || text.front() == '#') continue;
        lines.push_back(ScenarioLine{number, std::string(text), SplitWords(text)});
    }
    return lines;
}

std::string Unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c != '\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        switch (text[i + 1]) {
        case 'r':
            out += '\r';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            out += c;
            // Only the backslash was written, so `continue` skips the extra ++i and the next
            // character gets its own turn: \q stays \q. Leaving by `break` would lose the q.
            continue;
        }
        ++i;
    }
    return out;
}

} // namespace kv::host
