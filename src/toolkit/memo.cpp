/*
 * Edits text held as one string with CR LF between lines, and finds the lines anew from it
 * whenever they are needed. Keys are turned into character offsets for MoveCaret and ChangeText,
 * and what needs no knowledge of lines goes on to TEdit. Paint scrolls to the caret and records
 * the top line, the line height and the x of every drawn character; MouseDown reads these to turn
 * a point into an offset, so it depends on an earlier paint. A column can mean a character in the
 * line, a place in the tab-expanded line or a pixel, and the three must not be mixed.
 */
#include "toolkit/memo.h"

#include "toolkit/classic_look.h"

#include <algorithm>
#include <cstdlib>

namespace kv::toolkit {

namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr int kTabColumns = 8;

// A line as drawn: tabs opened to the next stop of eight columns. `shown_at[i]`
// is where the line's character i starts in the shown text.
struct ShownLine {
    std::string text;
    std::vector<std::size_t> shown_at;
};

// For "ab", a tab and "c" the text is "ab", six spaces and "c", with shown_at 0, 1, 2, 8, 9. A tab
// already on a stop opens a full eight columns.
ShownLine ExpandTabs(std::string_view line) {
    ShownLine shown;
    for (const char c : line) {
        shown.shown_at.push_back(shown.text.size());
        if (c == '\t')
            shown.text.append(kTabColumns - shown.text.size() % kTabColumns, ' ');
        else
            shown.text.push_back(c);
    }
    // One entry beyond the characters marks the line's end, which a caret or a selection there
    // looks up.
    shown.shown_at.push_back(shown.text.size());
    return shown;
}

} // namespace

std::vector<std::string> TMemo::Lines() const {
    std::vector<std::string> lines;
    for (const LineSpan& span : LineSpans())
        lines.push_back(
            text_.substr(static_cast<std::size_t>(span.start), static_cast<std::size_t>(span.length)));
    // Empty text still has one empty span, but counts as no lines. A lone line break gives two
    // empty lines, which are kept.
    if (lines.size() == 1 && lines[0].empty()) lines.clear();
    return lines;
}

void TMemo::AddLine(std::string_view line) {
    std::string text = text_;
    // The break goes before the new line, so the first one gets no empty line above it.
    if (!text.empty()) text += kLineBreak;
    text += line;
    SetText(text);
}

// There is at least one span, which lets callers index the result of LineOf unchecked. "ab", a
// break and "cd" give {0, 2} and {4, 2}; a break at the very end adds an empty last span.
std::vector<TMemo::LineSpan> TMemo::LineSpans() const {
    std::vector<LineSpan> spans;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text_.find(kLineBreak, start);
        const std::size_t stop = end == std::string::npos ? text_.size() : end;
        spans.push_back({static_cast<int>(start), static_cast<int>(stop - start)});
        if (end == std::string::npos) return spans;
        start = end + kLineBreak.size();
    }
}

// The view points into text_ and must not outlive a change to it.
std::string_view TMemo::LineText(const LineSpan& span) const {
    return std::string_view(text_).substr(static_cast<std::size_t>(span.start),
                                          static_cast<std::size_t>(span.length));
}

int TMemo::LineOf(int offset) const {
    const std::vector<LineSpan> spans = LineSpans();
    int line = 0;
    while (line + 1 < static_cast<int>(spans.size()) &&
           spans[static_cast<std::size_t>(line) + 1].start <= offset)
        ++line;
    return line;
}

Point TMemo::CaretPos() const {
    const int line = LineOf(caret_);
    const LineSpan span = LineSpans()[static_cast<std::size_t>(line)];
    // A program may have set the caret between a line's CR and LF: that is its line's end.
    return {std::min(caret_ - span.start, span.length), line};
}

void TMemo::MoveToLine(int line, bool extend) {
    const std::vector<LineSpan> spans = LineSpans();
    // The column kept holds only while nothing else moved the caret since.
    if (caret_ != kept_caret_) kept_column_ = CaretPos().x;
    const LineSpan& to =
        spans[static_cast<std::size_t>(std::clamp(line, 0, static_cast<int>(spans.size()) - 1))];
    // Going from column 10 over a line of 3 characters to a longer one stops at 3 and then returns
    // to 10.
    const int column = kept_column_;
    MoveCaret(to.start + std::min(column, to.length), extend);
    kept_column_ = column;
    // Taken after the move, because the next call compares it with where the caret ended up.
    kept_caret_ = caret_;
}

