// Drawing a page on a canvas: the layout's background, boxes and text, clipped
// to the rectangle the page is given.
#pragma once

#include "htmlview/html_layout.h"
#include "winsys/canvas.h"

#include <string_view>

namespace kv::htmlview {

// Measures text as the canvas draws it.
class CanvasMeasure final : public TextMeasure {
public:
    explicit CanvasMeasure(winsys::Canvas& canvas) : canvas_(canvas) {}
    winsys::Size measure(const TextStyle& style, std::string_view text) override;

private:
    winsys::Canvas& canvas_;
};

winsys::Font fontOf(const TextStyle& style);

// Paints the layout with its top-left corner at the area's, nothing outside it.
void paintHtml(winsys::Canvas& canvas, const HtmlLayout& layout, const winsys::Rect& area);

// Reads, lays out and paints the page (Windows-1251) into the area.
void drawHtml(winsys::Canvas& canvas, std::string_view html, const winsys::Rect& area, int dotsPerInch);

} // namespace kv::htmlview
