// The blank message group: the host's messages 0x30000..0x3FFFF to one blank.
// Each message reads its arguments from the buffer, calls one or two of the
// blank's operations and writes the answer back into the same buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kv::blank {

// The codes of the group's messages, named by what the blank does for them
// (blank/blank_messages.def).
namespace message_codes {
#define KV_BLANK_MESSAGE(Name, Code, Record, Operation, Reply) inline constexpr std::uint32_t k##Name = Code;
#include "blank/blank_messages.def"
} // namespace message_codes

// The codes of the blank's properties (messages GetProperty and SetProperty).
namespace property_codes {
#define KV_BLANK_PROPERTY(Name, Code, Value, Writable, Help) inline constexpr std::int32_t k##Name = Code;
#include "blank/blank_messages.def"
} // namespace property_codes

#include "plugin/record_macros.h"
// Each record of the catalogue as a namespace of its constants.
#include "blank/blank_messages.def"

class tRMTBlank;

// Handles one message for a blank the frame found (and keeps alive while
// this runs); answers the success flag and leaves the result code: 3 for a
// code the group does not know, 7 for a buffer below the message's minimum
// or an area that does not fit it (the blank is not touched then), 2 for a
// null buffer or a failure inside an operation.
bool RunBlankMessage(tRMTBlank& blank, std::uint32_t code, void* buffer, std::int32_t* result);

} // namespace kv::blank
