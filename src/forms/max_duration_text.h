// The caption of the longest talk the paying account allows for the order,
// beside its cost on the order form.
#pragma once

#include <cstdint>
#include <string>

namespace kv::forms {

struct TMaxDurationCaption {
    std::string Text;
    // Nothing can be talked: the label shows white on red.
    bool Alarm = false;
};

// " Макс.длит.:    2:05с." for 125 seconds; " Макс.длит.: неогр." above
// 2147483644 (an account without a limit); below one second it shows zero
// and raises the alarm.
TMaxDurationCaption MaxDurationCaption(std::int32_t seconds);

} // namespace kv::forms
