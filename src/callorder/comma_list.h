// The comma lists a call order keeps its phones, services and notes in,
// always in the one normalised form the string list writes.
#pragma once

#include "rtl/string_list.h"

#include <string>
#include <string_view>
#include <vector>

namespace kv::callorder {

StringList CommaItems(std::string_view text);
// The text parsed and written again: the same items, separated by commas,
// quoted where an item needs it.
std::string NormalisedCommaText(std::string_view text);
// The items of `list` that `other` lacks (letter case aside), in list order.
StringList ItemsNotIn(const StringList& list, const StringList& other);
// The first item, trimmed; empty for an empty list.
std::string FirstItem(std::string_view text);
// The items of both lists, `first`'s then `second`'s, as one list;
// duplicates kept.
std::string JoinedItems(std::string_view first, std::string_view second);
// The items as one comma list, quoted where an item needs it.
std::string CommaText(const std::vector<std::string>& items);
// The same items the same number of times, in any order and letter case.
bool SameItems(const StringList& a, const StringList& b);

} // namespace kv::callorder
