// Replaces the global allocation functions of the benchmark program so that
// every allocation the module makes is counted, with the size the allocator
// really gave it.
#include "live_bytes.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {

// Relaxed order is enough because no other data is published through these counters. Their
// constant initialization lets them count allocations made by static constructors too.
std::atomic<std::size_t> Live{0};
std::atomic<std::size_t> Blocks{0};

void* Allocate(std::size_t size) {
    // malloc may return null for zero bytes, which would be mistaken for exhausted memory.
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) throw std::bad_alloc();
    Live.fetch_add(malloc_usable_size(p), std::memory_order_relaxed);
    Blocks.fetch_add(1, std::memory_order_relaxed);
    return p;
}

void Release(void* p) noexcept {
    if (!p) return;
    // The size must be asked before free, while the block is still valid.
    Live.fetch_sub(malloc_usable_size(p), std::memory_order_relaxed);
    Blocks.fetch_sub(1, std::memory_order_relaxed);
    std::free(p);
}

} // namespace

std::size_t kv::bench::LiveBytes() { return Live.load(std::memory_order_relaxed); }
std::size_t kv::bench::LiveBlocks() { return Blocks.load(std::memory_order_relaxed); }

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        // An exception leaving this noexcept function would end the program, so failure becomes
        // null.
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
// The size passed in is ignored; Release subtracts the allocator's figure, the same one Allocate
// added.
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
