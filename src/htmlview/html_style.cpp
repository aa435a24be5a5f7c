/*
 * Turns attribute values and small pieces of CSS into colours, alignments, lengths, font sizes,
 * faces and sets of optional declarations. The single-value readers answer nothing for text they
 * cannot read, which leaves the fallback to the caller. A style sheet is cut into rules at its
 * closing braces, the rules naming the element are cut into declarations at semicolons, and each
 * property goes to its own reader. The results are folded together by merge, and applyTo writes
 * the text-related part over a TextStyle.
 */
#include "htmlview/html_style.h"

#include "rtl/cp1251.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace kv::htmlview {
namespace {

using winsys::Color;

// Names must be in lower case, because parseColor lowers its input before comparing. The array's
// size has to match the list: a larger one would add an empty name that empty text matches as
// black.
constexpr std::array<std::pair<std::string_view, std::uint32_t>, 18> kColorNames{{
    {"black", 0x000000},
    {"white", 0xFFFFFF},
    {"red", 0xFF0000},
    {"green", 0x008000},
    {"blue", 0x0000FF},
    {"yellow", 0xFFFF00},
    {"navy", 0x000080},
    {"maroon", 0x800000},
    {"gray", 0x808080},
    {"grey", 0x808080},
    {"silver", 0xC0C0C0},
    {"purple", 0x800080},
    {"fuchsia", 0xFF00FF},
    {"lime", 0x00FF00},
    {"olive", 0x808000},
    {"teal", 0x008080},
    {"aqua", 0x00FFFF},
    {"orange", 0xFFA500},
}};

// <font size> 1..7 in pixels at 96 dots per inch.
constexpr std::array<int, 7> kLevelPixels{10, 13, 16, 18, 24, 32, 48};

// The largest size a style may ask for: larger text would only be clipped.
constexpr int kMaxPixelSize = 200;
// Six digits hold a number to 999999, so building it stays inside an int. Further digits are
// skipped, so 12345678 reads as 123456.
constexpr int kMaxDigits = 6;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

// The answer is a view into the caller's text, as are the pieces from split and words, so that
// text must outlive them.
std::string_view trim(std::string_view text) {
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// In the three-digit form each digit is shifted in twice: "f80" grows through ff and ff88 to
// ff8800, the same colour as the six-digit "ff8800".
std::optional<Color> parseHex(std::string_view digits) {
    if (digits.size() != 6 && digits.size() != 3) return std::nullopt;
    std::uint32_t rgb = 0;
    for (const char c : digits) {
        const int d = hexDigit(c);
        if (d < 0) return std::nullopt;
        rgb = rgb << 4 | static_cast<std::uint32_t>(d);
        if (digits.size() == 3) rgb = rgb << 4 | static_cast<std::uint32_t>(d);
    }
    return Color{rgb};
}

// The leading decimal number of `text` and what follows it.
std::optional<std::pair<int, std::string_view>> leadingNumber(std::string_view text) {
    int value = 0;
    std::size_t i = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && i < kMaxDigits)
        value = value * 10 + (text[i++] - '0');
    // A sign is not a digit, so "-5" ends here with nothing, and so does ".5".
    if (i == 0) return std::nullopt;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i; // more digits than any size: keep the largest read
    // A fraction is passed over and dropped: "12.7px" gives 12 and the unit "px".
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        }
    return std::pair{value, trim(text.substr(i))};
}

