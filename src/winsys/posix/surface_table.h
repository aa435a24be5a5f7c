// The headless desktop's numbers for its image canvases: what another binary
// names when it draws on one of them (winsys/device_context.h).
#pragma once

#include "winsys/device_context.h"

#include <cstdint>
#include <map>

namespace kv::winsys::headless {

class SurfaceTable {
public:
    // A new number, never 0 and never one in use, for the surface.
    std::uint32_t add(const DrawingSurface& surface);
    void remove(std::uint32_t deviceContext);
    // An empty surface for a number not in use.
    DrawingSurface find(std::uint32_t deviceContext) const;

private:
    std::map<std::uint32_t, DrawingSurface> surfaces_;
    std::uint32_t next_ = 1;
};

} // namespace kv::winsys::headless
