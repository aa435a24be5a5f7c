#include "toolkit/memo.h"

#include "rtl/text.h"
#include "toolkit/classic_look.h"

#include <algorithm>
#include <cstdlib>

namespace kv::toolkit {

namespace {

constexpr int kTabColumns = 8;

// A line as drawn: tabs opened to the next stop of eight columns. `shown_at[i]`
// is where the line's character i starts in the shown text.
struct ShownLine {
    std::string Text;
    std::vector<std::size_t> ShownAt;
};

ShownLine ExpandTabs(std::string_view line) {
    ShownLine shown;
    for (const char c : line) {
        shown.ShownAt.push_back(shown.Text.size());
        if (c == '\t')
            shown.Text.append(kTabColumns - shown.Text.size() % kTabColumns, ' ');
        else
            shown.Text.push_back(c);
    }
    shown.ShownAt.push_back(shown.Text.size());
    return shown;
}

} // namespace

TMemo::TMemo() { FScroll.Follow(FTopLine, FScrollX); }

void TMemo::SetText(std::string_view text) {
    TEdit::SetText(text);
    FFollowedCaret = -1;
}

std::vector<std::string> TMemo::Lines() const {
    std::vector<std::string> lines;
    for (const LineSpan& span : LineSpans())
        lines.push_back(
            FText.substr(static_cast<std::size_t>(span.Start), static_cast<std::size_t>(span.Length)));
    if (lines.size() == 1 && lines[0].empty()) lines.clear();
    return lines;
}

std::vector<TMemo::LineSpan> TMemo::LineSpans() const {
    std::vector<LineSpan> spans;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = FText.find(kLineBreak, start);
        const std::size_t stop = end == std::string::npos ? FText.size() : end;
        spans.push_back({static_cast<int>(start), static_cast<int>(stop - start)});
        if (end == std::string::npos) return spans;
        start = end + kLineBreak.size();
    }
}

std::string_view TMemo::LineText(const LineSpan& span) const {
    return std::string_view(FText).substr(static_cast<std::size_t>(span.Start),
                                          static_cast<std::size_t>(span.Length));
}

int TMemo::LineOf(int offset) const {
    const std::vector<LineSpan> spans = LineSpans();
    int line = 0;
    while (line + 1 < static_cast<int>(spans.size()) &&
           spans[static_cast<std::size_t>(line) + 1].Start <= offset)
        ++line;
    return line;
}

Point TMemo::CaretPos() const {
    const int line = LineOf(FCaret);
    const LineSpan span = LineSpans()[static_cast<std::size_t>(line)];
    // A program may have set the caret between a line's CR and LF: that is its line's end.
    return {std::min(FCaret - span.Start, span.Length), line};
}

void TMemo::MoveToLine(int line, bool extend) {
    const std::vector<LineSpan> spans = LineSpans();
    // The column kept holds only while nothing else moved the caret since.
    if (FCaret != FKeptCaret) FKeptColumn = CaretPos().x;
    const LineSpan& to =
        spans[static_cast<std::size_t>(std::clamp(line, 0, static_cast<int>(spans.size()) - 1))];
    const int column = FKeptColumn;
    MoveCaret(to.Start + std::min(column, to.Length), extend);
    FKeptColumn = column;
    FKeptCaret = FCaret;
}

void TMemo::KeepOutOfLineBreaks() {
    const auto insideBreak = [this](int at) {
        return at > 0 && at < static_cast<int>(FText.size()) &&
               FText[static_cast<std::size_t>(at) - 1] == '\r' && FText[static_cast<std::size_t>(at)] == '\n';
    };
    if (insideBreak(FCaret)) --FCaret;
    if (insideBreak(FSelectionAnchor)) --FSelectionAnchor;
}

bool TMemo::EraseLineBreak(bool beforeCaret) {
    if (ReadOnly() || SelLength() > 0) return false;
    const int at = beforeCaret ? FCaret - static_cast<int>(kLineBreak.size()) : FCaret;
    if (at < 0 || FText.compare(static_cast<std::size_t>(at), kLineBreak.size(), kLineBreak) != 0)
        return false;
    std::string text = FText;
    text.erase(static_cast<std::size_t>(at), kLineBreak.size());
    ChangeText(std::move(text), at);
    return true;
}

