/*
 * Numbers drawing surfaces so that they can be looked up without a pointer.
 */
#include "winsys/posix/surface_table.h"

namespace kv::winsys::headless {

std::uint32_t SurfaceTable::add(const DrawingSurface& surface) {
    // After the largest number the counter wraps to 0, so 0 and numbers still held are skipped.
    while (next_ == 0 || surfaces_.contains(next_))
        ++next_;
    const std::uint32_t id = next_++;
    surfaces_[id] = surface;
    return id;
}

void SurfaceTable::remove(std::uint32_t deviceContext) { surfaces_.erase(deviceContext); }

DrawingSurface SurfaceTable::find(std::uint32_t deviceContext) const {
    const auto found = surfaces_.find(deviceContext);
    return found == surfaces_.end() ? DrawingSurface{} : found->second;
}

} // namespace kv::winsys::headless
