// The ordered duration as the order form's duration field shows it: minutes
// before "м.", seconds before "с.", and back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kv::forms {

// "   2м. 5с." for 125 seconds; a negative duration (none ordered) shows the
// markers alone, "    м.  с.".
std::string OrderDurationText(std::int32_t seconds);

// The seconds a duration text stands for: the minutes before the first "м."
// and the seconds before the "с." after it, each trimmed of blanks, an empty
// part counting 0 ("   м.  с." is 0). -1 when a marker is missing, a part is
// not a whole number or is negative, or the total does not fit in 32 bits.
std::int32_t ParseOrderDurationText(std::string_view text);

} // namespace kv::forms
