// A table in a flow: rows of cells, each column as wide as its cells need
// within the width the flow has.
#pragma once

#include "htmlview/html_line_breaking.h"
#include "htmlview/html_style.h"
#include "htmlview/html_tree.h"

namespace kv::htmlview {

// How an element's content is laid out into a flow: handed in by the page's
// layout, which knows every element, for what the cells hold.
using ContentLayout = void (*)(const HtmlNode& node, Flow& flow, const TextStyle& style);

// Lays the table out as a block of its own where the flow stands. A table
// nested too deep is laid out as its text.
void layoutTable(const HtmlNode& table, Flow& flow, const TextStyle& style, ContentLayout layOutContent);

} // namespace kv::htmlview
