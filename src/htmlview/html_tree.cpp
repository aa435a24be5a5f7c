#include "htmlview/html_tree.h"

#include <algorithm>
#include <array>

namespace kv::htmlview {
namespace {

constexpr std::array<std::string_view, 12> kVoidElements{"br",   "hr",  "img",   "meta", "link", "input",
                                                         "area", "col", "param", "wbr",  "base", "basefont"};
// Start tags of blocks that end an open paragraph.
constexpr std::array<std::string_view, 15> kParagraphClosers{
    "p", "div", "table", "h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol", "hr", "center", "pre", "form"};
// Elements an end tag from inside them does not reach past.
constexpr std::array<std::string_view, 4> kScopes{"td", "th", "table", "head"};
// End tags that close a table's cell on their way.
constexpr std::array<std::string_view, 4> kTableParts{"table", "tbody", "tr", "thead"};

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

class TreeBuilder {
public:
    TreeBuilder() { open_.push_back(&root_); }

    HtmlNode run(const std::vector<HtmlToken>& tokens) {
        root_.tag = "body";
        for (const HtmlToken& token : tokens) {
            switch (token.kind) {
            case TokenKind::Text:
                addText(token.text);
                break;
            case TokenKind::StartTag:
                start(token);
                break;
            case TokenKind::EndTag:
                end(token.name);
                break;
            }
        }
        return std::move(root_);
    }

private:
    HtmlNode& top() { return *open_.back(); }

    void addText(const std::string& text) {
        HtmlNode& parent = top();
        if (!parent.children.empty() && parent.children.back().isText())
            parent.children.back().text += text;
        else
            parent.children.push_back(HtmlNode{{}, text, {}, {}});
    }

    // The depth in the open elements of the innermost element named one of
    // `names`, searching no further than a scope boundary; none when absent.
    template <std::size_t N>
    std::optional<std::size_t> openInScope(const std::array<std::string_view, N>& names,
                                           std::initializer_list<std::string_view> boundaries) {
        for (std::size_t i = open_.size(); i-- > 1;) {
            if (isOneOf(open_[i]->tag, names)) return i;
            if (std::find(boundaries.begin(), boundaries.end(), open_[i]->tag) != boundaries.end()) break;
        }
        return std::nullopt;
    }

    void closeFrom(std::size_t depth) { open_.resize(depth); }

    void closeImplied(const std::string& name) {
        std::optional<std::size_t> open;
        if (isOneOf(name, kParagraphClosers))
            open = openInScope(std::array<std::string_view, 1>{"p"}, {"td", "th", "table", "li"});
        else if (name == "td" || name == "th")
            open = openInScope(std::array<std::string_view, 2>{"td", "th"}, {"table"});
        else if (name == "tr")
            open = openInScope(std::array<std::string_view, 1>{"tr"}, {"table"});
        else if (name == "li")
            open = openInScope(std::array<std::string_view, 1>{"li"}, {"ul", "ol", "td", "th"});
        if (open) closeFrom(*open);
    }

    void start(const HtmlToken& token) {
        if (token.name == "html") return;
        if (token.name == "body") {
            if (const auto head = openInScope(std::array<std::string_view, 1>{"head"}, {})) closeFrom(*head);
            root_.attributes.insert(root_.attributes.end(), token.attributes.begin(), token.attributes.end());
            return;
        }
        closeImplied(token.name);
        if (open_.size() > kMaxNesting) return;
        HtmlNode& parent = top();
        parent.children.push_back(HtmlNode{token.name, {}, token.attributes, {}});
        if (!token.selfClosing && !isOneOf(token.name, kVoidElements))
            open_.push_back(&parent.children.back());
    }

    void end(const std::string& name) {
        if (name == "br") { // browsers take a stray </br> for a line break
            top().children.push_back(HtmlNode{"br", {}, {}, {}});
            return;
        }
        for (std::size_t i = open_.size(); i-- > 1;) {
            if (open_[i]->tag == name) {
                closeFrom(i);
                return;
            }
            const bool tablePart =
                isOneOf(name, kTableParts) && (open_[i]->tag == "td" || open_[i]->tag == "th");
            if (isOneOf(open_[i]->tag, kScopes) && !tablePart) return;
        }
    }

    HtmlNode root_;
    // The chain of open elements from the root; each is the last child of the
    // one before it, so appending to the last never moves one of them.
    std::vector<HtmlNode*> open_;
};

} // namespace

HtmlNode buildHtmlTree(const std::vector<HtmlToken>& tokens) { return TreeBuilder().run(tokens); }

} // namespace kv::htmlview
