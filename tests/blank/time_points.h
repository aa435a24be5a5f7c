// A date-time from its parts, as stored blanks and histories carry them.
#pragma once

#include "rtl/date_time.h"

namespace kv::testing {

inline double At(int year, int month, int day, int hour, int minute, int second) {
    return composeDateTime(encodeDate(year, month, day), encodeTime(hour, minute, second, 0));
}

} // namespace kv::testing
