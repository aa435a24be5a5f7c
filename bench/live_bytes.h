// The bytes the program holds on the heap right now, counted by the
// benchmarks' own allocation functions; for memory per object.
#pragma once

#include <cstddef>

namespace kv::bench {

std::size_t LiveBytes();

} // namespace kv::bench
