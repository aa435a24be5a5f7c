// The records of the manager messages: offsets from the start of each
// message. The module reads and answers them; hosts and their stand-ins write
// them.
#pragma once

#include "plugin/blank_class.h"

#include <cstddef>
#include <cstdint>

namespace kv::plugin {

namespace CreateBlankRecord {
constexpr std::uint32_t kSize = 37;
constexpr std::size_t kHostReference = 9;
constexpr std::size_t kSession = 13;
constexpr std::size_t kTarSessionLow = 17;
constexpr std::size_t kTarSessionHigh = 21;
constexpr std::size_t kDataLength = 25;
constexpr std::size_t kDataOffset = 29;
constexpr std::size_t kHandle = 33; // out
} // namespace CreateBlankRecord

namespace MacroValueRecord {
constexpr std::uint32_t kSize = 66;
constexpr std::size_t kBlank = 9;
constexpr std::size_t kName = 13;
constexpr std::size_t kNameCapacity = 33;
constexpr std::size_t kValueLength = 54;
constexpr std::size_t kValueOffset = 58;
constexpr std::size_t kTemplateId = 62;
constexpr std::size_t kValueHeaderSize = TypedValueRecord::kValue; // the value's kind and its byte count
} // namespace MacroValueRecord

namespace TemplateIdsRecord {
constexpr std::uint32_t kSize = 14;
constexpr std::size_t kRoom = 9; // in: bytes of room; out: bytes the ids need
constexpr std::size_t kIds = 13;
} // namespace TemplateIdsRecord

namespace MacroHelpRecord {
constexpr std::uint32_t kSize = 21;
constexpr std::size_t kTemplateId = 9;
constexpr std::size_t kCapacity = 13; // out: the help's length when shorter
constexpr std::size_t kOffset = 17;
} // namespace MacroHelpRecord

namespace TypeFlagsRecord {
constexpr std::uint32_t kSize = 13;
constexpr std::size_t kFlags = 9;
} // namespace TypeFlagsRecord

} // namespace kv::plugin
