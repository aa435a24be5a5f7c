// A measure with fixed character widths, so a layout's places can be told in
// advance: 6 pixels a character (8 in bold), a line as high as the font's size.
#pragma once

#include "htmlview/html_layout.h"

namespace kv::htmlview::test {

class FixedMeasure final : public TextMeasure {
public:
    winsys::Size measure(const TextStyle& style, std::string_view text) override {
        return {static_cast<int>(text.size()) * (style.bold ? 8 : 6), style.pixelSize};
    }
};

inline HtmlLayout LayOut(std::string_view html, int width) {
    FixedMeasure measure;
    return layoutHtml(parseHtml(html), {width, 96}, measure);
}

} // namespace kv::htmlview::test
