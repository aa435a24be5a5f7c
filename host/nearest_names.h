// The names nearest to one that is no name: what pt-host suggests for a
// mistyped step, message or key.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kv::host {

// Up to three of `names` nearest to `word` by edit distance (letter case
// ignored), all at the least distance found, in the order of `names`; none
// when nothing is near enough to be meant.
std::vector<std::string> NearestNames(std::string_view word, const std::vector<std::string>& names);

// "unknown WHAT "WORD"", with "; did you mean A or B?" when some name is near.
std::string UnknownName(std::string_view what, std::string_view word, const std::vector<std::string>& names);

} // namespace kv::host
