// A message buffer as a host builds it: the module's own record type, with
// the header's answer fields and areas as a test reads and places them.
#pragma once

#include "rtl/byte_view.h"

#include <cstdint>
#include <string_view>

namespace kv::testing {

class MessageBuffer : public ByteRecord {
public:
    using ByteRecord::ByteRecord;

    std::int32_t Result() { return get<std::int32_t>(4); }
    std::uint8_t Success() { return get<std::uint8_t>(8); }

    // Places `bytes` at `offset` and records its length and offset in the two fields.
    void PutArea(std::size_t lengthField, std::size_t offsetField, std::size_t offset,
                 std::string_view bytes) {
        view().copyFrom(offset, bytes.data(), bytes.size());
        put<std::int32_t>(lengthField, static_cast<std::int32_t>(bytes.size()));
        put<std::int32_t>(offsetField, static_cast<std::int32_t>(offset));
    }
};

} // namespace kv::testing
