// The blank message group: the host's messages 0x30000..0x3FFFF to one blank.
#pragma once

#include <cstdint>

namespace kv::blank {

class tRMTBlank;

// Handles one message for a blank the frame found (and keeps alive while
// this runs); answers the success flag and leaves the result code.
bool BlankMessage(tRMTBlank& blank, std::uint32_t code, void* buffer, std::int32_t* result);

} // namespace kv::blank
