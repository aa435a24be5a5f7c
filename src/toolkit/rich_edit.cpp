/*
 * Keeps coloured lines of text and draws those in view. FTopLine and FScrollX hold the scroll
 * state: keys and appending set FTopLine directly, while the bars write both through FScroll.
 * ArrangeChildren passes the line count and position to the vertical bar; the horizontal bar gets
 * its range in Paint, because measuring text needs a canvas.
 */
#include "toolkit/rich_edit.h"

#include "toolkit/classic_look.h"

#include <algorithm>

namespace kv::toolkit {

TRichEdit::TRichEdit() {
    SetTabStop(true);
    FColor = kWindowColor;
    // The bars keep references to these two members and write the operator's scrolling into them.
    FScroll.Follow(FTopLine, FScrollX);
}

void TRichEdit::AppendLine(std::string_view text, bool bold, Color color) {
    FLines.push_back({std::string(text), bold, color});
    if (FUpdating == 0) ScrollToCaret();
}

// FWidths pairs with FLines by index, so both must be emptied together.
void TRichEdit::Clear() {
    FLines.clear();
    FWidths.clear();
    FWidestLine = 0;
    FTopLine = 0;
    FScrollX = 0;
    Invalidate();
}

// Calls nest, and only the outermost scrolls; one without its BeginUpdate is ignored.
void TRichEdit::EndUpdate() {
    if (FUpdating > 0 && --FUpdating == 0) ScrollToCaret();
}

int TRichEdit::LineHeight() const { return EffectiveFont().pixelSize(96) + 3; }

Rect TRichEdit::ContentRect() const {
    return TScrollArea::ContentOf({2, 2, Width() - 2, Height() - 2}, HasVerticalBar(ScrollBars),
                                  HasHorizontalBar(ScrollBars));
}

// At least 1, so a very low box still pages by a line.
int TRichEdit::VisibleLines() const { return std::max(1, ContentRect().height() / LineHeight()); }

void TRichEdit::ArrangeChildren() {
    FScroll.Arrange({2, 2, Width() - 2, Height() - 2}, HasVerticalBar(ScrollBars),
                    HasHorizontalBar(ScrollBars));
    FScroll.Vertical().SetParams(static_cast<int>(FLines.size()), VisibleLines(), FTopLine);
}

bool TRichEdit::MouseWheel(int delta, ShiftState shift) {
    return FScroll.Vertical().MouseWheel(delta, shift);
}

TFont TRichEdit::LineFont(const TRichLine& line) const {
    TFont font = EffectiveFont();
    font.bold = line.Bold;
    font.color = line.TextColor;
    return font;
}

// The size of FWidths marks the first line not yet measured, so a repaint measures only appended
// lines. A changed font drops all the widths.
int TRichEdit::WidestLine(Canvas& canvas) {
    if (EffectiveFont() != FMeasuredFont) {
        FMeasuredFont = EffectiveFont();
        FWidths.clear();
        FWidestLine = 0;
    }
    for (std::size_t i = FWidths.size(); i < FLines.size(); ++i) {
        canvas.setFont(LineFont(FLines[i]));
        FWidths.push_back(canvas.textRect(FLines[i].Text, 0, winsys::text::kExpandTabs).width);
        FWidestLine = std::max(FWidestLine, FWidths.back());
    }
    return FWidestLine;
}

void TRichEdit::ScrollToCaret() {
    // With 100 lines and 20 visible the top line becomes 80; fewer lines than fit give 0.
    FTopLine = std::max(0, static_cast<int>(FLines.size()) - VisibleLines());
    Invalidate();
}

bool TRichEdit::WantsKey(int key, ShiftState shift) const {
    (void)shift;
    return key == winsys::keys::kUp || key == winsys::keys::kDown;
}

void TRichEdit::KeyDown(int& key, ShiftState shift) {
    (void)shift;
    const int lastTop = std::max(0, static_cast<int>(FLines.size()) - VisibleLines());
    int top = FTopLine;
    if (key == winsys::keys::kUp)
        top -= 1;
    else if (key == winsys::keys::kDown)
        top += 1;
    else if (key == winsys::keys::kPageUp)
        top -= VisibleLines();
    else if (key == winsys::keys::kPageDown)
        top += VisibleLines();
    else
        return;
    // Marks the key as used, even when the text is already at its end.
    key = 0;
    FTopLine = std::clamp(top, 0, lastTop);
    Invalidate();
}

void TRichEdit::Paint(Canvas& canvas, const Rect& area) {
    DrawSunkenField(canvas, area, EffectiveColor());
    FScroll.PaintCorner(canvas, area);
    const Rect inside = ContentRect().offset(area.left, area.top).inflate(-1, 0);
    if (HasHorizontalBar(ScrollBars)) {
        FScroll.Horizontal().SmallChange = LineHeight();
        FScroll.Horizontal().SetParams(WidestLine(canvas) + 2, inside.width(), FScrollX);
        // Read back because SetParams limits the position when the lines have become narrower or
        // the box wider.
        FScrollX = FScroll.Horizontal().Position();
    }
    const int width = std::max(FWidestLine + 2, inside.width());
    canvas.pushClip(inside);
    int y = inside.top;
    // A last line that fits only in part is still drawn, and the clip cuts it.
    for (std::size_t i = static_cast<std::size_t>(FTopLine); i < FLines.size() && y < inside.bottom; ++i) {
        canvas.setFont(LineFont(FLines[i]));
        canvas.drawText({inside.left - FScrollX, y, inside.left - FScrollX + width, y + LineHeight()},
                        FLines[i].Text, winsys::text::kExpandTabs);
        y += LineHeight();
    }
    canvas.popClip();
}

} // namespace kv::toolkit
