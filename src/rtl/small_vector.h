// A vector whose first N elements live inside it: a short list costs no heap
// block, a long one the one block a std::vector would take.
//
// Contract:
//   - Elements are trivially copyable: they move by their bytes, and none is
//     ever destroyed.
//   - The vector holds at most UINT32_MAX elements (std::length_error
//     beyond); its size and capacity are 32 bits, so the vector is the inline
//     elements and eight bytes beside them.
//   - Growing past the capacity takes a heap block of twice the capacity (or
//     of what is asked, when more); `reserve` takes exactly what it is asked,
//     for a caller that knows its count. Shrinking never gives a block back:
//     only the destructor and a move do.
//   - A position outside the elements (an index, an insertion or an erasure
//     place, a size to truncate to) throws std::out_of_range.
//   - Elements appended or inserted may be the vector's own.
//   - Pointers into the elements stay valid until the capacity changes or
//     the vector moves.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <type_traits>

namespace kv {

template <typename T, std::size_t N>
class SmallVector {
    static_assert(std::is_trivially_copyable_v<T>, "elements move by their bytes");
    static_assert(N > 0 && N <= UINT32_MAX, "the inline room holds one element or more");

public:
    SmallVector() = default;
    SmallVector(const SmallVector& other) { append(other.view()); }
    SmallVector(SmallVector&& other) noexcept { take(other); }
    // A copy that needs more room is made apart first: when it cannot be
    // made, this vector keeps its elements.
    SmallVector& operator=(const SmallVector& other) {
        if (this == &other) return *this;
        if (other.size() > capacity()) return *this = SmallVector(other);
        clear();
        append(other.view());
        return *this;
    }
    SmallVector& operator=(SmallVector&& other) noexcept {
        if (this != &other) {
            release();
            take(other);
        }
        return *this;
    }
    ~SmallVector() { release(); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return capacity_; }
    // Whether the elements are inside the vector, not on the heap.
    bool isInline() const { return capacity_ == N; }

    T* data() { return isInline() ? reinterpret_cast<T*>(storage_.inside) : storage_.heap; }
    const T* data() const { return isInline() ? reinterpret_cast<const T*>(storage_.inside) : storage_.heap; }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    std::span<const T> view() const { return {data(), size_}; }

    T& operator[](std::size_t index) { return data()[checked(index, size_)]; }
    const T& operator[](std::size_t index) const { return data()[checked(index, size_)]; }

    // Room for `count` elements in all, in one block when it takes one.
    void reserve(std::size_t count) {
        if (count > capacity_) regrow(grownSize(count - size_), {});
    }
    void pushBack(T value) { append({&value, 1}); }
    void append(std::span<const T> items) {
        const std::size_t count = grownSize(items.size());
        if (count > capacity_) return regrow(nextCapacity(count), items);
        if (!items.empty()) std::memcpy(data() + size_, items.data(), items.size_bytes());
        size_ = static_cast<std::uint32_t>(count);
    }
    // Before the element at `index`; at `size()` it is appended.
    void insert(std::size_t index, T value) {
        checked(index, std::size_t{size_} + 1);
        const std::size_t count = grownSize(1);
        if (count > capacity_) regrow(nextCapacity(count), {});
        T* const at = data() + index;
        std::memmove(at + 1, at, (size_ - index) * sizeof(T));
        std::memcpy(at, &value, sizeof(T));
        size_ = static_cast<std::uint32_t>(count);
    }
    void erase(std::size_t index) {
        checked(index, size_);
        T* const at = data() + index;
        std::memmove(at, at + 1, (size_ - index - 1) * sizeof(T));
        --size_;
    }
    // The first `count` elements stay.
    void truncate(std::size_t count) {
        size_ = static_cast<std::uint32_t>(checked(count, std::size_t{size_} + 1));
    }
    void clear() { size_ = 0; }

private:
    // The one check of a position: `index` below `limit`.
    static std::size_t checked(std::size_t index, std::size_t limit) {
        if (index >= limit) throw std::out_of_range("SmallVector: position outside the elements");
        return index;
    }
    std::size_t grownSize(std::size_t more) const {
        if (more > UINT32_MAX - size_) throw std::length_error("SmallVector: more than 2^32 - 1 elements");
        return size_ + more;
    }
    // `count` is at most UINT32_MAX, as grownSize made sure.
    std::size_t nextCapacity(std::size_t count) const {
        const std::uint64_t doubled = std::min<std::uint64_t>(std::uint64_t{capacity_} * 2, UINT32_MAX);
        return count > doubled ? count : static_cast<std::size_t>(doubled);
    }

    // Moves the elements to a heap block of `capacity` with `items` after
    // them. The old storage goes only once the items are copied, since they
    // may be its own.
    void regrow(std::size_t capacity, std::span<const T> items) {
        T* const block = std::allocator<T>().allocate(capacity);
        if (size_) std::memcpy(block, data(), std::size_t{size_} * sizeof(T));
        if (!items.empty()) std::memcpy(block + size_, items.data(), items.size_bytes());
        release();
        storage_.heap = block;
        capacity_ = static_cast<std::uint32_t>(capacity);
        size_ += static_cast<std::uint32_t>(items.size());
    }
    void release() {
        if (!isInline()) std::allocator<T>().deallocate(storage_.heap, capacity_);
    }
    // Takes `other`'s elements (its block, when it has one) and leaves it
    // empty and inline.
    void take(SmallVector& other) {
        if (other.isInline()) {
            if (other.size_)
                std::memcpy(storage_.inside, other.storage_.inside, std::size_t{other.size_} * sizeof(T));
        } else {
            storage_.heap = other.storage_.heap;
        }
        size_ = other.size_;
        capacity_ = other.capacity_;
        other.size_ = 0;
        other.capacity_ = static_cast<std::uint32_t>(N);
    }

    std::uint32_t size_ = 0;
    // N while the elements are inline, as no block is ever that small.
    std::uint32_t capacity_ = static_cast<std::uint32_t>(N);
    union Storage {
        T* heap;
        alignas(T) unsigned char inside[sizeof(T) * N];
    };
    Storage storage_;
};

} // namespace kv