bool TMemo::WantsKey(int key, ShiftState shift) const {
    if (key == winsys::keys::kTab) return WantTabs && (shift & winsys::shift::kCtrl) == 0;
    if (key == winsys::keys::kEnter) return WantReturns;
    return key != winsys::keys::kEscape;
}

void TMemo::KeyDown(int& key, ShiftState shift) {
    namespace keys = winsys::keys;
    if (key == keys::kEnter || key == keys::kTab) return; // typed as characters
    const bool extend = (shift & winsys::shift::kShift) != 0;
    const bool wholeText = (shift & winsys::shift::kCtrl) != 0;
    KeepOutOfLineBreaks();
    const Point caret = CaretPos();
    const LineSpan line = LineSpans()[static_cast<std::size_t>(caret.y)];
    switch (key) {
    case keys::kUp:
    case keys::kDown:
        MoveToLine(caret.y + (key == keys::kUp ? -1 : 1), extend);
        break;
    case keys::kHome:
        MoveCaret(wholeText ? 0 : line.Start, extend);
        break;
    case keys::kEnd:
        MoveCaret(wholeText ? static_cast<int>(FText.size()) : line.Start + line.Length, extend);
        break;
    case keys::kLeft:
        // A line break is one step, though it is two characters.
        MoveCaret(caret.x == 0 && caret.y > 0 ? line.Start - static_cast<int>(kLineBreak.size())
                                              : line.Start + caret.x - 1,
                  extend);
        break;
    case keys::kRight:
        MoveCaret(line.Start + caret.x + (caret.x == line.Length ? static_cast<int>(kLineBreak.size()) : 1),
                  extend);
        break;
    case keys::kDel:
        if (!EraseLineBreak(false)) TEdit::KeyDown(key, shift);
        break;
    default:
        TEdit::KeyDown(key, shift);
        return;
    }
    key = 0;
}

void TMemo::KeyPress(char& typed) {
    FKeptCaret = -1; // typing starts a new column to keep
    KeepOutOfLineBreaks();
    if (ReadOnly()) return;
    std::string text = FText;
    const int start = SelStart();
    if (typed == '\r' && WantReturns) {
        text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(SelLength()), kLineBreak);
        return ChangeText(std::move(text), start + static_cast<int>(kLineBreak.size()));
    }
    if (typed == '\t' && WantTabs) {
        text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(SelLength()), "\t");
        return ChangeText(std::move(text), start + 1);
    }
    if (typed == '\r' || typed == '\t') return;
    if (typed == '\b' && EraseLineBreak(true)) return;
    TEdit::KeyPress(typed);
}

void TMemo::MouseDown(Point at, winsys::MouseButton button) {
    if (button != winsys::MouseButton::Left || FColumnsX.empty()) return;
    const int row =
        std::clamp((at.y - 3) / std::max(FLineHeight, 1), 0, static_cast<int>(FColumnsX.size()) - 1);
    const std::vector<int>& xs = FColumnsX[static_cast<std::size_t>(row)];
    std::size_t column = 0;
    for (std::size_t i = 1; i < xs.size(); ++i)
        if (std::abs(xs[i] - at.x) < std::abs(xs[column] - at.x)) column = i;
    const std::vector<LineSpan> spans = LineSpans();
    const std::size_t line = static_cast<std::size_t>(FTopLine) + static_cast<std::size_t>(row);
    if (line < spans.size()) MoveCaret(spans[line].Start + static_cast<int>(column), false);
}

void TMemo::ArrangeChildren() {
    FContent = FScroll.Arrange({2, 2, Width() - 2, Height() - 2}, HasVerticalBar(ScrollBars),
                               HasHorizontalBar(ScrollBars));
}

bool TMemo::MouseWheel(int delta, ShiftState shift) { return FScroll.Vertical().MouseWheel(delta, shift); }

int TMemo::WidestLine(Canvas& canvas) {
    if (FText == FMeasuredText && canvas.font() == FMeasuredFont) return FWidestLine;
    FMeasuredText = FText;
    FMeasuredFont = canvas.font();
    FWidestLine = 0;
    for (const LineSpan& span : LineSpans())
        FWidestLine = std::max(FWidestLine, canvas.textExtent(ExpandTabs(LineText(span)).Text).width);
    return FWidestLine;
}

