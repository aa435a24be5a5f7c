/*
 * Turns a mask into a row of slots, one per position shown, and lays digits onto them. The
 * constructor fills slots_ and the three settings; the other methods only read them. Format and
 * Realign work field by field, a field being a run of editable slots between literals, and let
 * FillField pad each one to its width. Positions are indexes into slots_ and into the edit text
 * alike.
 */
#include "toolkit/edit_mask.h"

#include <algorithm>

namespace kv::toolkit {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// The mask "!99/99/00;1;_" gives 8 slots: two digits, a separator, two digits, a separator and two
// required digits. Blanks go in front, literals are kept and "_" is the blank.
TEditMask::TEditMask(std::string_view mask, char date_separator, char time_separator) {
    // The sections: the mask proper up to the first unescaped ";", then the
    // literal flag, then the blank character.
    std::size_t i = 0;
    for (; i < mask.size(); ++i) {
        const char c = mask[i];
        if (c == ';') break;
        // Taking the next character here keeps an escaped ";" from ending the mask. A backslash at
        // the very end becomes a literal itself.
        if (c == '\\' && i + 1 < mask.size()) {
            slots_.push_back({mask[++i], false});
        } else if (c == '!') {
            leading_blanks_ = true;
        } else if (c == '9' || c == '0') {
            slots_.push_back({0, c == '0'});
        } else if (c == '/') {
            slots_.push_back({date_separator, false});
        } else if (c == ':') {
            slots_.push_back({time_separator, false});
        } else {
            slots_.push_back({c, false});
        }
    }
    if (i < mask.size()) {
        const std::string_view rest = mask.substr(i + 1);
        if (!rest.empty()) keep_literals_ = rest[0] != '0';
        if (const std::size_t blank = rest.find(';');
            blank != std::string_view::npos && blank + 1 < rest.size())
            blank_ = rest[blank + 1];
    }
}

// Out-of-range positions answer false, which the loops in Format and Realign rely on to stop at
// either end.
bool TEditMask::IsEditable(int position) const {
    return position >= 0 && position < Length() && slots_[static_cast<std::size_t>(position)].literal == 0;
}

bool TEditMask::Accepts(int position, char typed) const { return IsEditable(position) && IsDigit(typed); }

std::string TEditMask::Blank() const {
    std::string out;
    for (const Slot& slot : slots_)
        out += slot.literal ? slot.literal : blank_;
    return out;
}

// A lone "5" in a field of two becomes "_5" with leading blanks and "5_" without. Surplus
// characters are cut first, so the pad length cannot go below zero.
std::string TEditMask::FillField(std::string_view digits, int first, int last) const {
    const auto width = static_cast<std::size_t>(last - first);
    std::string field;
    for (const char c : digits)
        field += IsDigit(c) ? c : blank_;
    if (field.size() > width) field.resize(width);
    const std::string pad(width - field.size(), blank_);
    return leading_blanks_ ? pad + field : field + pad;
}

// With "!99/99/00" the value "5.3.24" becomes "_5._3.24". With literals kept, "123.4" on "99/99"
// gives "12.4_", the 3 being dropped; with literals left out, the next character belongs to the
// next field and "1234" gives "12.34".
std::string TEditMask::Format(std::string_view value) const {
    std::string out = Blank();
    std::size_t v = 0;
    int position = 0;
    while (position < Length()) {
        if (!IsEditable(position)) {
            // A literal of the mask: the value's own copy of it is passed over.
            if (v < value.size() && value[v] == slots_[static_cast<std::size_t>(position)].literal) ++v;
            ++position;
            continue;
        }
        int end = position;
        while (IsEditable(end))
            ++end;
        const char stop = end < Length() ? slots_[static_cast<std::size_t>(end)].literal : 0;
        std::string digits;
        while (v < value.size() && value[v] != stop &&
               digits.size() < static_cast<std::size_t>(end - position)) {
            // Spaces are skipped when blanks go in front, so "5 " and " 5" both end up as "_5".
            if (value[v] != ' ' || !leading_blanks_) digits += value[v];
            ++v;
        }
        // Whatever the field could not hold is dropped up to the next literal.
        if (keep_literals_)
            while (v < value.size() && stop != 0 && value[v] != stop)
                ++v;
        out.replace(static_cast<std::size_t>(position), static_cast<std::size_t>(end - position),
                    FillField(digits, position, end));
        position = end;
    }
    return out;
}

std::string TEditMask::Text(std::string_view edit_text) const {
    std::string out;
    for (int i = 0; i < Length() && i < static_cast<int>(edit_text.size()); ++i) {
        const char c = edit_text[static_cast<std::size_t>(i)];
        if (!IsEditable(i) && !keep_literals_) continue;
        out += IsEditable(i) && c == blank_ ? ' ' : c;
    }
    return out;
}

// A text shorter than the mask fails if a required slot lies beyond its end.
bool TEditMask::Complete(std::string_view edit_text) const {
    for (int i = 0; i < Length(); ++i)
        if (slots_[static_cast<std::size_t>(i)].required &&
            (i >= static_cast<int>(edit_text.size()) || !IsDigit(edit_text[static_cast<std::size_t>(i)])))
            return false;
    return true;
}

int TEditMask::NextEditable(int from) const {
    int i = std::max(from, 0);
    while (i < Length() && !IsEditable(i))
        ++i;
    return i;
}

// Looks strictly before `before`, while NextEditable includes `from`: on "99.99"
// PreviousEditable(3) is 1 and NextEditable(2) is 3.
int TEditMask::PreviousEditable(int before) const {
    int i = std::min(before, Length()) - 1;
    while (i >= 0 && !IsEditable(i))
        --i;
    return i;
}

int TEditMask::LiteralAfter(int from, char typed) const {
    for (int i = std::max(from, 0); i < Length(); ++i)
        if (slots_[static_cast<std::size_t>(i)].literal == typed) return i;
    return -1;
}

// Only digits are collected, so a gap inside the field closes up; other fields stay as they were.
// On a literal, or with a text shorter than the mask, nothing changes.
std::string TEditMask::Realign(std::string_view edit_text, int position) const {
    std::string out(edit_text);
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
