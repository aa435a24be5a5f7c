// A rich-text box: lines each with their own weight and colour, appended by
// the program, scrolled to keep the last (the caret's) line in view; read-only
// for the operator when told.
#pragma once

#include "toolkit/control.h"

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
    const std::vector<TRichLine>& Lines() const { return FLines; }
    void AppendLine(std::string_view text, bool bold = false, Color color = winsys::colors::kBlack);
    void Clear();

    // Between them appending does not repaint or scroll; the last EndUpdate does both.
    void BeginUpdate() { ++FUpdating; }
    void EndUpdate();
    // The last line into view.
    void ScrollToCaret();
    int TopLine() const { return FTopLine; }
    int LineHeight() const;
    int VisibleLines() const;

    bool IsFocusable() const override { return true; }
    bool WantsKey(int key, ShiftState shift) const override;
    void KeyDown(int& key, ShiftState shift) override;
    void Paint(Canvas& canvas, const Rect& area) override;

private:
    std::vector<TRichLine> FLines;
    int FUpdating = 0;
    int FTopLine = 0;
};

} // namespace kv::toolkit
