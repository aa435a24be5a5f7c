#include "toolkit/rich_edit.h"

#include "toolkit/classic_look.h"

#include <algorithm>

namespace kv::toolkit {

TRichEdit::TRichEdit() {
    SetTabStop(true);
    FColor = kWindowColor;
}

void TRichEdit::AppendLine(std::string_view text, bool bold, Color color) {
    FLines.push_back({std::string(text), bold, color});
    if (FUpdating == 0) ScrollToCaret();
}

void TRichEdit::Clear() {
    FLines.clear();
    FTopLine = 0;
    Invalidate();
}

void TRichEdit::EndUpdate() {
    if (FUpdating > 0 && --FUpdating == 0) ScrollToCaret();
}

int TRichEdit::LineHeight() const { return EffectiveFont().pixelSize(96) + 3; }

int TRichEdit::VisibleLines() const { return std::max(1, (Height() - 4) / LineHeight()); }

void TRichEdit::ScrollToCaret() {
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
    key = 0;
    FTopLine = std::clamp(top, 0, lastTop);
    Invalidate();
}

void TRichEdit::Paint(Canvas& canvas, const Rect& area) {
    DrawSunkenField(canvas, area, EffectiveColor());
    const Rect inside = area.inflate(-3, -2);
    canvas.pushClip(inside);
    int y = inside.top;
    for (std::size_t i = static_cast<std::size_t>(FTopLine); i < FLines.size() && y < inside.bottom; ++i) {
        TFont font = EffectiveFont();
        font.bold = FLines[i].Bold;
        font.color = FLines[i].TextColor;
        canvas.setFont(font);
        canvas.drawText({inside.left, y, inside.right, y + LineHeight()}, FLines[i].Text,
                        winsys::text::kExpandTabs);
        y += LineHeight();
    }
    canvas.popClip();
}

} // namespace kv::toolkit
