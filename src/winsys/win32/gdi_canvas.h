// The Windows canvas: GDI drawing on a device context, text passed to the
// system as UTF-16 converted from Windows-1251, so the host's code page does
// not matter.
#pragma once

#include "winsys/canvas.h"

#include <string>
#include <windows.h>

namespace kv::winsys::win32 {

std::wstring to_utf16(std::string_view text);
inline COLORREF to_colorref(color c) {
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

class gdi_canvas : public canvas {
public:
    // Draws on `dc`, which must outlive the canvas.
    gdi_canvas(HDC dc, int dots_per_inch);
    ~gdi_canvas() override;

    void fill_rect(const rect& area, color fill) override;
    void line(point from, point to, color stroke) override;
    size text_extent(std::string_view text) override;
    void text_out(point origin, std::string_view text) override;
    void push_clip(const rect& area) override;
    void pop_clip() override;
    void draw_icon(point origin, system_icon icon) override;
    void draw_image(point origin, const image& picture) override;

protected:
    HDC dc() const { return dc_; }

private:
    void font_changed() override;

    HDC dc_;
    int dots_per_inch_;
    HFONT font_ = nullptr;
    HGDIOBJ original_font_ = nullptr;
    int clip_depth_ = 0;
};

// A memory device context with a 32-bit top-down DIB section selected,
// holding a copy of an image's pixels.
struct dib_surface {
    explicit dib_surface(const image& source);
    ~dib_surface();
    dib_surface(const dib_surface&) = delete;
    dib_surface& operator=(const dib_surface&) = delete;

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
    HGDIOBJ original = nullptr;
};

// A canvas drawing into an image; the image receives the pixels when the
// canvas is destroyed. The surface is a base so that it outlives the canvas.
class image_canvas final : private dib_surface, public gdi_canvas {
public:
    image_canvas(image& target, int dots_per_inch);
    ~image_canvas() override;

private:
    image& target_;
};

} // namespace kv::winsys::win32
