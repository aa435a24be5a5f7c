// A rich-text box: lines each with their own weight and colour, appended by
// the program, scrolled to keep the last (the caret's) line in view; read-only
// for the operator when told. The operator scrolls it with the keys, the
// wheel and the scroll bars its ScrollBars shows.
#pragma once

#include "toolkit/control.h"
#include "toolkit/scroll_area.h"

#include <string>
#include <vector>

namespace kv::toolkit {

struct TRichLine {
    std::string Text;
    bool Bold = false;
    Color TextColor = winsys::colors::kBlack;
};

class TRichEdit : public TControl {
public:
    TRichEdit();

    bool ReadOnly = true;
    TScrollStyle ScrollBars = TScrollStyle::ssNone;
    const TScrollArea& ScrollArea() const { return FScroll; }
    const std::vector<TRichLine>& Lines() const { return FLines; }
    void AppendLine(std::string_view text, bool bold = false, Color color = winsys::colors::kBlack);
    void Clear();

    // Between them appending does not repaint or scroll; the last EndUpdate does both.
    void BeginUpdate() { ++FUpdating; }
    void EndUpdate();
    // The last line into view.
    void ScrollToCaret();
    int TopLine() const { return FTopLine; }
    // Pixels of the lines scrolled out at the left.
    int ScrollX() const { return FScrollX; }
    int LineHeight() const;
    int VisibleLines() const;

    bool IsFocusable() const override { return true; }
    bool WantsKey(int key, ShiftState shift) const override;
    void KeyDown(int& key, ShiftState shift) override;
    bool MouseWheel(int delta, ShiftState shift) override;
    void Paint(Canvas& canvas, const Rect& area) override;

protected:
    void ArrangeChildren() override;

private:
    // Inside the border, beside the bars, in the control's own coordinates.
    Rect ContentRect() const;
    TFont LineFont(const TRichLine& line) const;
    // The widest line as drawn, each line measured once in its own weight.
    int WidestLine(Canvas& canvas);

    std::vector<TRichLine> FLines;
    int FUpdating = 0;
    int FTopLine = 0;
    int FScrollX = 0;
    TScrollArea FScroll{*this};
    // The width of each line measured so far, in the font they were measured in.
    std::vector<int> FWidths;
    TFont FMeasuredFont;
    int FWidestLine = 0;
};

} // namespace kv::toolkit
