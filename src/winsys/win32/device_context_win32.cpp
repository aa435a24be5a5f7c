#include "winsys/device_context.h"
#include "winsys/win32/gdi_canvas.h"

namespace kv::winsys {

std::unique_ptr<Canvas> deviceContextCanvas(std::uint32_t deviceContext, const DeviceContextSource& source) {
    (void)source;
    if (deviceContext == 0) return nullptr;
    // Device contexts are 32-bit values in 64-bit processes too, which is
    // what lets a 32-bit number carry one.
    HDC dc = reinterpret_cast<HDC>(static_cast<std::uintptr_t>(deviceContext));
    if (::GetObjectType(dc) == 0) return nullptr;
    return std::make_unique<win32::GdiCanvas>(dc, ::GetDeviceCaps(dc, LOGPIXELSY));
}

} // namespace kv::winsys