// A CSS length in pixels: px (or none), pt, or em of 16 pixels.
std::optional<int> cssPixels(std::string_view text, int dotsPerInch) {
    const auto number = leadingNumber(trim(text));
    if (!number) return std::nullopt;
    const auto [value, unit] = *number;
    const std::string lower = cp1251::lowerCase(unit);
    if (lower.empty() || lower == "px") return value * dotsPerInch / 96;
    // Adding 36, half of 72, rounds to the nearest pixel: 11pt at 96 dots per inch is (1056 + 36)
    // / 72 = 15, where plain division would give 14.
    if (lower == "pt") return (value * dotsPerInch + 36) / 72;
    if (lower == "em") return value * 16 * dotsPerInch / 96;
    return std::nullopt;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // The index runs one step past the last character so that the final piece is closed too. Empty
    // text therefore gives one empty piece, and a trailing separator gives an empty last one,
    // which callers have to tolerate.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && isSpace(text[i]))
            ++i;
        const std::size_t start = i;
        while (i < text.size() && !isSpace(text[i]))
            ++i;
        // Trailing blanks leave an empty piece at the end, which is not a word.
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

// One to four lengths fill the sides in the CSS order of top, right, bottom, left, and a missing
// side copies its opposite. "10px 20px" at 96 dots per inch gives 10 above and below and 20 on
// both sides; with a single length, the index clamp in side() repeats it everywhere.
void applyMargin(StyleDeclarations& out, std::string_view value, int dotsPerInch) {
    std::vector<int> sides;
    for (const std::string_view word : words(value))
        if (const auto pixels = cssPixels(word, dotsPerInch)) sides.push_back(*pixels);
    if (sides.empty() || sides.size() > 4) return;
    const auto side = [&](std::size_t i) { return sides[std::min(i, sides.size() - 1)]; };
    out.marginTop = sides[0];
    out.marginRight = side(1);
    out.marginBottom = sides.size() > 2 ? sides[2] : sides[0];
    out.marginLeft = sides.size() > 3 ? sides[3] : side(1);
}

// The property must arrive trimmed and in lower case, as parseDeclarations passes it; an unknown
// one changes nothing. For weight, slant and underline an unlisted value such as "normal" sets
// false instead of leaving the field unset, so it can switch off what an earlier rule or the
// enclosing style turned on.
void applyDeclaration(StyleDeclarations& out, const std::string& property, std::string_view value,
                      int dotsPerInch) {
    const std::string lower = cp1251::lowerCase(value);
    if (property == "background-color" || property == "background")
        out.background = parseColor(value);
    else if (property == "color")
        out.color = parseColor(value);
    else if (property == "font-family")
        out.face = chooseFace(value);
    else if (property == "font-size") {
        // An unreadable size leaves an earlier one standing, and "0px" becomes 1.
        if (const auto pixels = cssPixels(value, dotsPerInch))
            out.pixelSize = std::clamp(*pixels, 1, kMaxPixelSize);
    } else if (property == "font-weight")
        out.bold = lower == "bold" || lower == "bolder" || lower == "700";
    else if (property == "font-style")
        out.italic = lower == "italic" || lower == "oblique";
    else if (property == "text-decoration")
        out.underline = lower.find("underline") != std::string::npos;
    else if (property == "text-align")
        out.align = parseAlign(value);
    else if (property == "margin")
        applyMargin(out, value, dotsPerInch);
    else if (property == "margin-top")
        out.marginTop = cssPixels(value, dotsPerInch);
    else if (property == "margin-right")
        out.marginRight = cssPixels(value, dotsPerInch);
    else if (property == "margin-bottom")
        out.marginBottom = cssPixels(value, dotsPerInch);
    else if (property == "margin-left")
        out.marginLeft = cssPixels(value, dotsPerInch);
}

// An unset later value never erases an earlier one, which lets merge work field by field.
template <typename T>
void take(std::optional<T>& into, const std::optional<T>& later) {
    if (later) into = later;
}

} // namespace

std::optional<Color> parseColor(std::string_view text) {
    text = trim(text);
    if (!text.empty() && text.front() == '#') return parseHex(text.substr(1));
    const std::string lower = cp1251::lowerCase(text);
    for (const auto& [name, rgb] : kColorNames)
        if (name == lower) return Color{rgb};
    // Bare hex digits are tried only after the names and only at six characters, so "abc" needs
    // its sign to be read as a colour.
    if (text.size() == 6) return parseHex(text);
    return std::nullopt;
}

std::optional<Align> parseAlign(std::string_view text) {
    const std::string lower = cp1251::lowerCase(trim(text));
    if (lower == "left" || lower == "justify") return Align::Left;
    if (lower == "center" || lower == "middle") return Align::Center;
    if (lower == "right") return Align::Right;
    return std::nullopt;
}

// The number is returned as written, not scaled by the screen's resolution as cssPixels does.
std::optional<int> parsePixels(std::string_view text) {
    const auto number = leadingNumber(trim(text));
    if (!number) return std::nullopt;
    const std::string unit = cp1251::lowerCase(number->second);
    if (!unit.empty() && unit != "px") return std::nullopt;
    return number->first;
}

std::optional<Length> parseLength(std::string_view text) {
    const auto number = leadingNumber(trim(text));
    if (!number) return std::nullopt;
    // A share is capped at the whole, so "150%" reads as 100 percent.
    if (number->second == "%") return Length{std::min(number->first, 100), true};
    if (!number->second.empty() && cp1251::lowerCase(number->second) != "px") return std::nullopt;
    return Length{number->first, false};
}

