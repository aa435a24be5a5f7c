// A canvas named by a 32-bit number, so that a library in another binary can
// draw on it: on Windows the number is the canvas's device context; on the
// headless desktop it names a drawing surface in the desktop's own table,
// which the library reaches through the source the desktop hands out.
#pragma once

#include "winsys/canvas.h"

#include <cstdint>
#include <memory>

namespace kv::winsys {

// What a device context names on the headless desktop: its cairo context and
// the dots per inch text is drawn at. `context` is null for an unknown number.
struct DrawingSurface {
    void* context = nullptr;
    int dotsPerInch = 96;
};

// Answers the surface a number names. A plain function with the desktop's
// address, as it crosses from one binary to another.
using SurfaceResolver = DrawingSurface (*)(const void* desktop, std::uint32_t deviceContext);

struct DeviceContextSource {
    const void* desktop = nullptr;
    SurfaceResolver resolve = nullptr;
};

// A canvas drawing on what `device_context` names; nothing when it names
// nothing (0, or a number the source does not know). The source is needed on
// the headless desktop only.
std::unique_ptr<Canvas> deviceContextCanvas(std::uint32_t deviceContext, const DeviceContextSource& source);

} // namespace kv::winsys