void TMemo::KeepOutOfLineBreaks() {
    const auto inside_break = [this](int at) {
        return at > 0 && at < static_cast<int>(text_.size()) &&
               text_[static_cast<std::size_t>(at) - 1] == '\r' && text_[static_cast<std::size_t>(at)] == '\n';
    };
    // Both ends step back before the CR, so that an edit cannot split the pair.
    if (inside_break(caret_)) --caret_;
    if (inside_break(selection_anchor_)) --selection_anchor_;
}

// Removes the CR LF next to the caret as one unit. False means there was none to remove or it may
// not be removed here, and the caller goes on with its ordinary handling.
bool TMemo::EraseLineBreak(bool before_caret) {
    if (ReadOnly || SelLength() > 0) return false;
    const int at = before_caret ? caret_ - static_cast<int>(kLineBreak.size()) : caret_;
    if (at < 0 || text_.compare(static_cast<std::size_t>(at), kLineBreak.size(), kLineBreak) != 0)
        return false;
    std::string text = text_;
    text.erase(static_cast<std::size_t>(at), kLineBreak.size());
    ChangeText(std::move(text), at);
    return true;
}

bool TMemo::WantsKey(int key, shift_state shift) const {
    // Ctrl+Tab is not claimed even with WantTabs, which leaves a way out of the memo by keyboard.
    if (key == winsys::keys::tab) return WantTabs && (shift & winsys::shift::ctrl) == 0;
    if (key == winsys::keys::enter) return WantReturns;
    return key != winsys::keys::escape;
}

void TMemo::KeyDown(int& key, shift_state shift) {
    namespace keys = winsys::keys;
    if (key == keys::enter || key == keys::tab) return; // typed as characters
    const bool extend = (shift & winsys::shift::shift) != 0;
    const bool whole_text = (shift & winsys::shift::ctrl) != 0;
    // Must come before the position is read, since the moves below are computed from it.
    KeepOutOfLineBreaks();
    const Point caret = CaretPos();
    const LineSpan line = LineSpans()[static_cast<std::size_t>(caret.y)];
    switch (key) {
    case keys::up:
    case keys::down:
        MoveToLine(caret.y + (key == keys::up ? -1 : 1), extend);
        break;
    case keys::home:
        MoveCaret(whole_text ? 0 : line.start, extend);
        break;
    case keys::end:
        MoveCaret(whole_text ? static_cast<int>(text_.size()) : line.start + line.length, extend);
        break;
    case keys::left:
        // A line break is one step, though it is two characters.
        MoveCaret(caret.x == 0 && caret.y > 0 ? line.start - static_cast<int>(kLineBreak.size())
                                              : line.start + caret.x - 1,
                  extend);
        break;
    // Steps over a break whole: with "ab", a break and "cd", Right at offset 2 goes to 4, as Left
    // at 4 goes to 2.
    case keys::right:
        MoveCaret(line.start + caret.x + (caret.x == line.length ? static_cast<int>(kLineBreak.size()) : 1),
                  extend);
        break;
    case keys::del:
        // TEdit would delete a single character, so a break is tried first.
        if (!EraseLineBreak(false)) TEdit::KeyDown(key, shift);
        break;
    default:
        // Returns without clearing the key, so whatever TEdit left unconsumed stays so for the
        // caller.
        TEdit::KeyDown(key, shift);
        return;
    }
    key = 0;
}

void TMemo::KeyPress(char& typed) {
    kept_caret_ = -1; // typing starts a new column to keep
    KeepOutOfLineBreaks();
    if (ReadOnly) return;
    std::string text = text_;
    const int start = SelStart();
    if (typed == '\r' && WantReturns) {
        // With no selection the length is 0 and the replacement is a plain insertion.
        text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(SelLength()), kLineBreak);
        return ChangeText(std::move(text), start + static_cast<int>(kLineBreak.size()));
    }
    if (typed == '\t' && WantTabs) {
        text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(SelLength()), "\t");
        return ChangeText(std::move(text), start + 1);
    }
    // An Enter or Tab the memo does not want is dropped, so it never reaches TEdit as a character.
    if (typed == '\r' || typed == '\t') return;
    if (typed == '\b' && EraseLineBreak(true)) return;
    TEdit::KeyPress(typed);
}

