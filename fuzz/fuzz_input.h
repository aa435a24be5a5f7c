// Splits a fuzzer's input into the values a target needs; reading past the
// end yields zeros, so every input is usable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace kv::fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : Data(data), Size(size) {}

    template <typename T>
    T Take() {
        T value{};
        const std::size_t n = Size - Used < sizeof value ? Size - Used : sizeof value;
        if (n) std::memcpy(&value, Data + Used, n);
        Used += n;
        return value;
    }

    std::string_view TakeText(std::size_t maximum) {
        std::size_t n = Take<std::uint16_t>();
        n = n % (maximum + 1);
        if (n > Size - Used) n = Size - Used;
        std::string_view text(reinterpret_cast<const char*>(Data + Used), n);
        Used += n;
        return text;
    }

    std::string_view Rest() {
        std::string_view text(reinterpret_cast<const char*>(Data + Used), Size - Used);
        Used = Size;
        return text;
    }

private:
    const std::uint8_t* Data;
    std::size_t Size;
    std::size_t Used = 0;
};

} // namespace kv::fuzz
