// Bounds-checked access to packed little-endian byte layouts, and the owned,
// zero-filled record that holds one. Every read and write of a message buffer
// or host record goes through ByteView, so this is the one place that decides
// what fits.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kv {

static_assert(std::endian::native == std::endian::little, "the host's byte layouts are little-endian");

// An access outside the bytes a view covers. Message handlers turn it into a
// result code; it never leaves an export.
class BufferRangeError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

class ByteView {
public:
    ByteView() = default;
    ByteView(void* data, std::size_t size)
        : data_(static_cast<std::uint8_t*>(data)), size_(data ? size : 0) {}

    std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    bool fits(std::size_t offset, std::size_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }

    template <typename T>
    T get(std::size_t offset) const {
        static_assert(std::is_trivially_copyable_v<T>);
        T value;
        std::memcpy(&value, at(offset, sizeof(T)), sizeof(T));
        return value;
    }

    template <typename T>
    void put(std::size_t offset, T value) const {
        static_assert(std::is_trivially_copyable_v<T>);
        std::memcpy(at(offset, sizeof(T)), &value, sizeof(T));
    }

    // The text of a zero-terminated array of `capacity` bytes: up to the first
    // zero, or all `capacity` bytes when there is none.
    std::string getText(std::size_t offset, std::size_t capacity) const {
        const auto* first = reinterpret_cast<const char*>(at(offset, capacity));
        const void* zero = std::memchr(first, 0, capacity);
        return {first, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - first) : capacity};
    }

    // Stores at most `capacity` - 1 bytes of `text` and a terminating zero.
    void putText(std::size_t offset, std::size_t capacity, std::string_view text) const {
        if (capacity == 0) return;
        std::uint8_t* first = at(offset, capacity);
        const std::size_t n = text.size() < capacity ? text.size() : capacity - 1;
        if (n) std::memcpy(first, text.data(), n);
        first[n] = 0;
    }

    // A counted text: one length byte, then up to `capacity` characters, the
    // rest of the field zero. A length byte larger than the field (bytes from
    // outside) reads as the whole field; a longer text is cut to it.
    std::string getCountedText(std::size_t offset, std::size_t capacity) const {
        const std::uint8_t* first = at(offset, capacity + 1);
        const std::size_t length = first[0] < capacity ? first[0] : capacity;
        return {reinterpret_cast<const char*>(first + 1), length};
    }

    void putCountedText(std::size_t offset, std::size_t capacity, std::string_view text) const {
        static_assert(sizeof(std::uint8_t) == 1);
        std::uint8_t* first = at(offset, capacity + 1);
        const std::size_t length = text.size() < capacity ? text.size() : capacity;
        if (length > 255) throw BufferRangeError("a counted text longer than its length byte");
        std::memset(first, 0, capacity + 1);
        first[0] = static_cast<std::uint8_t>(length);
        if (length) std::memcpy(first + 1, text.data(), length);
    }

    void fill(std::size_t offset, std::size_t length, std::uint8_t value) const {
        if (length) std::memset(at(offset, length), value, length);
    }

    void copyFrom(std::size_t offset, const void* source, std::size_t length) const {
        if (length) std::memcpy(at(offset, length), source, length);
    }

    void copyTo(std::size_t offset, void* target, std::size_t length) const {
        if (length) std::memcpy(target, at(offset, length), length);
    }

    ByteView sub(std::size_t offset, std::size_t length) const { return {at(offset, length), length}; }

private:
    std::uint8_t* at(std::size_t offset, std::size_t length) const {
        if (!fits(offset, length)) throw BufferRangeError("access outside the buffer");
        return data_ + offset;
    }

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// A record of its own bytes: zero-filled, with its size in the first 32 bits
// as the host's records and messages carry it. A few records declare another
// number there, hence the second constructor.
class ByteRecord {
public:
    explicit ByteRecord(std::size_t size) : ByteRecord(size, static_cast<std::uint32_t>(size)) {}
    ByteRecord(std::size_t size, std::uint32_t sizeField) : size_(size) {
        if (size > kInline) heap_.assign(size, 0);
        if (size >= sizeof sizeField) view().put<std::uint32_t>(0, sizeField);
    }

    ByteView view() { return {data(), size_}; }
    std::uint8_t* data() { return size_ > kInline ? heap_.data() : inline_.data(); }
    std::size_t size() const { return size_; }
    std::span<const std::uint8_t> bytes() const {
        return {size_ > kInline ? heap_.data() : inline_.data(), size_};
    }

    template <typename T>
    T get(std::size_t offset) {
        return view().get<T>(offset);
    }
    template <typename T>
    void put(std::size_t offset, T value) {
        view().put<T>(offset, value);
    }

private:
    // Most requests carry a value or two: their records stay off the heap.
    // The bytes are found anew on each use, so a copied record needs no
    // pointer fixed.
    static constexpr std::size_t kInline = 64;
    std::size_t size_;
    std::array<std::uint8_t, kInline> inline_{};
    std::vector<std::uint8_t> heap_;
};

} // namespace kv
