/*
 * Turns the element tree into placed boxes and text runs by one recursive walk. layoutHtml sets up
 * a Flow from the body's settings; layoutChildren sends text straight to it and hands elements to
 * layoutElement, which picks the layout by tag and comes back to layoutChildren for the contents.
 * Each element works on its own copy of the text style, so a change reaches its descendants but
 * not its siblings. The Flow is shared by the whole walk, so alignment and indent set for a block
 * have to be put back after it.
 */
#include "htmlview/html_layout.h"

#include "htmlview/html_body_settings.h"
#include "htmlview/html_line_breaking.h"
#include "htmlview/html_table_layout.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace kv::htmlview {
namespace {

using winsys::Color;

constexpr int kListIndent = 40;
constexpr char kBullet = '\x95';

// An element named here is dropped with everything inside it; the texts of style elements have
// already been read by readBody.
constexpr std::array<std::string_view, 14> kHidden{"head",   "script", "style",  "title",   "meta",
                                                   "link",   "img",    "input",  "select",  "option",
                                                   "button", "object", "iframe", "textarea"};
// Heading levels 1..6 as <font size> levels.
constexpr std::array<int, 6> kHeadingLevels{6, 5, 4, 3, 2, 1};

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

void layoutChildren(const HtmlNode& node, Flow& flow, const TextStyle& style);

int lineHeightOf(Flow& flow, const TextStyle& style) { return flow.env().measure.measure(style, " ").height; }

// Each attribute counts by itself, and one that cannot be parsed keeps the inherited value. A size
// is parsed against the current level, and level and pixel size must change together.
void applyFont(const HtmlNode& node, TextStyle& style, int dotsPerInch) {
    if (const auto face = node.attribute("face"))
        if (auto chosen = chooseFace(*face)) style.face = std::move(*chosen);
    if (const auto color = node.attribute("color"))
        if (const auto parsed = parseColor(*color)) style.color = *parsed;
    if (const auto size = node.attribute("size")) {
        if (const auto level = parseFontLevel(*size, style.sizeLevel)) {
            style.sizeLevel = *level;
            style.pixelSize = fontLevelPixels(*level, dotsPerInch);
        }
    }
}

void changeLevel(TextStyle& style, int by, int dotsPerInch) {
    style.sizeLevel = std::clamp(style.sizeLevel + by, 1, 7);
    style.pixelSize = fontLevelPixels(style.sizeLevel, dotsPerInch);
}

// A block element: its own lines, its alignment, a gap before and after.
void layoutBlock(const HtmlNode& node, Flow& flow, const TextStyle& style, std::optional<Align> align,
                 int gap, int indent) {
    flow.blockBreak(gap);
    // Kept because the flow is shared and the siblings after this block need the outer alignment
    // again.
    const Align outer = flow.align();
    if (align) flow.setAlign(*align);
    flow.indent(indent);
    layoutChildren(node, flow, style);
    // Closes the block while its own indent and alignment still hold; restoring them first would
    // put this break under the outer ones.
    flow.blockBreak(gap);
    flow.indent(-indent);
    flow.setAlign(outer);
}

void layoutList(const HtmlNode& node, Flow& flow, const TextStyle& style, std::optional<Align> align) {
    flow.blockBreak(node.tag == "ul" || node.tag == "ol" ? lineHeightOf(flow, style) : 0);
    flow.indent(kListIndent);
    // Local to the call, so a nested ordered list counts from 1 and the outer one goes on where it
    // was.
    int number = 0;
    for (const HtmlNode& child : node.children) {
        // Text directly in the list is kept, but an element other than li is skipped with its
        // contents and takes no number.
        if (child.tag != "li") {
            if (child.isText()) flow.addText(child.text, style);
            continue;
        }
        flow.blockBreak();
        const std::string marker =
            node.tag == "ol" ? std::to_string(++number) + "." : std::string(1, kBullet);
        flow.addWord(marker, style);
        flow.addText(" ", style);
        layoutBlock(child, flow, style, align, 0, 0);
    }
    flow.indent(-kListIndent);
    flow.blockBreak(lineHeightOf(flow, style));
}

// What an inline element changes of its text's style.
void applyInlineStyle(const HtmlNode& node, TextStyle& style, int dotsPerInch) {
    const std::string& tag = node.tag;
    if (tag == "b" || tag == "strong")
        style.bold = true;
    else if (tag == "i" || tag == "em" || tag == "cite" || tag == "var" || tag == "address")
        style.italic = true;
    else if (tag == "u" || tag == "ins")
        style.underline = true;
    else if (tag == "font")
        applyFont(node, style, dotsPerInch);
    else if (tag == "big")
        changeLevel(style, 1, dotsPerInch);
    else if (tag == "small")
        changeLevel(style, -1, dotsPerInch);
}

// Admits h1 to h6 only, which keeps the index into kHeadingLevels in layoutHeading within 0 to 5.
bool isHeading(const std::string& tag) {
    return tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6';
}

void layoutHeading(const HtmlNode& node, Flow& flow, TextStyle style, std::optional<Align> align) {
    style.bold = true;
    // h1 gives index 0 and level 6, h6 index 5 and level 1; a size declared in the style attribute
    // is replaced.
    style.sizeLevel = kHeadingLevels[static_cast<std::size_t>(node.tag[1] - '1')];
    style.pixelSize = fontLevelPixels(style.sizeLevel, flow.env().dotsPerInch);
    layoutBlock(node, flow, style, align, lineHeightOf(flow, style) / 2, 0);
}

// A rule across the flow: a dark line over a light one.
void layoutRule(Flow& flow) {
    flow.blockBreak(2);
    const int top = flow.placeBlock(2);
    flow.sink().box({flow.lineLeft(), top, flow.lineLeft() + flow.width(), top + 1}, Color{0x808080});
    flow.sink().box({flow.lineLeft(), top + 1, flow.lineLeft() + flow.width(), top + 2},
                    winsys::colors::kWhite);
    flow.blockBreak(2);
}

void layoutElement(const HtmlNode& node, Flow& flow, TextStyle style) {
    const std::string& tag = node.tag;
    if (isOneOf(tag, kHidden)) return;
    const int dotsPerInch = flow.env().dotsPerInch;
    std::optional<Align> align;
    if (const auto attribute = node.attribute("align")) align = parseAlign(*attribute);
    if (const auto declared = node.attribute("style")) {
        const StyleDeclarations styled = parseDeclarations(*declared, dotsPerInch);
        styled.applyTo(style);
        // The declared alignment wins over the align attribute, unlike on the body.
        if (styled.align) align = styled.align;
    }
    // Runs after the style attribute, so the tag has the last word: a b element is bold whatever
    // its style declares.
    applyInlineStyle(node, style, dotsPerInch);

    if (tag == "br") {
        flow.lineBreak(style);
    } else if (tag == "p") {
        layoutBlock(node, flow, style, align, lineHeightOf(flow, style), 0);
    } else if (isHeading(tag)) {
        layoutHeading(node, flow, style, align);
    } else if (tag == "div" || tag == "form" || tag == "pre" || tag == "dl" || tag == "dt" || tag == "li") {
        layoutBlock(node, flow, style, align, 0, 0);
    } else if (tag == "center") {
        layoutBlock(node, flow, style, Align::Center, 0, 0);
    } else if (tag == "blockquote" || tag == "dd") {
        layoutBlock(node, flow, style, align, tag == "dd" ? 0 : lineHeightOf(flow, style), kListIndent);
    } else if (tag == "ul" || tag == "ol") {
        layoutList(node, flow, style, align);
    } else if (tag == "hr") {
        layoutRule(flow);
    } else if (tag == "table") {
        // Passing layoutChildren lets the table's contents be laid out by this same walk, nested
        // tables included.
        layoutTable(node, flow, style, layoutChildren);
    } else {
        // Inline and unknown tags add no break of their own; only their contents are laid out.
        layoutChildren(node, flow, style);
    }
}

void layoutChildren(const HtmlNode& node, Flow& flow, const TextStyle& style) {
    for (const HtmlNode& child : node.children) {
        if (child.isText())
            flow.addText(child.text, style);
        else
            layoutElement(child, flow, style);
    }
}

} // namespace

HtmlLayout layoutHtml(const HtmlNode& page, const LayoutOptions& options, TextMeasure& measure) {
    HtmlLayout layout;
    const BodySettings body = readBody(page, options.dotsPerInch);
    layout.background = body.background;
    LayoutEnvironment env{measure, options.dotsPerInch};
    // At width 600 with margins of 8 the lines run from 8 to 592. The flow's sink holds a pointer
    // to the layout, so the layout must outlive the flow's use.
    Flow flow(env, LayoutSink{&layout}, body.margins.left, options.width - body.margins.right,
              body.margins.top);
    if (body.align) flow.setAlign(*body.align);
    layoutChildren(page, flow, body.style);
    layout.height = flow.finish() + body.margins.bottom;
    return layout;
}

} // namespace kv::htmlview
