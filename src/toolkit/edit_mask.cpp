/*
 * Parses an edit mask once into a list of slots, one for each position of the edited text, and
 * answers questions about text laid out on it. A slot whose Literal is 0 takes a digit; any other
 * shows its literal. Format lays a value out over the mask, Text reads one back from the edited
 * text, and Complete tests the required digits. Adjacent editable slots form a field, which Format
 * and Realign both fill through FillField. The methods after the constructor change nothing, so
 * the caller keeps the text and the caret.
 */
#include "toolkit/edit_mask.h"

#include <algorithm>

namespace kv::toolkit {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// With '.' as date separator, "!99/99/0000;1;_" gives ten slots, leading blanks, kept literals and
// '_' as the blank. Sections left out keep the members' defaults.
TEditMask::TEditMask(std::string_view mask, char dateSeparator, char timeSeparator) {
    // The sections: the mask proper up to the first unescaped ";", then the
    // literal flag, then the blank character.
    std::size_t i = 0;
    for (; i < mask.size(); ++i) {
        const char c = mask[i];
        if (c == ';') break;
        // An escaped character becomes a literal, so "\9" shows a 9 and "\;" does not end the
        // mask. A backslash at the very end stands for itself.
        if (c == '\\' && i + 1 < mask.size()) {
            FSlots.push_back({mask[++i], false});
        } else if (c == '!') {
            FLeadingBlanks = true;
        } else if (c == '9' || c == '0') {
            // Both take a digit; only '0' makes Complete insist on it.
            FSlots.push_back({0, c == '0'});
        } else if (c == '/') {
            FSlots.push_back({dateSeparator, false});
        } else if (c == ':') {
            FSlots.push_back({timeSeparator, false});
        } else {
            FSlots.push_back({c, false});
        }
    }
    if (i < mask.size()) {
        const std::string_view rest = mask.substr(i + 1);
        if (!rest.empty()) FKeepLiterals = rest[0] != '0';
        if (const std::size_t blank = rest.find(';');
            blank != std::string_view::npos && blank + 1 < rest.size())
            FBlank = rest[blank + 1];
    }
}

// Positions outside the mask answer false, which lets the loops that look for a field's ends run
// off either side without a range check.
bool TEditMask::IsEditable(int position) const {
    return position >= 0 && position < Length() && FSlots[static_cast<std::size_t>(position)].Literal == 0;
}

bool TEditMask::Accepts(int position, char typed) const { return IsEditable(position) && IsDigit(typed); }

std::string TEditMask::Blank() const {
    std::string out;
    for (const Slot& slot : FSlots)
        out += slot.Literal ? slot.Literal : FBlank;
    return out;
}

// Needs first <= last and returns exactly that width. Non-digits become blanks and excess is cut
// from the right: "5" in a two-place field gives "_5" with leading blanks, "5_" without.
std::string TEditMask::FillField(std::string_view digits, int first, int last) const {
    const auto width = static_cast<std::size_t>(last - first);
    std::string field;
    for (const char c : digits)
        field += IsDigit(c) ? c : FBlank;
    if (field.size() > width) field.resize(width);
    const std::string pad(width - field.size(), FBlank);
    return FLeadingBlanks ? pad + field : field + pad;
}

// With the mask "!99/99/0000", separator '.' and blank '_', "5.11.2024" becomes "_5.11.2024": the
// first field stops at the value's own '.', which the literal slot then passes over. When literals
// are not kept, digits beyond a field's width are left for the next one, so "05112024" becomes
// "05.11.2024".
std::string TEditMask::Format(std::string_view value) const {
    std::string out = Blank();
    std::size_t v = 0;
    int position = 0;
    while (position < Length()) {
        if (!IsEditable(position)) {
            // A literal of the mask: the value's own copy of it is passed over.
            if (v < value.size() && value[v] == FSlots[static_cast<std::size_t>(position)].Literal) ++v;
            ++position;
            continue;
        }
        int end = position;
        while (IsEditable(end))
            ++end;
        const char stop = end < Length() ? FSlots[static_cast<std::size_t>(end)].Literal : 0;
        std::string digits;
        while (v < value.size() && value[v] != stop &&
               digits.size() < static_cast<std::size_t>(end - position)) {
            if (value[v] != ' ' || !FLeadingBlanks) digits += value[v];
            ++v;
        }
        // Whatever the field could not hold is dropped up to the next literal.
        if (FKeepLiterals)
            while (v < value.size() && stop != 0 && value[v] != stop)
                ++v;
        // The replacement is as long as the field, so `out` keeps the mask's length and later
        // positions stay valid.
        out.replace(static_cast<std::size_t>(position), static_cast<std::size_t>(end - position),
                    FillField(digits, position, end));
        position = end;
    }
    return out;
}

// Unfilled places come out as spaces, not dropped, so digits keep their columns: "_5.11.2024"
// gives " 5.11.2024" with literals and " 5112024" without.
std::string TEditMask::Text(std::string_view editText) const {
    std::string out;
    for (int i = 0; i < Length() && i < static_cast<int>(editText.size()); ++i) {
        const char c = editText[static_cast<std::size_t>(i)];
        if (!IsEditable(i) && !FKeepLiterals) continue;
        out += IsEditable(i) && c == FBlank ? ' ' : c;
    }
    return out;
}

// Text that ends before a required slot is incomplete; a mask with no required slots accepts even
// empty text.
bool TEditMask::Complete(std::string_view editText) const {
    for (int i = 0; i < Length(); ++i)
        if (FSlots[static_cast<std::size_t>(i)].Required &&
            (i >= static_cast<int>(editText.size()) || !IsDigit(editText[static_cast<std::size_t>(i)])))
            return false;
    return true;
}

// Counts `from` itself, and answers Length() when no editable slot follows.
int TEditMask::NextEditable(int from) const {
    int i = std::max(from, 0);
    while (i < Length() && !IsEditable(i))
        ++i;
    return i;
}

// Looks strictly before `before`, and answers -1 when there is none.
int TEditMask::PreviousEditable(int before) const {
    int i = std::min(before, Length()) - 1;
    while (i >= 0 && !IsEditable(i))
        --i;
    return i;
}

// `typed` must not be 0, the value that marks an editable slot.
int TEditMask::LiteralAfter(int from, char typed) const {
    for (int i = std::max(from, 0); i < Length(); ++i)
        if (FSlots[static_cast<std::size_t>(i)].Literal == typed) return i;
    return -1;
}

// Closes gaps within the field around `position` only: "1_" becomes "_1" with leading blanks, and
// "_1" becomes "1_" without. A literal position or text shorter than the mask returns unchanged.
std::string TEditMask::Realign(std::string_view editText, int position) const {
    std::string out(editText);
    if (!IsEditable(position) || out.size() < static_cast<std::size_t>(Length())) return out;
    int first = position, last = position;
    while (IsEditable(first - 1))
        --first;
    while (IsEditable(last))
        ++last;
    std::string digits;
    for (int i = first; i < last; ++i)
        if (IsDigit(out[static_cast<std::size_t>(i)])) digits += out[static_cast<std::size_t>(i)];
    out.replace(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first),
                FillField(digits, first, last));
    return out;
}

} // namespace kv::toolkit
