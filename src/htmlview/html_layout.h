// The layout of a page in a rectangle, apart from any drawing: boxes filled
// with a colour and runs of text at their places, in pixels from the
// rectangle's top-left corner. The text is measured through an interface, so
// a test lays pages out with a measure of its own.
#pragma once

#include "htmlview/html_style.h"
#include "htmlview/html_tree.h"
#include "winsys/geometry.h"

#include <string>
#include <string_view>
#include <vector>

namespace kv::htmlview {

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The width of the text in the style, and the height of its line.
    virtual winsys::Size measure(const TextStyle& style, std::string_view text) = 0;
};

struct FilledBox {
    winsys::Rect area;
    winsys::Color color;
    friend bool operator==(const FilledBox&, const FilledBox&) = default;
};

// One piece of a line in one style: a word, or words with the blanks between.
struct TextRun {
    winsys::Point origin; // top-left
    winsys::Size extent;
    std::string text;
    TextStyle style;
};

struct HtmlLayout {
    winsys::Color background = winsys::colors::kWhite;
    std::vector<FilledBox> boxes; // in drawing order, over the background
    std::vector<TextRun> runs;    // over the boxes
    int height = 0;               // of everything laid out, margins included
};

struct LayoutOptions {
    int width = 0; // of the rectangle; lines break to fit it
    int dotsPerInch = 96;
};

HtmlLayout layoutHtml(const HtmlNode& page, const LayoutOptions& options, TextMeasure& measure);

} // namespace kv::htmlview
