// A memo: several lines of text, typed into with a caret that moves across
// lines (Up and Down keep the column, Home and End keep to the line, Shift
// selects); Tab and Enter are its own when it wants them, otherwise the
// form's dialog keys. Lines are shown as typed, one a row; the view scrolls
// down and sideways to keep the caret in sight when the caret moves, and
// with the scroll bars its ScrollBars shows and the mouse wheel.
#pragma once

#include "toolkit/edit.h"
#include "toolkit/scroll_area.h"

#include <string>
#include <vector>

namespace kv::toolkit {

class TMemo : public TEdit {
public:
    TMemo();

    TScrollStyle ScrollBars = TScrollStyle::ssNone;
    const TScrollArea& ScrollArea() const { return FScroll; }
    bool WantTabs = false;
    bool WantReturns = true;

    // A new text brings the view to its caret, at its start.
    void SetText(std::string_view text) override;
    // The lines, split at CR LF.
    std::vector<std::string> Lines() const;

    // The caret as its column (x) in its line (y), both from 0.
    Point CaretPos() const;
    // The first line in view.
    int TopLine() const { return FTopLine; }
    // A row's height in the memo's font, as last painted.
    int LineHeight() const { return FLineHeight; }

    bool WantsKey(int key, ShiftState shift) const override;
    void KeyDown(int& key, ShiftState shift) override;
    void KeyPress(char& typed) override;
    void MouseDown(Point at, winsys::MouseButton button) override;
    bool MouseWheel(int delta, ShiftState shift) override;
    void DoEnter() override {}
    void Paint(Canvas& canvas, const Rect& area) override;

protected:
    void ArrangeChildren() override;

private:
    struct LineSpan {
        int Start;  // offset of the line's first character in the text
        int Length; // without its CR LF
    };
    std::vector<LineSpan> LineSpans() const;
    std::string_view LineText(const LineSpan& span) const;
    int LineOf(int offset) const;
    // To `line` (clamped), at the column the caret keeps across lines.
    void MoveToLine(int line, bool extend);
    // A program may have set the caret or the selection's anchor between a CR
    // and its LF: the operator's keys take them from the line's end instead.
    void KeepOutOfLineBreaks();
    // Backspace or Delete taking a whole CR LF; false where there is none to take.
    bool EraseLineBreak(bool beforeCaret);
    // The widest line's width in the canvas's font, measured again only when
    // the text or the font changed.
    int WidestLine(Canvas& canvas);
    // The view to the caret when it moved (or the text changed) since it was
    // last brought there; the scroll bars move the view away from it.
    void FollowCaret(Canvas& canvas, const std::vector<LineSpan>& spans, int rows, int width);

    // The column Up and Down keep across shorter lines, and where they left the caret.
    int FKeptColumn = 0;
    int FKeptCaret = -1;
    int FTopLine = 0;
    int FScrollX = 0; // pixels of the lines scrolled out at the left
    int FLineHeight = 13;
    // Per shown line, the x of each column's left edge, in the control's coordinates.
    std::vector<std::vector<int>> FColumnsX;
    TScrollArea FScroll{*this};
    // The content beside the bars, in the control's coordinates.
    Rect FContent;
    // Where the caret stood, and the text's length, when the view last followed it.
    int FFollowedCaret = -1;
    std::size_t FFollowedLength = 0;
    std::string FMeasuredText;
    TFont FMeasuredFont;
    int FWidestLine = 0;
};

} // namespace kv::toolkit
