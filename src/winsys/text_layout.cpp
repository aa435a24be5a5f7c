/*
 * Turns a text into display lines for a given width. It cuts the text at its line breaks, expands
 * tabs if asked, and wraps a line by words only when it measures too wide. Widths come solely from
 * the caller's measure function. Tabs go first, so wrapping measures the blanks that will be
 * shown.
 */
#include "winsys/text_layout.h"

namespace kv::winsys {
namespace {

constexpr std::size_t kTabColumns = 8;

std::vector<std::string> splitBreaks(std::string_view text) {
    // Starting with one empty line, an empty text gives one line, and "a\n" gives "a" and "".
    std::vector<std::string> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back().push_back(c);
        }
    }
    return lines;
}

std::string expandTabs(std::string_view line) {
    std::string out;
    for (const char c : line) {
        if (c != '\t') {
            out.push_back(c);
            continue;
        }
        // After "ab" this adds 8 - 2 = 6 blanks; at column 8 it adds 8, so a tab takes at least
        // one column.
        out.append(kTabColumns - out.size() % kTabColumns, ' ');
    }
    return out;
}

// The longest prefix of `line` that fits, ending before a blank where one
// allows it, else between characters (at least one character, so the
// layout always moves on).
std::size_t fittingPrefix(std::string_view line, int width,
                          const std::function<int(std::string_view)>& measure) {
    std::size_t fits = 0;
    while (fits < line.size() && measure(line.substr(0, fits + 1)) <= width)
        ++fits;
    if (fits == line.size()) return fits;
    if (line[fits] == ' ') return fits;
    const std::size_t blank = line.substr(0, fits).find_last_of(' ');
    // With room for four characters, "ab cd" stops inside "cd" and goes back to the blank at 2. A
    // blank at 0 is passed over, since breaking there would take nothing.
    if (blank != std::string_view::npos && blank > 0) return blank;
    return fits == 0 ? 1 : fits;
}

void breakWords(std::string_view line, int width, const std::function<int(std::string_view)>& measure,
                std::vector<std::string>& out) {
    do {
        const std::size_t take = fittingPrefix(line, width, measure);
        std::string_view piece = line.substr(0, take);
        while (!piece.empty() && piece.back() == ' ')
            piece.remove_suffix(1);
        out.emplace_back(piece);
        line.remove_prefix(take);
        while (!line.empty() && line.front() == ' ')
            line.remove_prefix(1);
    } while (!line.empty());
}

} // namespace

std::vector<std::string> layoutLines(std::string_view text, int width, TextFlags flags,
                                     const std::function<int(std::string_view)>& measure) {
    std::vector<std::string> out;
    for (std::string& line : splitBreaks(text)) {
        if (flags & text::kExpandTabs) line = expandTabs(line);
        if ((flags & text::kWordBreak) && !line.empty() && measure(line) > width)
            breakWords(line, width, measure, out);
        else
            out.push_back(std::move(line));
    }
    return out;
}

} // namespace kv::winsys
