/*
 * Checks how page text becomes a tree, one stage at a time: character references are decoded to
 * Windows-1251, the text is split into tags and texts, and these are nested into nodes. The
 * expected results follow what browsers do with careless markup, so much of the input is broken on
 * purpose. Trees are compared as short bracketed strings, which leave out attributes. The tests
 * share no state and can run in any order.
 */
#include "htmlview/html_tree.h"
#include "rtl/cp1251.h"

#include <gtest/gtest.h>

namespace kv::htmlview {
namespace {

using namespace kv::literals;

TEST(DecodeEntities, NamedNumericAndUnknownReferences) {
    struct Case {
        std::string_view Text;
        std::string Expected;
    };
    // The expected bytes are in Windows-1251, where the no-break space is A0 and the euro sign 88.
    // A string is split after A0 because the b that follows would be read as another hex digit. In
    // the long number eight digits are taken and give one question mark; the other six and the
    // semicolon stay as text.
    const Case cases[] = {
        {"a&nbsp;b", "a\xA0"
                     "b"},
        {"&amp;&lt;&gt;&quot;", "&<>\""},
        {"&AMP &nbsp", "& \xA0"},                // the common ones without their semicolon, case ignored
        {"&#1040;&#x431;", std::string("Аб"_w)}, // Cyrillic by number, in Windows-1251
        {"&#8364;&#x1F600;&#0;&#xD800;",
         "\x88???"},                         // a character the code page lacks, none at all, half of one
        {"&#99999999999999;x", "?999999;x"}, // too many digits: no overflow, the rest is text
        {"&bogus; & &# &#x;", "&bogus; & &# &#x;"},
        {"&", "&"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decodeEntities(c.Text), c.Expected) << c.Text;
}

TEST(TokenizeHtml, TagsAttributesAndTextAsABrowserReadsThem) {
    const auto tokens = tokenizeHtml("x < y<B Class=a id='q' width=50 nowrap title=\"a&amp;b\">t</b ><!-- "
                                     "<i>gone</i> --><!DOCTYPE html>z");
    // Text, start tag, text, end tag, text: the comment, with the markup in it, and the doctype
    // give no token. A less-than sign before a blank opens no tag and stays in the text.
    ASSERT_EQ(tokens.size(), 5u);
    EXPECT_EQ(tokens[0].text, "x < y");
    EXPECT_EQ(tokens[1].kind, TokenKind::StartTag);
    EXPECT_EQ(tokens[1].name, "b");
    // Names are lowered, quotes are dropped, references in a value are decoded, and an attribute
    // without a value gets an empty one.
    const std::vector<HtmlAttribute> expected{
        {"class", "a"}, {"id", "q"}, {"width", "50"}, {"nowrap", ""}, {"title", "a&b"}};
    EXPECT_EQ(tokens[1].attributes, expected);
    EXPECT_EQ(tokens[2].text, "t");
    EXPECT_EQ(tokens[3].kind, TokenKind::EndTag);
    EXPECT_EQ(tokens[3].name, "b");
    EXPECT_EQ(tokens[4].text, "z");
}

TEST(TokenizeHtml, ScriptAndStyleContentIsOneRawText) {
    const auto tokens = tokenizeHtml("<style>a<b{}</STYLE><script>if (a<b) x='</p>';</script>");
    // Each element gives a start tag, one text and an end tag, so the texts are tokens 1 and 4.
    // Only the element's own end tag, in either case, closes the raw text; the paragraph's end tag
    // inside the script doesn't.
    ASSERT_EQ(tokens.size(), 6u);
    EXPECT_EQ(tokens[1].text, "a<b{}");
    EXPECT_EQ(tokens[4].text, "if (a<b) x='</p>';");
}

TEST(TokenizeHtml, MalformedMarkupEndsWithTheInput) {
    const std::string_view inputs[] = {"<",           "<b",     "<b ",    "<a href=\"never closed",
                                       "<a href='x",  "<a =b>", "<!--",   "<!",
                                       "</",          "</b",    "<b c=>", "<b/ / />",
                                       "<style>open", "&#x",    "<b\0c>"};
    for (const std::string_view input : inputs) {
        const auto tokens = tokenizeHtml(input);
        for (const HtmlToken& token : tokens)
            EXPECT_TRUE(token.kind != TokenKind::Text || !token.text.empty()) << input;
    }
    // A quote that is never closed takes everything up to the end of the input, the closing
    // bracket included.
    EXPECT_EQ(tokenizeHtml("<a href=\"x>y").at(0).attributes.at(0).value, "x>y");
    EXPECT_EQ(tokenizeHtml("<").at(0).text, "<");
}

// The tree's shape as tags and texts in brackets, for comparing at a glance.
std::string Shape(const HtmlNode& node) {
    // Texts stand in quotes and elements as their tag with the children in brackets, so an element
    // without children shows as an empty pair.
    if (node.isText()) return "'" + node.text + "'";
    std::string out = node.tag + "(";
    for (const HtmlNode& child : node.children)
        out += Shape(child);
    return out + ")";
}

TEST(BuildHtmlTree, MendsWhatBrowsersMend) {
    struct Case {
        std::string_view Html;
        std::string_view Shape;
    };
    // The root is always the body: the html tag leaves no node, and the head becomes the body's
    // first child.
    const Case cases[] = {
        {"<b>bold<i>both</b>plain", "body(b('bold'i('both'))'plain')"}, // closing b closes the open i
        {"a</i></table>b", "body('ab')"},                               // stray end tags are dropped
        {"<p>one<p>two", "body(p('one')p('two'))"},                     // a paragraph ends the open one
        {"<p>x<div>y</div>", "body(p('x')div('y'))"},
        {"<table><tr><td>a<td>b<tr><td>c</table>d",
         "body(table(tr(td('a')td('b'))tr(td('c')))'d')"}, // cells and rows close each other
        {"<td><b>x</td>y", "body(td(b('x'))'y')"},
        {"<table><tr><td><b>x</table>y",
         "body(table(tr(td(b('x'))))'y')"}, // the table's end reaches over cells
        {"a<br>b</br>c<hr/>", "body('a'br()'b'br()'c'hr())"},
        {"<html><head><title>t</title></head><body bgcolor=red>x</body></html>", "body(head(title('t'))'x')"},
        {"<head><style>s</style><body>x", "body(head(style('s'))'x')"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Shape(parseHtml(c.Html)), c.Shape) << c.Html;
    // The body tag comes after the head, when the root already exists, so its attributes have to
    // be put on that root.
    EXPECT_EQ(parseHtml("<head></head><body bgcolor=red text=blue>").attribute("text"), "blue");
}

TEST(BuildHtmlTree, NestingIsBoundedAndNoTextIsLost) {
    std::string html;
    for (int i = 0; i < 20000; ++i)
        html += "<b>x";
    const HtmlNode page = parseHtml(html);
    std::size_t depth = 0;
    std::size_t texts = 0;
    // Walks down the tree in a loop, going on with the last child element of each level. Text is
    // counted only along this path, so the total of 20000 also shows that no letter ended up in a
    // side branch.
    for (const HtmlNode* node = &page; node;) {
        for (const HtmlNode& child : node->children)
            texts += child.isText() ? child.text.size() : 0;
        const HtmlNode* deeper = nullptr;
        for (const HtmlNode& child : node->children)
            if (!child.isText()) deeper = &child;
        node = deeper;
        ++depth;
    }
    // The root is counted as a level too, hence the one above the limit.
    EXPECT_LE(depth, kMaxNesting + 1);
    EXPECT_EQ(texts, 20000u);
}

} // namespace
} // namespace kv::htmlview
