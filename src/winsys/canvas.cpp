#include "winsys/canvas.h"

#include "winsys/text_layout.h"

#include <algorithm>

namespace kv::winsys {

void canvas::frame_rect(const rect& area, color stroke) { bevel(area, stroke, stroke, 1); }

void canvas::bevel(const rect& area, color top_left, color bottom_right, int width) {
    for (int i = 0; i < width; ++i) {
        const rect edge = area.inflate(-i, -i);
        if (edge.empty()) return;
        fill_rect({edge.left, edge.top, edge.right, edge.top + 1}, top_left);
        fill_rect({edge.left, edge.top, edge.left + 1, edge.bottom}, top_left);
        fill_rect({edge.left, edge.bottom - 1, edge.right, edge.bottom}, bottom_right);
        fill_rect({edge.right - 1, edge.top, edge.right, edge.bottom}, bottom_right);
    }
}

void canvas::set_font(const winsys::font& chosen) {
    if (chosen == font_) return;
    font_ = chosen;
    font_changed();
}

size canvas::text_rect(std::string_view text, int width, text_flags flags) {
    const auto measure = [this](std::string_view piece) { return text_extent(piece).width; };
    const std::vector<std::string> lines = layout_lines(text, width, flags, measure);
    const int line_height = text_extent({}).height;
    int widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, measure(line));
    return {widest, line_height * static_cast<int>(lines.size())};
}

void canvas::draw_text(const rect& area, std::string_view text, text_flags flags) {
    const auto measure = [this](std::string_view piece) { return text_extent(piece).width; };
    const std::vector<std::string> lines = layout_lines(text, area.width(), flags, measure);
    const int line_height = text_extent({}).height;
    int y = area.top;
    if ((flags & text::vcenter) && lines.size() == 1) y += (area.height() - line_height) / 2;
    push_clip(area);
    for (const std::string& line : lines) {
        int x = area.left;
        if (flags & (text::center | text::right)) {
            const int spare = area.width() - measure(line);
            x += (flags & text::center) ? spare / 2 : spare;
        }
        text_out({x, y}, line);
        y += line_height;
    }
    pop_clip();
}

} // namespace kv::winsys
