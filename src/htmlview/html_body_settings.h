// What a page's body says about the whole page: its background, the text's
// first style, the margins round everything and the lines' alignment, from
// the body's attributes, its style and the page's style sheets.
#pragma once

#include "htmlview/html_style.h"
#include "htmlview/html_tree.h"
#include "winsys/geometry.h"

#include <optional>

namespace kv::htmlview {

// Every body margin default of a browser.
constexpr int kDefaultMargin = 8;

struct BodySettings {
    winsys::Color background = winsys::colors::kWhite;
    TextStyle style;
    Margins margins{kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin};
    std::optional<Align> align;
};

BodySettings readBody(const HtmlNode& body, int dotsPerInch);

} // namespace kv::htmlview
