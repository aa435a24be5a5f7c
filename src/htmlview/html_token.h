// The pieces a page is read into: text, start and end tags with their
// attributes. Reading never fails: whatever is not markup is text.
//
// Texts are Windows-1251; names are lower-cased ASCII.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::htmlview {

struct HtmlAttribute {
    std::string name;
    std::string value; // entities decoded
    friend bool operator==(const HtmlAttribute&, const HtmlAttribute&) = default;
};

enum class TokenKind { Text, StartTag, EndTag };

struct HtmlToken {
    TokenKind kind = TokenKind::Text;
    std::string name; // a tag's name
    std::string text; // a text's characters, entities decoded
    std::vector<HtmlAttribute> attributes;
    bool selfClosing = false;
    friend bool operator==(const HtmlToken&, const HtmlToken&) = default;
};

// The value of the first attribute of that (lower-case) name.
std::optional<std::string_view> findAttribute(const std::vector<HtmlAttribute>& attributes,
                                              std::string_view name);

// Comments, declarations and processing instructions are dropped; the
// content of script and style elements is one raw text token; an unclosed tag
// or quote ends with the input.
std::vector<HtmlToken> tokenizeHtml(std::string_view html);

// Character references (&amp; &nbsp; &#1040; &#x410;) replaced by their
// Windows-1251 bytes; a character the code page lacks becomes '?', and an
// unknown reference stays as written.
std::string decodeEntities(std::string_view text);

} // namespace kv::htmlview
