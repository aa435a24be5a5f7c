#include "callorder/comma_list.h"

#include "rtl/text.h"

#include <algorithm>

namespace kv::callorder {
namespace {

// A text without blanks, control characters or quotation marks is its own
// comma text: every item is read as it stands up to its comma (an empty one
// included) and written back so. Stored lists are such texts, read without
// making a list of them.
bool IsPlainCommaText(std::string_view text) {
    return std::none_of(text.begin(), text.end(), [](char c) { return isBlank(c) || c == '"'; });
}

} // namespace

StringList CommaItems(std::string_view text) {
    StringList items;
    items.setCommaText(text);
    return items;
}

std::string NormalisedCommaText(std::string_view text) {
    if (IsPlainCommaText(text)) return std::string(text);
    return CommaItems(text).commaText();
}

StringList ItemsNotIn(const StringList& list, const StringList& other) {
    StringList missing;
    for (std::size_t i = 0; i < list.count(); ++i)
        if (!other.indexOf(list[i])) missing.add(list[i]);
    return missing;
}

std::string FirstItem(std::string_view text) {
    if (IsPlainCommaText(text)) return std::string(text.substr(0, text.find(',')));
    const StringList items = CommaItems(text);
    return items.empty() ? std::string() : std::string(trimBlanks(items[0]));
}

std::string JoinedItems(std::string_view first, std::string_view second) {
    StringList items = CommaItems(trimBlanks(first));
    const StringList more = CommaItems(trimBlanks(second));
    for (std::size_t i = 0; i < more.count(); ++i)
        items.add(more[i]);
    return items.commaText();
}

std::string CommaText(const std::vector<std::string>& items) {
    StringList list;
    for (const std::string& item : items)
        list.add(item);
    return list.commaText();
}

bool SameItems(const StringList& a, const StringList& b) {
    if (a.count() != b.count()) return false;
    // A match is struck from this copy, so repeats must pair up: a,a,b against a,b,b passes the
    // count check but fails at the second a.
    StringList unmatched = b;
    for (std::size_t i = 0; i < a.count(); ++i) {
        const auto found = unmatched.indexOf(a[i]);
        if (!found) return false;
        unmatched.remove(*found);
    }
    return true;
}

} // namespace kv::callorder
