// The library the module loads by name to draw its information panel. It
// carries its own copy of the window-system layer and draws with it on the
// canvas the module names.
#include "htmlview/html_painter.h"
#include "htmlview/library/draw_html_api.h"

#include <string_view>

namespace {

// The desktop whose canvases the device contexts name; the library's only
// state, set by the module that loaded it.
kv::winsys::DeviceContextSource& deviceContextSource() {
    static kv::winsys::DeviceContextSource source;
    return source;
}

} // namespace

extern "C" {

std::int32_t KV_STDCALL DrawHTMLEx(const char* html, std::uint32_t window, std::uint32_t deviceContext,
                                   std::int32_t left, std::int32_t top, std::int32_t right,
                                   std::int32_t bottom) noexcept {
    (void)window;
    try {
        const std::unique_ptr<kv::winsys::Canvas> canvas =
            kv::winsys::deviceContextCanvas(deviceContext, deviceContextSource());
        if (!canvas) return 0;
        const std::string_view text = html ? std::string_view(html) : std::string_view();
        kv::htmlview::drawHtml(*canvas, text, {left, top, right, bottom}, canvas->dotsPerInch());
        return 1;
    } catch (...) {
        return 0;
    }
}

#ifndef _WIN32
void SetDeviceContextSource(const void* desktop, kv::winsys::SurfaceResolver resolve) noexcept {
    deviceContextSource() = {desktop, resolve};
}
#endif

} // extern "C"
