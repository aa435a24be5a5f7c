// The inline flow of one block's content between a left and a right edge,
// from a top: words go into lines, a line breaks where the next word would
// pass the right edge, and blocks stack below each other.
#pragma once

#include "htmlview/html_layout_context.h"
#include "htmlview/html_style.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace kv::htmlview {

class Flow {
public:
    Flow(LayoutEnvironment& env, LayoutSink sink, int left, int right, int top)
        : env_(env), sink_(sink), left_(left), right_(std::max(left, right)), y_(top) {}

    void setAlign(Align align) { align_ = align; }
    // A word wider than a whole line is then broken where the line ends:
    // what a table's cell holds stays inside the cell, however narrow the
    // table had to become. Elsewhere such a word stands alone on its line.
    void breakLongWords() { breakWords_ = true; }
    Align align() const { return align_; }
    void indent(int by) { indent_ = std::max(0, indent_ + by); }
    int lineLeft() const { return std::min(left_ + indent_, right_); }
    int width() const { return right_ - lineLeft(); }
    int y() const { return y_; }
    int widest() const { return widest_; }

    // Text as the page has it: its blanks fold into one space between words.
    void addText(std::string_view text, const TextStyle& style);
    void addWord(std::string_view word, const TextStyle& style);
    // A line break: an empty line takes the height of the style's text.
    void lineBreak(const TextStyle& style);
    // The end of a block: what follows starts a line of its own, `gap` pixels
    // lower (gaps of neighbouring blocks fold into the larger).
    void blockBreak(int gap = 0);
    // Room for a block of the given height at the current place; answers its top.
    int placeBlock(int height);
    void noteWidth(int rightEdge) { widest_ = std::max(widest_, rightEdge - left_); }
    // Ends the last line; the bottom of everything laid out.
    int finish();

    LayoutEnvironment& env() { return env_; }
    LayoutSink sink() const { return sink_; }

private:
    void startContent();
    void place(std::string_view word, winsys::Size extent, int space, const TextStyle& style);
    // Lays out a word too wide for its line a line's width at a time; leaves
    // in `word` its last piece, which fits a line or is one character, and
    // answers that piece's extent.
    winsys::Size breakLongWord(std::string_view& word, const TextStyle& style);
    std::size_t fittingLength(std::string_view word, const TextStyle& style);
    void finishLine();

    LayoutEnvironment& env_;
    LayoutSink sink_;
    int left_;
    int right_;
    int indent_ = 0;
    int y_;
    int x_ = 0;
    int gap_ = 0;
    int widest_ = 0;
    bool started_ = false;
    bool spacePending_ = false;
    bool breakWords_ = false;
    Align align_ = Align::Left;
    std::vector<TextRun> line_;
};

} // namespace kv::htmlview
