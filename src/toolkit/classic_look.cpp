/*
 * Draws the shared parts of the controls' look onto a canvas: sunken fields, button faces, check
 * boxes, captions with an underlined hot key, and dotted focus frames. Edges are nested outlines,
 * the second lying one pixel inside the first. `DrawCaption` draws the text first and then works
 * out separately where the underline belongs.
 */
#include "toolkit/classic_look.h"

#include "toolkit/control.h"

#include <optional>
#include <string>

namespace kv::toolkit {

namespace colors = winsys::colors;

void DrawSunkenField(winsys::Canvas& canvas, const winsys::Rect& area, winsys::Color fill) {
    canvas.fillRect(area, fill);
    // The darker colour is passed first here and the lighter one first in `DrawButtonFace`; that
    // swap makes the same pair of edges look sunken or raised.
    canvas.bevel(area, colors::kShadow, colors::kHighlight);
    canvas.bevel(area.inflate(-1, -1), colors::kDarkShadow, colors::kLight);
}

void DrawButtonFace(winsys::Canvas& canvas, const winsys::Rect& area, bool pressed) {
    canvas.fillRect(area, colors::kFace);
    if (pressed) {
        canvas.frameRect(area, colors::kDarkShadow);
        canvas.frameRect(area.inflate(-1, -1), colors::kShadow);
        return;
    }
    canvas.bevel(area, colors::kHighlight, colors::kDarkShadow);
    canvas.bevel(area.inflate(-1, -1), colors::kLight, colors::kShadow);
}

void DrawCheckBox(winsys::Canvas& canvas, winsys::Point origin, bool checked) {
    const winsys::Rect box = winsys::Rect::fromSize(origin, {13, 13});
    DrawSunkenField(canvas, box, colors::kWhite);
    if (!checked) return;
    // The classic tick: a short stroke down, a long one up, three pixels thick.
    for (int i = 0; i < 3; ++i) {
        // Each pass repeats both strokes one pixel lower. From the box's corner the first runs
        // (3,5) to (5,7) to (10,2), and the third reaches down to row 9, within the 13-pixel box.
        canvas.line({origin.x + 3, origin.y + 5 + i}, {origin.x + 5, origin.y + 7 + i}, colors::kBlack);
        canvas.line({origin.x + 5, origin.y + 7 + i}, {origin.x + 10, origin.y + 2 + i}, colors::kBlack);
    }
}

namespace {

// Where the hot key's character stands in the caption without its marks.
std::optional<std::size_t> HotKeyIndex(std::string_view caption) {
    // Counts characters as displayed, so a doubled mark counts once and a single one ends the
    // search. "A&&B&C" answers 3, the place of C in "A&BC". A lone mark at the very end is no hot
    // key.
    std::size_t shown = 0;
    for (std::size_t i = 0; i + 1 < caption.size(); ++i, ++shown) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] != '&') return shown;
        ++i;
    }
    return std::nullopt;
}

} // namespace

void DrawCaption(winsys::Canvas& canvas, const winsys::Rect& area, std::string_view caption,
                 winsys::TextFlags flags, winsys::Color color) {
    const std::string shown = StripHotKey(caption);
    canvas.drawText(area, shown, flags);
    const std::optional<std::size_t> hot = HotKeyIndex(caption);
    // The underline is placed from the widths of one unbroken line, which would not hold for
    // wrapped text, line breaks or tabs; such captions are drawn without it.
    if (!hot || (flags & winsys::text::kWordBreak) || shown.find_first_of("\r\n\t") != std::string::npos)
        return;
    const std::string_view text(shown);
    const winsys::Size whole = canvas.textExtent(text);
    const winsys::Size character = canvas.textExtent(text.substr(*hot, 1));
    // Repeats the alignment asked of `drawText`, so the two must agree: a 40-pixel caption centred
    // in a 100-pixel area starts 30 pixels in.
    int left = area.left;
    if (flags & winsys::text::kCenter)
        left += (area.width() - whole.width) / 2;
    else if (flags & winsys::text::kRight)
        left = area.right - whole.width;
    int top = area.top;
    if (flags & winsys::text::kVcenter) top += (area.height() - whole.height) / 2;
    // Moves past the text before the hot key; its width is measured as a whole run.
    left += canvas.textExtent(text.substr(0, *hot)).width;
    const int y = top + whole.height - 2;
    canvas.line({left, y}, {left + character.width, y}, color);
}

void DrawFocusRect(winsys::Canvas& canvas, const winsys::Rect& area) {
    const winsys::Rect r = area.inflate(-1, -1);
    // Fills every second pixel, one by one, for a dotted line. Right and bottom lie just outside
    // the rectangle, hence the `- 1` for the last row and column.
    for (int x = r.left; x < r.right; x += 2) {
        canvas.fillRect({x, r.top, x + 1, r.top + 1}, colors::kBlack);
        canvas.fillRect({x, r.bottom - 1, x + 1, r.bottom}, colors::kBlack);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        canvas.fillRect({r.left, y, r.left + 1, y + 1}, colors::kBlack);
        canvas.fillRect({r.right - 1, y, r.right, y + 1}, colors::kBlack);
    }
}

} // namespace kv::toolkit
