/*
 * Turns a device context number into a canvas by asking the source's resolver for the cairo
 * context behind it; a zero number, a missing resolver or an unresolved number gives null.
 */
#include "winsys/device_context.h"
#include "winsys/posix/cairo_canvas.h"

namespace kv::winsys {

std::unique_ptr<Canvas> deviceContextCanvas(std::uint32_t device_context, const DeviceContextSource& source) {
    if (device_context == 0 || !source.resolve) return nullptr;
    const DrawingSurface surface = source.resolve(source.desktop, device_context);
    if (!surface.context) return nullptr;
    return std::make_unique<headless::CairoCanvas>(static_cast<cairo_t*>(surface.context),
                                                   surface.dots_per_inch);
}

} // namespace kv::winsys