// Levels outside 1..7 take the nearest end before indexing the table. Level 3 is 16 pixels at 96
// dots per inch and 20 at 120.
int fontLevelPixels(int level, int dotsPerInch) {
    const int index = std::clamp(level, 1, 7) - 1;
    return kLevelPixels[static_cast<std::size_t>(index)] * dotsPerInch / 96;
}

std::optional<int> parseFontLevel(std::string_view text, int current) {
    text = trim(text);
    int sign = 0;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        sign = text.front() == '+' ? 1 : -1;
        text.remove_prefix(1);
    }
    const auto number = leadingNumber(text);
    if (!number) return std::nullopt;
    // A signed value moves from the current level and an unsigned one replaces it: with 3 current,
    // "+2" gives 5 and "2" gives 2. A step is cut to 7, enough to cross the whole scale, and the
    // clamp then brings "-9" to 1.
    const int level = sign == 0 ? number->first : current + sign * std::min(number->first, 7);
    return std::clamp(level, 1, 7);
}

std::optional<std::string> chooseFace(std::string_view list) {
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 3> kGeneric{{
        {"serif", "Times New Roman"},
        {"sans-serif", "Arial"},
        {"monospace", "Courier New"},
    }};
    for (std::string_view face : split(list, ',')) {
        face = trim(face);
        // The length check keeps a lone quote character from counting as both its opening and its
        // closing mark.
        if (face.size() >= 2 && (face.front() == '"' || face.front() == '\'') && face.back() == face.front())
            face = trim(face.substr(1, face.size() - 2));
        if (face.empty()) continue;
        const std::string lower = cp1251::lowerCase(face);
        for (const auto& [generic, system_face] : kGeneric)
            if (lower == generic) return std::string(system_face);
        // These two families have no face assigned here, so the search moves on to the next name
        // in the list. Any other name is accepted as it is written, without checking that the
        // system has it.
        if (lower == "cursive" || lower == "fantasy") continue;
        return std::string(face);
    }
    return std::nullopt;
}

void StyleDeclarations::merge(const StyleDeclarations& later) {
    take(background, later.background);
    take(color, later.color);
    take(face, later.face);
    take(pixelSize, later.pixelSize);
    take(bold, later.bold);
    take(italic, later.italic);
    take(underline, later.underline);
    take(align, later.align);
    take(marginTop, later.marginTop);
    take(marginRight, later.marginRight);
    take(marginBottom, later.marginBottom);
    take(marginLeft, later.marginLeft);
}

// Background, alignment and margins have no place in a TextStyle, so callers read those from the
// declarations themselves. Unset fields keep what the style already had.
void StyleDeclarations::applyTo(TextStyle& style) const {
    if (color) style.color = *color;
    if (face) style.face = *face;
    if (pixelSize) style.pixelSize = *pixelSize;
    if (bold) style.bold = *bold;
    if (italic) style.italic = *italic;
    if (underline) style.underline = *underline;
}

StyleDeclarations parseDeclarations(std::string_view text, int dotsPerInch) {
    StyleDeclarations out;
    for (const std::string_view declaration : split(text, ';')) {
        const std::size_t colon = declaration.find(':');
        // A piece without a colon, such as the empty one after a final semicolon, is skipped. Only
        // the first colon divides, so later ones stay in the value.
        if (colon == std::string_view::npos) continue;
        const std::string property = cp1251::lowerCase(trim(declaration.substr(0, colon)));
        applyDeclaration(out, property, trim(declaration.substr(colon + 1)), dotsPerInch);
    }
    return out;
}

StyleDeclarations rulesFor(std::string_view sheet, std::string_view element, int dotsPerInch) {
    StyleDeclarations out;
    for (const std::string_view rule : split(sheet, '}')) {
        // Each piece holds selectors, an opening brace and declarations; what follows the last
        // closing brace has no opening one and is passed over.
        const std::size_t open = rule.find('{');
        if (open == std::string_view::npos) continue;
        bool names = false;
        // Only the selector is lowered, so `element` must be given in lower case. The whole
        // selector has to match: "td, th" names td, but "table td" does not.
        for (const std::string_view selector : split(rule.substr(0, open), ','))
            names = names || cp1251::lowerCase(trim(selector)) == element;
        if (names) out.merge(parseDeclarations(rule.substr(open + 1), dotsPerInch));
    }
    return out;
}

} // namespace kv::htmlview
