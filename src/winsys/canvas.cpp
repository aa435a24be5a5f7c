/*
 * Builds bevels and laid-out text from the primitives each system's canvas supplies. Measuring and
 * drawing both break lines through layoutLines with the canvas's own textExtent as the measure, so
 * the same text, width, flags and font give the same lines in both.
 */
#include "winsys/canvas.h"

#include "winsys/text_layout.h"

#include <algorithm>

namespace kv::winsys {

void Canvas::frameRect(const Rect& area, Color stroke) { bevel(area, stroke, stroke, 1); }

void Canvas::bevel(const Rect& area, Color top_left, Color bottom_right, int width) {
    for (int i = 0; i < width; ++i) {
        const Rect edge = area.inflate(-i, -i);
        if (edge.empty()) return;
        fillRect({edge.left, edge.top, edge.right, edge.top + 1}, top_left);
        fillRect({edge.left, edge.top, edge.left + 1, edge.bottom}, top_left);
        // Drawn after the upper and left sides, so the two corners they share take the
        // `bottom_right` colour.
        fillRect({edge.left, edge.bottom - 1, edge.right, edge.bottom}, bottom_right);
        fillRect({edge.right - 1, edge.top, edge.right, edge.bottom}, bottom_right);
    }
}

void Canvas::setFont(const winsys::Font& chosen) {
    if (chosen == font_) return;
    // Stored before the notice, since CairoCanvas's fontChanged reads the new font through font().
    font_ = chosen;
    fontChanged();
}

Size Canvas::textRect(std::string_view text, int width, text_flags flags) {
    const auto measure = [this](std::string_view piece) { return textExtent(piece).width; };
    const std::vector<std::string> lines = layoutLines(text, width, flags, measure);
    const int line_height = textExtent({}).height;
    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, measure(line));
    return {widest, line_height * static_cast<int>(lines.size())};
}

void Canvas::drawText(const Rect& area, std::string_view text, text_flags flags) {
    const auto measure = [this](std::string_view piece) { return textExtent(piece).width; };
    const std::vector<std::string> lines = layoutLines(text, area.width(), flags, measure);
    const int line_height = textExtent({}).height;
    int y = area.top;
    if ((flags & text::vcenter) && lines.size() == 1) y += (area.height() - line_height) / 2;
    pushClip(area);
    for (const std::string& line : lines) {
        int x = area.left;
        if (flags & (text::center | text::right)) {
            const int spare = area.width() - measure(line);
            // Centring wins when both alignment flags are set.
            x += (flags & text::center) ? spare / 2 : spare;
        }
        textOut({x, y}, line);
        y += line_height;
    }
    popClip();
}

} // namespace kv::winsys
