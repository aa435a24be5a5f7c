/*
 * Shows coloured lines in a scrolling box. top_line_ is the first line drawn: appending moves it
 * so that the last line is in view, the keys move it within the same limits, and Paint starts from
 * it.
 */
#include "toolkit/rich_edit.h"

#include "toolkit/classic_look.h"

#include <algorithm>

namespace kv::toolkit {

TRichEdit::TRichEdit() {
    TabStop = true;
    color_ = kWindowColor;
}

void TRichEdit::AppendLine(std::string_view text, bool bold, Color color) {
    lines_.push_back({std::string(text), bold, color});
    if (updating_ == 0) ScrollToCaret();
}

void TRichEdit::Clear() {
    lines_.clear();
    top_line_ = 0;
    Invalidate();
}

void TRichEdit::EndUpdate() {
    // Calls nest, and only the outermost one scrolls; one without a BeginUpdate does nothing.
    if (updating_ > 0 && --updating_ == 0) ScrollToCaret();
}

int TRichEdit::LineHeight() const { return EffectiveFont().pixelSize(96) + 3; }

// At a line height of 16, a box 100 high shows 96 / 16 = 6 lines. The minimum of 1 keeps the page
// keys moving in a very low box.
int TRichEdit::VisibleLines() const { return std::max(1, (Height() - 4) / LineHeight()); }

void TRichEdit::ScrollToCaret() {
    // Fewer lines than fit would give a negative top, hence the 0.
    top_line_ = std::max(0, static_cast<int>(lines_.size()) - VisibleLines());
    Invalidate();
}

bool TRichEdit::WantsKey(int key, shift_state shift) const {
    (void)shift;
    return key == winsys::keys::up || key == winsys::keys::down;
}

void TRichEdit::KeyDown(int& key, shift_state shift) {
    (void)shift;
    const int last_top = std::max(0, static_cast<int>(lines_.size()) - VisibleLines());
    int top = top_line_;
    if (key == winsys::keys::up)
        top -= 1;
    else if (key == winsys::keys::down)
        top += 1;
    else if (key == winsys::keys::page_up)
        top -= VisibleLines();
    else if (key == winsys::keys::page_down)
        top += VisibleLines();
    else
        return;
    // Marks the key as used, even at either end where the view cannot move further.
    key = 0;
    top_line_ = std::clamp(top, 0, last_top);
    Invalidate();
}

void TRichEdit::Paint(Canvas& canvas, const Rect& area) {
    DrawSunkenField(canvas, area, EffectiveColor());
    const Rect inside = area.inflate(-3, -2);
    canvas.pushClip(inside);
    int y = inside.top;
    // The last row may reach below the field; the clip cuts it off.
    for (std::size_t i = static_cast<std::size_t>(top_line_); i < lines_.size() && y < inside.bottom; ++i) {
        TFont font = EffectiveFont();
        font.bold = lines_[i].Bold;
        font.color = lines_[i].TextColor;
        canvas.setFont(font);
        canvas.drawText({inside.left, y, inside.right, y + LineHeight()}, lines_[i].Text,
                        winsys::text::expand_tabs);
        y += LineHeight();
    }
    canvas.popClip();
}

} // namespace kv::toolkit
