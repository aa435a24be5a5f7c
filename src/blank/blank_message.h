// The blank message group: the host's messages 0x30000..0x3FFFF to one blank.
// Each message reads its arguments from the buffer, calls one or two of the
// blank's operations and writes the answer back into the same buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kv::blank {

// The blank text record of message 0x30001: the room at kRoom (in), the
// text's length (out), the text from kText.
namespace BlankTextRecord {
constexpr std::uint32_t kSize = 14;
constexpr std::size_t kRoom = 9;
constexpr std::size_t kText = 13;
} // namespace BlankTextRecord

// The property record of messages 0x30002 and 0x30003.
namespace PropertyRecord {
constexpr std::uint32_t kSize = 21;
constexpr std::size_t kCode = 9;
constexpr std::size_t kLength = 13; // room in, length of the value out
constexpr std::size_t kOffset = 17; // of the data area
} // namespace PropertyRecord

class tRMTBlank;

// Handles one message for a blank the frame found (and keeps alive while
// this runs); answers the success flag and leaves the result code: 3 for a
// code the group does not know, 7 for a buffer below the message's minimum
// or an area that does not fit it (the blank is not touched then), 2 for a
// null buffer or a failure inside an operation.
bool RunBlankMessage(tRMTBlank& blank, std::uint32_t code, void* buffer, std::int32_t* result);

} // namespace kv::blank
