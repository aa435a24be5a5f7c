// The key/value text of the base blank.
#include "blank/rmt_blank.h"

namespace kv::blank {

// filled by the key/value text: the base keys, then the history keys.
std::string tRMTBlank::SaveToText() { return {}; }

// filled by the key/value text: the base keys into the fields, then the history.
void tRMTBlank::LoadFromText(std::string_view) {}

} // namespace kv::blank
