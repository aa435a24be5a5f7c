#include "htmlview/html_line_breaking.h"

namespace kv::htmlview {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

} // namespace

void Flow::addText(std::string_view text, const TextStyle& style) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (isSpace(text[i])) {
            if (!line_.empty()) spacePending_ = true;
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && !isSpace(text[i]))
            ++i;
        addWord(text.substr(start, i - start), style);
    }
}

void Flow::addWord(std::string_view word, const TextStyle& style) {
    startContent();
    winsys::Size extent = env_.measure.measure(style, word);
    int space = 0;
    if (spacePending_ && !line_.empty()) space = env_.measure.measure(style, " ").width;
    // A word that ends exactly on the right edge still belongs to the line.
    if (!line_.empty() && x_ + space + extent.width > width()) {
        finishLine();
        space = 0;
    }
    spacePending_ = false;
    if (breakWords_ && line_.empty() && extent.width > width()) extent = breakLongWord(word, style);
    place(word, extent, space, style);
}

// Whether the rest of the word fits its line is learnt from the search for
// the break, which measures no more than twice what fits: measuring the whole
// rest after every line would make a long word cost the square of its length.
winsys::Size Flow::breakLongWord(std::string_view& word, const TextStyle& style) {
    while (word.size() > 1) {
        const std::size_t fits = fittingLength(word, style);
        if (fits == word.size()) break;
        place(word.substr(0, fits), env_.measure.measure(style, word.substr(0, fits)), 0, style);
        finishLine();
        word.remove_prefix(fits);
    }
    return env_.measure.measure(style, word);
}

void Flow::lineBreak(const TextStyle& style) {
    startContent();
    if (line_.empty()) {
        const int height = env_.measure.measure(style, " ").height;
        y_ += height;
        return;
    }
    finishLine();
}

void Flow::blockBreak(int gap) {
    if (!line_.empty()) finishLine();
    spacePending_ = false;
    if (started_) gap_ = std::max(gap_, gap);
}

int Flow::placeBlock(int height) {
    blockBreak();
    startContent();
    const int top = y_;
    y_ += std::max(height, 0);
    return top;
}

int Flow::finish() {
    blockBreak();
    return y_;
}

void Flow::startContent() {
    if (started_) {
        y_ += gap_;
    }
    gap_ = 0;
    started_ = true;
}

void Flow::place(std::string_view word, winsys::Size extent, int space, const TextStyle& style) {
    if (space > 0 && line_.back().style == style) {
        TextRun& last = line_.back();
        last.text.push_back(' ');
        last.text.append(word);
        last.extent.width += space + extent.width;
        last.extent.height = std::max(last.extent.height, extent.height);
    } else {
        line_.push_back({{x_ + space, 0}, extent, std::string(word), style});
    }
    x_ += space + extent.width;
}

// How many of the word's first characters fit a line (at least one; all of
// them when the whole word fits): the prefix grows by doubling, so a long
// word costs in proportion to the part that fits, not to its whole length.
std::size_t Flow::fittingLength(std::string_view word, const TextStyle& style) {
    const auto fits = [&](std::size_t length) {
        return env_.measure.measure(style, word.substr(0, length)).width <= width();
    };
    std::size_t good = 1;
    std::size_t bad = word.size() + 1; // the least length known not to fit
    while (good * 2 < bad && fits(good * 2))
        good *= 2;
    bad = std::min(bad, good * 2);
    while (bad - good > 1) {
        const std::size_t middle = good + (bad - good) / 2;
        (fits(middle) ? good : bad) = middle;
    }
    return good;
}

void Flow::finishLine() {
    int height = 0;
    for (const TextRun& piece : line_)
        height = std::max(height, piece.extent.height);
    int shift = 0;
    if (align_ == Align::Center) shift = std::max(0, (width() - x_) / 2);
    if (align_ == Align::Right) shift = std::max(0, width() - x_);
    for (TextRun& piece : line_) {
        piece.origin = {lineLeft() + shift + piece.origin.x, y_ + height - piece.extent.height};
        sink_.run(std::move(piece));
    }
    noteWidth(lineLeft() + x_);
    line_.clear();
    x_ = 0;
    y_ += height;
    spacePending_ = false;
}

} // namespace kv::htmlview