void TMemo::FollowCaret(Canvas& canvas, const std::vector<LineSpan>& spans, int rows, int width) {
    if (FCaret == FFollowedCaret && FText.size() == FFollowedLength) return;
    FFollowedCaret = FCaret;
    FFollowedLength = FText.size();
    // Its line, and its place along a line wider than the memo.
    const int caretLine = LineOf(FCaret);
    FTopLine = std::clamp(FTopLine, caretLine - rows + 1, caretLine);
    const ShownLine caretShown = ExpandTabs(LineText(spans[static_cast<std::size_t>(caretLine)]));
    const int caretX =
        canvas
            .textExtent(std::string_view(caretShown.Text)
                            .substr(0, caretShown.ShownAt[static_cast<std::size_t>(CaretPos().x)]))
            .width;
    FScrollX = std::clamp(FScrollX, caretX - std::max(width - 2, 0), caretX);
}

void TMemo::Paint(Canvas& canvas, const Rect& area) {
    const Color fill = Enabled() ? EffectiveColor() : winsys::colors::kFace;
    if (BorderStyle == TBorderStyle::bsSingle)
        DrawSunkenField(canvas, area, fill);
    else
        canvas.fillRect(area, fill);
    FScroll.PaintCorner(canvas, area);
    TFont font = EffectiveFont();
    if (!Enabled()) font.color = kGrayTextColor;
    canvas.setFont(font);
    const Rect inside = FContent.offset(area.left, area.top).inflate(-1, -1);
    FLineHeight = std::max(canvas.textExtent("Wg").height, 1);
    const int rows = std::max(inside.height() / FLineHeight, 1);

    const std::vector<LineSpan> spans = LineSpans();
    const int caretLine = LineOf(FCaret);
    FollowCaret(canvas, spans, rows, inside.width());
    FScroll.Vertical().SetParams(static_cast<int>(spans.size()), rows, FTopLine);
    FTopLine = FScroll.Vertical().Position(); // no rows left empty below the last line
    if (HasHorizontalBar(ScrollBars)) {
        FScroll.Horizontal().SmallChange = FLineHeight;
        FScroll.Horizontal().SetParams(WidestLine(canvas) + 2, inside.width(), FScrollX);
    }

    const bool focused = Focused();
    const int selectionEnd = SelStart() + SelLength();
    TFont inverse = font;
    inverse.color = kSelectionTextColor;
    FColumnsX.clear();
    canvas.pushClip(inside);
    for (int row = 0; row < rows && FTopLine + row < static_cast<int>(spans.size()); ++row) {
        const LineSpan& span = spans[static_cast<std::size_t>(FTopLine + row)];
        const ShownLine shown = ExpandTabs(LineText(span));
        const int y = inside.top + row * FLineHeight;
        std::vector<int>& xs = FColumnsX.emplace_back();
        for (const std::size_t at : shown.ShownAt)
            xs.push_back(inside.left - FScrollX +
                         canvas.textExtent(std::string_view(shown.Text).substr(0, at)).width);
        canvas.setFont(font);
        canvas.textOut({xs[0], y}, shown.Text);
        // The selected part of the line, drawn over it.
        const int from = std::clamp(SelStart() - span.Start, 0, span.Length);
        const int to = std::clamp(selectionEnd - span.Start, 0, span.Length);
        if (focused && from < to) {
            const Rect lit{xs[static_cast<std::size_t>(from)], y, xs[static_cast<std::size_t>(to)],
                           y + FLineHeight};
            canvas.fillRect(lit, kSelectionColor);
            canvas.setFont(inverse);
            const std::size_t shownFrom = shown.ShownAt[static_cast<std::size_t>(from)];
            canvas.textOut({lit.left, y},
                           std::string_view(shown.Text)
                               .substr(shownFrom, shown.ShownAt[static_cast<std::size_t>(to)] - shownFrom));
        }
        if (focused && FTopLine + row == caretLine) {
            const int x = xs[static_cast<std::size_t>(CaretPos().x)];
            canvas.line({x, y}, {x, y + FLineHeight}, winsys::colors::kBlack);
        }
        // Mouse positions are the control's own.
        for (int& x : xs)
            x -= area.left;
    }
    canvas.popClip();
}

} // namespace kv::toolkit
