/*
 * Turns a page into pixels on a canvas. drawHtml parses the text, lays it out to the area's width
 * with a measurer working on that same canvas, then paints. Measuring and painting both go through
 * fontOf, so line breaks are computed with the font the text is drawn in.
 */
#include "htmlview/html_painter.h"

namespace kv::htmlview {

winsys::Font fontOf(const TextStyle& style) {
    winsys::Font font;
    font.face = style.face;
    font.size = style.pixelSize;
    font.unit = winsys::FontUnit::Pixels;
    font.bold = style.bold;
    font.italic = style.italic;
    font.underline = style.underline;
    font.color = style.color;
    font.charset = winsys::charsets::kRussian;
    return font;
}

winsys::Size CanvasMeasure::measure(const TextStyle& style, std::string_view text) {
    const winsys::Font font = fontOf(style);
    // The font is switched only when it differs, and stays selected on the canvas afterwards.
    if (!(canvas_.font() == font)) canvas_.setFont(font);
    return canvas_.textExtent(text);
}

void paintHtml(winsys::Canvas& canvas, const HtmlLayout& layout, const winsys::Rect& area) {
    if (area.empty()) return;
    canvas.pushClip(area);
    canvas.fillRect(area, layout.background);
    for (const FilledBox& box : layout.boxes)
        canvas.fillRect(box.area.offset(area.left, area.top), box.color);
    for (const TextRun& run : layout.runs) {
        const winsys::Rect placed =
            winsys::Rect::fromSize(run.origin, run.extent).offset(area.left, area.top);
        // Runs wholly outside the area are skipped before a font is built for them; the clip trims
        // those partly inside.
        if (placed.intersect(area).empty()) continue;
        const winsys::Font font = fontOf(run.style);
        if (!(canvas.font() == font)) canvas.setFont(font);
        canvas.textOut({placed.left, placed.top}, run.text);
    }
    canvas.popClip();
}

void drawHtml(winsys::Canvas& canvas, std::string_view html, const winsys::Rect& area, int dotsPerInch) {
    if (area.empty()) return;
    const HtmlNode page = parseHtml(html);
    CanvasMeasure measure(canvas);
    const HtmlLayout layout = layoutHtml(page, {area.width(), dotsPerInch}, measure);
    paintHtml(canvas, layout, area);
}

} // namespace kv::htmlview
