// The talk line of the order form: how long the order has talked.
#pragma once

#include <cstdint>
#include <string>

namespace kv::forms {

// "  Разговор    2:05с." for 125 seconds; empty when nothing was talked
// (below one second).
std::string TalkLineText(std::int32_t talkSeconds);

} // namespace kv::forms
