/*
 * Keeps lines of text with their attachments in one vector and converts them to and from CR LF
 * text, name=value pairs and comma text. Single additions go through `place`, which appends or,
 * while `sorted_` is set, finds the spot by binary search. Sorted searches rely on the vector
 * being in `lessText` order, so positional changes throw in that mode, and the two bulk loaders
 * fill the vector first and sort once at the end.
 */
#include "rtl/string_list.h"

#include "rtl/cp1251.h"
#include "rtl/text.h"

#include <algorithm>
#include <stdexcept>

namespace kv {
namespace {

constexpr char kQuote = '"';
constexpr char kComma = ',';

// Blanks and control characters: they separate comma-text items.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// Answers `text.size()` when only blanks remain, which is what ends the loop in `setCommaText`.
std::size_t skipBlanks(std::string_view text, std::size_t pos) {
    while (pos < text.size() && isBlank(text[pos]))
        ++pos;
    return pos;
}

// Reads the quoted item that starts at `text[pos]` (a quotation mark) into
// `item` and answers the position after its closing mark.
std::size_t readQuoted(std::string_view text, std::size_t pos, std::string& item) {
    // Steps over the opening mark; each turn below then appends the run up to the next mark. For
    // `"a""b",c` it appends a, a single mark and b, and answers 6, the position of the comma.
    ++pos;
    for (;;) {
        const std::size_t mark = text.find(kQuote, pos);
        if (mark == std::string_view::npos) {
            item.append(text.substr(pos));
            return text.size();
        }
        item.append(text.substr(pos, mark - pos));
        // A mark that ends the text or is followed by anything but another mark closes the item.
        // The size test comes first so that the byte after the mark is read only when there is
        // one.
        if (mark + 1 >= text.size() || text[mark + 1] != kQuote) return mark + 1;
        item += kQuote;
        pos = mark + 2;
    }
}

// Stops at a blank or a comma but not at a quotation mark, so `ab"c` is one item with its mark
// kept. At a comma it takes nothing and gives an empty item, which is how two commas in a row
// produce one.
std::size_t readPlain(std::string_view text, std::size_t pos, std::string& item) {
    const std::size_t start = pos;
    while (pos < text.size() && !isBlank(text[pos]) && text[pos] != kComma)
        ++pos;
    item.assign(text.substr(start, pos - start));
    return pos;
}

// An empty item answers false and is written as nothing between commas; `commaText` handles the
// one case where that would be ambiguous.
bool needsQuotes(std::string_view item) {
    return std::any_of(item.begin(), item.end(),
                       [](char c) { return isBlank(c) || c == kComma || c == kQuote; });
}

void appendCommaItem(std::string& out, std::string_view item) {
    if (!needsQuotes(item)) {
        out.append(item);
        return;
    }
    out += kQuote;
    for (char c : item) {
        if (c == kQuote) out += kQuote;
        out += c;
    }
    out += kQuote;
}

bool lessText(std::string_view a, std::string_view b) { return cp1251::compareText(a, b) < 0; }

} // namespace

const StringList::Line& StringList::at(std::size_t index) const {
    if (index >= lines_.size()) throw std::out_of_range("StringList: line index out of range");
    return lines_[index];
}

StringList::Line& StringList::at(std::size_t index) {
    // Borrows the range check of the const overload; casting const away is sound because this
    // object is not const here.
    return const_cast<Line&>(static_cast<const StringList&>(*this).at(index));
}

void StringList::requireUnsorted(const char* operation) const {
    if (sorted_) throw std::logic_error(std::string("StringList: ") + operation + " on a sorted list");
}

std::size_t StringList::upperBound(std::string_view line) const {
    // Finds the place behind all equal lines, so a new line lands after its equals: adding "b" to
    // "a", "b", "c" gives index 2.
    const auto it = std::upper_bound(lines_.begin(), lines_.end(), line,
                                     [](std::string_view l, const Line& r) { return lessText(l, r.text); });
    return static_cast<std::size_t>(it - lines_.begin());
}

std::size_t StringList::place(Line&& line) {
    // The place is found before the line is moved from, since the search reads its text.
    const std::size_t index = sorted_ ? upperBound(line.text) : lines_.size();
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index), std::move(line));
    return index;
}

void StringList::sortLines() {
    // The sort must be stable: equal lines keep their order of arrival, the same rule `upperBound`
    // keeps for single additions.
    std::stable_sort(lines_.begin(), lines_.end(),
                     [](const Line& a, const Line& b) { return lessText(a.text, b.text); });
}

void StringList::set(std::size_t index, std::string line) {
    // New text in a fixed position could break the order that the binary searches depend on.
    requireUnsorted("set");
    at(index).text = std::move(line);
}

std::size_t StringList::add(std::string line) { return place(Line{std::move(line), {}, {}, nullptr}); }

std::size_t StringList::add(std::string line, std::int64_t integer) {
    return place(Line{std::move(line), integer, {}, nullptr});
}

void StringList::insert(std::size_t index, std::string line) {
    requireUnsorted("insert");
    if (index > lines_.size()) throw std::out_of_range("StringList: insert position out of range");
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(index),
                  Line{std::move(line), {}, {}, nullptr});
}

void StringList::remove(std::size_t index) {
    // Called only for its range check; erasing at or past the end would be undefined behaviour.
    at(index);
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(index));
}

std::optional<std::size_t> StringList::indexOf(std::string_view line) const {
    if (sorted_) {
        // `find` gives the first of several equal lines, so both modes answer the lowest matching
        // index.
        const FindResult r = find(line);
        return r.found ? std::optional(r.index) : std::nullopt;
    }
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (cp1251::sameText(lines_[i].text, line)) return i;
    return std::nullopt;
}

