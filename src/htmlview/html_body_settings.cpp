/*
 * Collects the page-wide settings of a body element in layers: built-in defaults, then the body's
 * attributes, then the style sheets merged with its own style attribute. A later layer replaces
 * only what it actually gives, so the order of steps in readBody decides precedence. Alignment
 * goes the other way round: there the align attribute is read last and wins.
 */
#include "htmlview/html_body_settings.h"

#include "htmlview/html_layout_context.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace kv::htmlview {
namespace {

// Walks the subtree in document order, so the rules of later style elements stand later in the
// joined sheet.
void collectStyleSheets(const HtmlNode& node, std::string& sheet) {
    for (const HtmlNode& child : node.children) {
        if (child.tag == "style") {
            for (const HtmlNode& text : child.children)
                sheet += text.text;
        } else if (!child.isText()) {
            collectStyleSheets(child, sheet);
        }
    }
}

// A missing or unreadable value leaves the side as it was.
void setMargin(const HtmlNode& body, std::string_view name, int& side) {
    if (const auto value = body.attribute(name))
        if (const auto pixels = parsePixels(*value)) side = std::min(*pixels, kUnbounded);
}

// The pairs come before the single sides: marginwidth 10 with leftmargin 0 gives left 0 and right
// 10.
void readMarginAttributes(const HtmlNode& body, Margins& m) {
    setMargin(body, "marginwidth", m.left);
    setMargin(body, "marginwidth", m.right);
    setMargin(body, "marginheight", m.top);
    setMargin(body, "marginheight", m.bottom);
    setMargin(body, "topmargin", m.top);
    setMargin(body, "leftmargin", m.left);
    setMargin(body, "rightmargin", m.right);
    setMargin(body, "bottommargin", m.bottom);
}

// The body's rules of the style sheets, then its own style, which wins.
StyleDeclarations bodyStyle(const HtmlNode& body, int dotsPerInch) {
    std::string sheet;
    collectStyleSheets(body, sheet);
    StyleDeclarations styled = rulesFor(sheet, "body", dotsPerInch);
    if (const auto declared = body.attribute("style"))
        styled.merge(parseDeclarations(*declared, dotsPerInch));
    return styled;
}

} // namespace

BodySettings readBody(const HtmlNode& body, int dotsPerInch) {
    BodySettings settings;
    settings.style.pixelSize = fontLevelPixels(settings.style.sizeLevel, dotsPerInch);
    if (const auto color = body.attribute("bgcolor"))
        settings.background = parseColor(*color).value_or(settings.background);
    // The color attribute is read second, so it wins over text when both can be parsed.
    for (const std::string_view name : {"text", "color"})
        if (const auto color = body.attribute(name))
            settings.style.color = parseColor(*color).value_or(settings.style.color);
    Margins& m = settings.margins;
    readMarginAttributes(body, m);

    const StyleDeclarations styled = bodyStyle(body, dotsPerInch);
    styled.applyTo(settings.style);
    if (styled.background) settings.background = *styled.background;
    settings.align = styled.align;
    if (const auto align = body.attribute("align")) settings.align = parseAlign(*align);
    // A side the style leaves out keeps its attribute's value or the default of 8.
    m.top = std::min(styled.marginTop.value_or(m.top), kUnbounded);
    m.right = std::min(styled.marginRight.value_or(m.right), kUnbounded);
    m.bottom = std::min(styled.marginBottom.value_or(m.bottom), kUnbounded);
    m.left = std::min(styled.marginLeft.value_or(m.left), kUnbounded);
    return settings;
}

} // namespace kv::htmlview
