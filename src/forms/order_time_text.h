// The ordered date and time as the order form's two fields show them, and
// back: day.month.year and hours:minutes, with a dot and a colon whatever the
// locale.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kv::forms {

// "05.03.2024" for the whole-day part of `when`; empty for a value no
// calendar holds.
std::string OrderDateText(double when);
// "09:07" for the time-of-day part of `when`; empty as above.
std::string OrderClockText(double when);

// The whole day a field's "dd.mm.yyyy" stands for (each part trimmed of the
// mask's blanks); nothing when a part is missing, not a number, or the date
// does not exist.
std::optional<double> ParseOrderDate(std::string_view text);
// The time of day a field's "hh:mm" stands for; nothing as above, or for a
// time outside 00:00 .. 23:59.
std::optional<double> ParseOrderClock(std::string_view text);

} // namespace kv::forms
