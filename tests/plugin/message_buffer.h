// A message buffer as a host builds it: zero-filled, its size field set.
#pragma once

#include "plugin/byte_view.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kv::testing {

class MessageBuffer {
public:
    explicit MessageBuffer(std::size_t size, std::uint32_t sizeField) : Bytes(size, 0) {
        view().put<std::uint32_t>(0, sizeField);
    }
    explicit MessageBuffer(std::size_t size) : MessageBuffer(size, static_cast<std::uint32_t>(size)) {}

    void* data() { return Bytes.data(); }
    plugin::ByteView view() { return {Bytes.data(), Bytes.size()}; }

    template <typename T>
    T get(std::size_t offset) {
        return view().get<T>(offset);
    }
    template <typename T>
    void put(std::size_t offset, T value) {
        view().put<T>(offset, value);
    }
    std::int32_t result() { return get<std::int32_t>(4); }
    std::uint8_t success() { return get<std::uint8_t>(8); }

    // Places `bytes` at `offset` and records its length and offset in the two fields.
    void putArea(std::size_t lengthField, std::size_t offsetField, std::size_t offset,
                 std::string_view bytes) {
        view().copyFrom(offset, bytes.data(), bytes.size());
        put<std::int32_t>(lengthField, static_cast<std::int32_t>(bytes.size()));
        put<std::int32_t>(offsetField, static_cast<std::int32_t>(offset));
    }

private:
    std::vector<std::uint8_t> Bytes;
};

} // namespace kv::testing
