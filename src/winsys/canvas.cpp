#include "winsys/canvas.h"

#include "winsys/text_layout.h"

#include <algorithm>

namespace kv::winsys {

void Canvas::frameRect(const Rect& area, Color stroke) { bevel(area, stroke, stroke, 1); }

void Canvas::bevel(const Rect& area, Color topLeft, Color bottomRight, int width) {
    for (int i = 0; i < width; ++i) {
        const Rect edge = area.inflate(-i, -i);
        if (edge.empty()) return;
        fillRect({edge.left, edge.top, edge.right, edge.top + 1}, topLeft);
        fillRect({edge.left, edge.top, edge.left + 1, edge.bottom}, topLeft);
        fillRect({edge.left, edge.bottom - 1, edge.right, edge.bottom}, bottomRight);
        fillRect({edge.right - 1, edge.top, edge.right, edge.bottom}, bottomRight);
    }
}

void Canvas::setFont(const winsys::Font& chosen) {
    if (chosen == font_) return;
    // Stored before the notice, since CairoCanvas's fontChanged reads the new font through font().
    font_ = chosen;
    fontChanged();
}

Size Canvas::textRect(std::string_view text, int width, TextFlags flags) {
    const auto measure = [this](std::string_view piece) { return textExtent(piece).width; };
    const std::vector<std::string> lines = layoutLines(text, width, flags, measure);
    const int lineHeight = textExtent({}).height;
    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, measure(line));
    return {widest, lineHeight * static_cast<int>(lines.size())};
}

void Canvas::drawText(const Rect& area, std::string_view text, TextFlags flags) {
    const auto measure = [this](std::string_view piece) { return textExtent(piece).width; };
    const std::vector<std::string> lines = layoutLines(text, area.width(), flags, measure);
    const int lineHeight = textExtent({}).height;
    int y = area.top;
    if ((flags & text::kVcenter) && lines.size() == 1) y += (area.height() - lineHeight) / 2;
    pushClip(area);
    for (const std::string& line : lines) {
        int x = area.left;
        if (flags & (text::kCenter | text::kRight)) {
            const int spare = area.width() - measure(line);
            x += (flags & text::kCenter) ? spare / 2 : spare;
        }
        textOut({x, y}, line);
        y += lineHeight;
    }
    popClip();
}

} // namespace kv::winsys