void TMemo::MouseDown(Point at, winsys::MouseButton button) {
    if (button != winsys::MouseButton::left || columns_x_.empty()) return;
    const int row =
        std::clamp((at.y - 3) / std::max(line_height_, 1), 0, static_cast<int>(columns_x_.size()) - 1);
    const std::vector<int>& xs = columns_x_[static_cast<std::size_t>(row)];
    std::size_t column = 0;
    // Picks the nearest character edge: with edges at 3, 10 and 17, x 13 gives column 1 and x 14
    // column 2.
    for (std::size_t i = 1; i < xs.size(); ++i)
        if (std::abs(xs[i] - at.x) < std::abs(xs[column] - at.x)) column = i;
    const std::vector<LineSpan> spans = LineSpans();
    const std::size_t line = static_cast<std::size_t>(top_line_) + static_cast<std::size_t>(row);
    // The text may have lost lines since the last paint, so the row is checked against the current
    // ones.
    if (line < spans.size()) MoveCaret(spans[line].start + static_cast<int>(column), false);
}

void TMemo::Paint(Canvas& canvas, const Rect& area) {
    const Color fill = Enabled() ? EffectiveColor() : winsys::colors::face;
    if (BorderStyle == TBorderStyle::bsSingle)
        DrawSunkenField(canvas, area, fill);
    else
        canvas.fillRect(area, fill);
    TFont font = EffectiveFont();
    if (!Enabled()) font.color = kGrayTextColor;
    canvas.setFont(font);
    const Rect inside = area.inflate(-3, -3);
    line_height_ = std::max(canvas.textExtent("Wg").height, 1);
    const int rows = std::max(inside.height() / line_height_, 1);

    // The caret stays in view: its line, and its place along a line wider than the memo.
    const std::vector<LineSpan> spans = LineSpans();
    const int caret_line = LineOf(caret_);
    top_line_ = std::clamp(top_line_, caret_line - rows + 1, caret_line);
    const LineSpan& caret_span = spans[static_cast<std::size_t>(caret_line)];
    const ShownLine caret_shown = ExpandTabs(LineText(caret_span));
    const int caret_x =
        canvas
            .textExtent(std::string_view(caret_shown.text)
                            .substr(0, caret_shown.shown_at[static_cast<std::size_t>(CaretPos().x)]))
            .width;
    // An inside width of 100 and a caret at 250 scroll at least 152, leaving room for the caret's
    // own line. The lower bound never exceeds the upper, as std::clamp requires, even in a very
    // narrow memo.
    scroll_x_ = std::clamp(scroll_x_, caret_x - std::max(inside.width() - 2, 0), caret_x);

    const bool focused = Focused();
    const int selection_end = SelStart() + SelLength();
    TFont inverse = font;
    inverse.color = kSelectionTextColor;
    columns_x_.clear();
    canvas.pushClip(inside);
    for (int row = 0; row < rows && top_line_ + row < static_cast<int>(spans.size()); ++row) {
        const LineSpan& span = spans[static_cast<std::size_t>(top_line_ + row)];
        const ShownLine shown = ExpandTabs(LineText(span));
        const int y = inside.top + row * line_height_;
        std::vector<int>& xs = columns_x_.emplace_back();
        // Each edge is measured as the width of the text before it, not summed from single
        // characters, so it agrees with the line drawn in one piece.
        for (const std::size_t at : shown.shown_at)
            xs.push_back(inside.left - scroll_x_ +
                         canvas.textExtent(std::string_view(shown.text).substr(0, at)).width);
        // Set again for every row, because a selected part leaves the inverse font behind.
        canvas.setFont(font);
        canvas.textOut({xs[0], y}, shown.text);
        // The selected part of the line, drawn over it.
        const int from = std::clamp(SelStart() - span.start, 0, span.length);
        // A selection from 1 to 6 over "ab", a break and "cd" lights 1 to 2 on the first line and
        // 0 to 2 on the second. A line outside it gets equal ends and nothing is lit.
        const int to = std::clamp(selection_end - span.start, 0, span.length);
        if (focused && from < to) {
            const Rect lit{xs[static_cast<std::size_t>(from)], y, xs[static_cast<std::size_t>(to)],
                           y + line_height_};
            canvas.fillRect(lit, kSelectionColor);
            canvas.setFont(inverse);
            const std::size_t shown_from = shown.shown_at[static_cast<std::size_t>(from)];
            canvas.textOut(
                {lit.left, y},
                std::string_view(shown.text)
                    .substr(shown_from, shown.shown_at[static_cast<std::size_t>(to)] - shown_from));
        }
        if (focused && top_line_ + row == caret_line) {
            const int x = xs[static_cast<std::size_t>(CaretPos().x)];
            canvas.line({x, y}, {x, y + line_height_}, winsys::colors::black);
        }
        // Mouse positions are the control's own.
        for (int& x : xs)
            x -= area.left;
    }
    canvas.popClip();
}

} // namespace kv::toolkit