std::optional<std::size_t> StringList::indexOfInteger(std::int64_t integer) const {
    // A line without an integer compares unequal to every number, so searching for 0 skips lines
    // where none was set.
    for (std::size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].integer == integer) return i;
    return std::nullopt;
}

void StringList::setSorted(bool sorted) {
    // Sorts only when the mode goes from off to on, as a list already in the mode is in order.
    // Turning it off leaves the lines where they are.
    if (sorted && !sorted_) sortLines();
    sorted_ = sorted;
}

StringList::FindResult StringList::find(std::string_view line) const {
    if (!sorted_) throw std::logic_error("StringList: find on an unsorted list");
    // Finds the first line not less than the one sought. In "a", "c" a search for "b" gives index
    // 1 and not found, the place where `add` would put it.
    const auto it = std::lower_bound(lines_.begin(), lines_.end(), line,
                                     [](const Line& l, std::string_view r) { return lessText(l.text, r); });
    const auto index = static_cast<std::size_t>(it - lines_.begin());
    return {it != lines_.end() && cp1251::compareText(it->text, line) == 0, index};
}

std::string StringList::text() const {
    // Adds up the exact size first so that the text is built in one allocation.
    std::size_t size = 0;
    for (const Line& line : lines_)
        size += line.text.size() + kLineBreak.size();
    std::string out;
    out.reserve(size);
    for (const Line& line : lines_) {
        out += line.text;
        out += kLineBreak;
    }
    return out;
}

void StringList::setText(std::string_view text) {
    // Counts the lines first so that the vector grows once. The second pass reads `text` after the
    // old lines are gone, so it must not be a view into this list.
    std::size_t lines = 0;
    forEachLine(text, [&](std::string_view) { ++lines; });
    lines_.clear();
    lines_.reserve(lines);
    forEachLine(text, [&](std::string_view line) {
        lines_.push_back(Line{std::string(line), {}, {}, nullptr});
    });
    if (sorted_) sortLines();
}

std::string_view StringList::names(std::size_t index) const {
    const std::string_view line = at(index).text;
    // The first "=" splits the line: "a=b=c" has the name "a" and the value "b=c". An empty answer
    // can mean no "=" or a line that starts with one.
    const std::size_t eq = line.find('=');
    return eq == std::string_view::npos ? std::string_view() : line.substr(0, eq);
}

std::string_view StringList::valueFromIndex(std::size_t index) const {
    const std::string_view line = at(index).text;
    const std::size_t eq = line.find('=');
    return eq == std::string_view::npos ? std::string_view() : line.substr(eq + 1);
}

// A name never holds "=", so a line names it exactly when its "=" stands
// right after a prefix equal to the name: no line needs scanning for its "=".
std::optional<std::size_t> StringList::indexOfName(std::string_view name) const {
    if (name.find('=') != std::string_view::npos) return std::nullopt;
    const std::size_t n = name.size();
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        const std::string_view line = lines_[i].text;
        // The size test makes `line[n]` valid. For the name "ab", "ab=1" has its "=" at index 2
        // and matches, while "abc=1" has a "c" there and is passed over without comparing text.
        if (line.size() > n && line[n] == '=' && cp1251::sameText(line.substr(0, n), name)) return i;
    }
    return std::nullopt;
}

std::string_view StringList::value(std::string_view name) const {
    const std::optional<std::size_t> index = indexOfName(name);
    return index ? valueFromIndex(*index) : std::string_view();
}

void StringList::setValue(std::string_view name, std::string_view value) {
    const std::optional<std::size_t> index = indexOfName(name);
    // An empty value means removal, so no "name=" line is written here; without a line of that
    // name nothing happens.
    if (value.empty()) {
        if (index) remove(*index);
        return;
    }
    // Built before the list changes, so `name` and `value` may themselves be views into it.
    std::string line;
    line.reserve(name.size() + 1 + value.size());
    line.append(name).append(1, '=').append(value);
    if (!index) {
        add(std::move(line));
        return;
    }
    if (!sorted_) {
        lines_[*index].text = std::move(line);
        return;
    }
    // The new text may belong elsewhere in the order: move the line, attachments and all.
    Line moved = std::move(lines_[*index]);
    // The emptied slot has to go before `place` runs, or the binary search would compare against a
    // moved-from text.
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*index));
    moved.text = std::move(line);
    place(std::move(moved));
}

std::string StringList::commaText() const {
    // A single empty line would otherwise give an empty text, the same as a list with no lines;
    // the pair of marks keeps them apart.
    if (lines_.size() == 1 && lines_[0].text.empty()) return std::string(2, kQuote);
    std::string out;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) out += kComma;
        appendCommaItem(out, lines_[i].text);
    }
    return out;
}

// Reads one item per turn, with `pos` never on a blank at the top of the loop. If `readPlain`
// takes nothing, `text[pos]` is a comma and is stepped over below, so each turn advances. `a, ,b
// c` gives a, an empty item, b and c. The old lines go first, so `text` must not point into this
// list.
void StringList::setCommaText(std::string_view text) {
    lines_.clear();
    std::size_t pos = skipBlanks(text, 0);
    while (pos < text.size()) {
        Line& line = lines_.emplace_back();
        pos = text[pos] == kQuote ? readQuoted(text, pos, line.text) : readPlain(text, pos, line.text);
        pos = skipBlanks(text, pos);
        if (pos < text.size() && text[pos] == kComma) {
            pos = skipBlanks(text, pos + 1);
            // A comma at the end has no further turn to create its empty item, so it is added
            // here: `a,` gives two lines.
            if (pos == text.size()) lines_.emplace_back();
        }
    }
    if (sorted_) sortLines();
}

} // namespace kv
