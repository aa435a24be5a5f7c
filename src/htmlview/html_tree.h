// A page as a tree of elements and texts, built from tokens as forgivingly as
// a browser builds it: unknown tags are kept (and shown as their content),
// unclosed ones close with their parent, stray end tags are dropped.
#pragma once

#include "htmlview/html_token.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::htmlview {

struct HtmlNode {
    std::string tag; // empty for a text
    std::string text;
    std::vector<HtmlAttribute> attributes;
    std::vector<HtmlNode> children;

    bool isText() const { return tag.empty(); }
    std::optional<std::string_view> attribute(std::string_view name) const {
        return findAttribute(attributes, name);
    }
};

// Elements nest at most this deep; a start tag deeper down is dropped (its
// text stays), so no page can make the walks over the tree overflow the stack.
inline constexpr std::size_t kMaxNesting = 48;

// The root is the body: its attributes are those of every <body> tag the page
// has, and the head's content sits in a "head" element of it.
HtmlNode buildHtmlTree(const std::vector<HtmlToken>& tokens);

inline HtmlNode parseHtml(std::string_view html) { return buildHtmlTree(tokenizeHtml(html)); }

} // namespace kv::htmlview
