#include "winsys/device_context.h"
#include "winsys/posix/cairo_canvas.h"

namespace kv::winsys {

std::unique_ptr<Canvas> deviceContextCanvas(std::uint32_t deviceContext, const DeviceContextSource& source) {
    if (deviceContext == 0 || !source.resolve) return nullptr;
    const DrawingSurface surface = source.resolve(source.desktop, deviceContext);
    if (!surface.context) return nullptr;
    return std::make_unique<headless::CairoCanvas>(static_cast<cairo_t*>(surface.context),
                                                   surface.dotsPerInch);
}

} // namespace kv::winsys
