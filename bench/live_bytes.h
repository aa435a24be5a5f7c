// The bytes and blocks the program holds on the heap right now, counted by
// the benchmarks' own allocation functions; for memory per object.
#pragma once

#include <cstddef>

namespace kv::bench {

std::size_t LiveBytes();
// The heap blocks the program holds right now.
std::size_t LiveBlocks();

} // namespace kv::bench
