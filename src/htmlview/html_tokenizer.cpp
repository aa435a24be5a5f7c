/*
 * Splits a page into text, start-tag and end-tag tokens in one forward pass. A single cursor moves
 * through the input while a second mark remembers where the pending text began; on a '<' that
 * opens markup, the pending text is emitted first and the markup is then read from the cursor. Tag
 * reading pulls in names, attributes and values, and hands over to raw reading after an opening
 * script or style tag. Whatever is left unterminated runs to the end of the input instead of
 * failing.
 */
#include "htmlview/html_token.h"

#include <algorithm>
#include <array>

namespace kv::htmlview {
namespace {

constexpr std::array<std::string_view, 2> kRawTextElements{"script", "style"};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }
bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Only A to Z change, whatever the locale, so Windows-1251 Cyrillic bytes pass through untouched.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string asciiLowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = asciiLower(c);
    return out;
}

// Where `needle` (lower-case ASCII) next starts in `text` at or after `from`, case ignored.
std::size_t findNoCase(std::string_view text, std::string_view needle, std::size_t from) {
    // The sum is compared instead of subtracting the sizes, which would wrap around when the
    // needle is longer than the text.
    for (std::size_t i = from; i + needle.size() <= text.size(); ++i) {
        std::size_t k = 0;
        while (k < needle.size() && asciiLower(text[i + k]) == needle[k])
            ++k;
        if (k == needle.size()) return i;
    }
    return std::string_view::npos;
}

class Tokenizer {
public:
    explicit Tokenizer(std::string_view html) : html_(html) {}

    std::vector<HtmlToken> run() {
        while (pos_ < html_.size()) {
            if (html_[pos_] == '<' && markupStarts()) {
                flushText();
                readMarkup();
            } else {
                ++pos_;
            }
        }
        flushText();
        return std::move(tokens_);
    }

private:
    // Past the end it answers '\0', which matches no markup character, so looking ahead needs no
    // bounds checks.
    char at(std::size_t i) const { return i < html_.size() ? html_[i] : '\0'; }

    // A '<' counts as markup only by what follows it: "a < b" and "</3" stay text.
    bool markupStarts() const {
        const char next = at(pos_ + 1);
        return isAsciiLetter(next) || next == '!' || next == '?' ||
               (next == '/' && isAsciiLetter(at(pos_ + 2)));
    }

    void flushText() {
        if (pos_ > textStart_) {
            HtmlToken token;
            // Decoding comes after the split, so "&lt;b&gt;" yields the characters "<b>" and never
            // a tag.
            token.text = decodeEntities(html_.substr(textStart_, pos_ - textStart_));
            tokens_.push_back(std::move(token));
        }
        textStart_ = pos_;
    }

    void skipPast(std::string_view terminator) {
        const std::size_t end = html_.find(terminator, pos_);
        pos_ = end == std::string_view::npos ? html_.size() : end + terminator.size();
    }

    void readMarkup() {
        // Comments are tested before other declarations because they may contain '>'; the search
        // starts after the four opening characters, so "<!-->" does not close itself.
        if (html_.substr(pos_, 4) == "<!--") {
            pos_ += 4;
            skipPast("-->");
        } else if (at(pos_ + 1) == '!' || at(pos_ + 1) == '?') {
            skipPast(">");
        } else {
            readTag();
        }
        textStart_ = pos_;
    }

    void skipSpaces() {
        while (pos_ < html_.size() && (isSpace(html_[pos_]) || html_[pos_] == '/'))
            ++pos_;
    }

    // A leading '=' is taken into the name, so the cursor advances even there: "<a=b>" gives the
    // tag "a" with an attribute named "=b".
    std::string readName() {
        const std::size_t start = pos_;
        while (pos_ < html_.size() && !isSpace(html_[pos_]) && html_[pos_] != '>' && html_[pos_] != '/' &&
               (pos_ == start || html_[pos_] != '='))
            ++pos_;
        return asciiLowerCase(html_.substr(start, pos_ - start));
    }

    std::string readValue() {
        const char quote = at(pos_);
        if (quote == '"' || quote == '\'') {
            const std::size_t start = ++pos_;
            const std::size_t end = html_.find(quote, start);
            pos_ = end == std::string_view::npos ? html_.size() : end + 1;
            return decodeEntities(
                html_.substr(start, (end == std::string_view::npos ? html_.size() : end) - start));
        }
        const std::size_t start = pos_;
        // A '/' does not end an unquoted value, so href=a/b keeps its whole path.
        while (pos_ < html_.size() && !isSpace(html_[pos_]) && html_[pos_] != '>')
            ++pos_;
        return decodeEntities(html_.substr(start, pos_ - start));
    }

    // Spaces may surround the '='. Without one the value stays empty, as for nowrap.
    void readAttribute(HtmlToken& tag) {
        HtmlAttribute attribute;
        attribute.name = readName();
        while (pos_ < html_.size() && isSpace(html_[pos_]))
            ++pos_;
        if (at(pos_) == '=') {
            ++pos_;
            while (pos_ < html_.size() && isSpace(html_[pos_]))
                ++pos_;
            attribute.value = readValue();
        }
        if (!attribute.name.empty()) tag.attributes.push_back(std::move(attribute));
    }

    void readTag() {
        HtmlToken tag;
        tag.kind = at(pos_ + 1) == '/' ? TokenKind::EndTag : TokenKind::StartTag;
        pos_ += tag.kind == TokenKind::EndTag ? 2 : 1;
        tag.name = readName();
        for (;;) {
            const std::size_t before = pos_;
            skipSpaces();
            if (pos_ >= html_.size()) break;
            if (html_[pos_] == '>') {
                // The slash was already skipped as a space, so it is found again by looking back
                // one character.
                tag.selfClosing = pos_ > 0 && html_[pos_ - 1] == '/';
                ++pos_;
                break;
            }
            readAttribute(tag);
            if (pos_ == before) ++pos_; // never stand still on a character no rule takes
        }
        const bool raw =
            tag.kind == TokenKind::StartTag && !tag.selfClosing &&
            std::find(kRawTextElements.begin(), kRawTextElements.end(), tag.name) != kRawTextElements.end();
        // Copied because the tag is moved into the list before its raw content is read.
        const std::string name = tag.name;
        tokens_.push_back(std::move(tag));
        if (raw) readRawText(name);
    }

    // Stops in front of the closing tag, which the main loop then reads as an ordinary end tag.
    // The content keeps its entities undecoded, and empty content adds no token.
    void readRawText(const std::string& name) {
        const std::size_t end = findNoCase(html_, "</" + name, pos_);
        HtmlToken content;
        content.text =
            std::string(html_.substr(pos_, (end == std::string_view::npos ? html_.size() : end) - pos_));
        if (!content.text.empty()) tokens_.push_back(std::move(content));
        pos_ = end == std::string_view::npos ? html_.size() : end;
    }

    // A view of the caller's text, which must outlive the run; the tokens own their strings.
    std::string_view html_;
    std::size_t pos_ = 0;
    std::size_t textStart_ = 0;
    std::vector<HtmlToken> tokens_;
};

} // namespace

// The view points into the matching attribute and lasts only as long as that string is unchanged.
// An attribute without a value gives an empty view, an absent one gives none.
std::optional<std::string_view> findAttribute(const std::vector<HtmlAttribute>& attributes,
                                              std::string_view name) {
    for (const HtmlAttribute& attribute : attributes)
        if (attribute.name == name) return attribute.value;
    return std::nullopt;
}

std::vector<HtmlToken> tokenizeHtml(std::string_view html) { return Tokenizer(html).run(); }

} // namespace kv::htmlview
