#include "winsys/win32/gdi_canvas.h"

#include "rtl/cp1251.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kv::winsys::win32 {
namespace {

BITMAPINFO top_down_bitmap(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// The system's stock icons by number: the IDI_ names expand to narrow
// resource names in a build without UNICODE.
LPCWSTR icon_resource(system_icon icon) {
    switch (icon) {
    case system_icon::exclamation:
        return MAKEINTRESOURCEW(32515);
    case system_icon::hand:
        return MAKEINTRESOURCEW(32513);
    case system_icon::asterisk:
        return MAKEINTRESOURCEW(32516);
    case system_icon::question:
        return MAKEINTRESOURCEW(32514);
    }
    return MAKEINTRESOURCEW(32512);
}

} // namespace

std::wstring to_utf16(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (const char c : text)
        out.push_back(static_cast<wchar_t>(cp1251::toUnicode(c)));
    return out;
}

gdi_canvas::gdi_canvas(HDC dc, int dots_per_inch) : dc_(dc), dots_per_inch_(dots_per_inch) {
    ::SetBkMode(dc_, TRANSPARENT);
    font_changed();
}

gdi_canvas::~gdi_canvas() {
    while (clip_depth_ > 0)
        pop_clip();
    ::SelectObject(dc_, original_font_);
    if (font_) ::DeleteObject(font_);
}

void gdi_canvas::fill_rect(const rect& area, color fill) {
    if (area.empty()) return;
    const RECT r{area.left, area.top, area.right, area.bottom};
    HBRUSH brush = ::CreateSolidBrush(to_colorref(fill));
    ::FillRect(dc_, &r, brush);
    ::DeleteObject(brush);
}

void gdi_canvas::line(point from, point to, color stroke) {
    HPEN pen = ::CreatePen(PS_SOLID, 1, to_colorref(stroke));
    HGDIOBJ previous = ::SelectObject(dc_, pen);
    ::MoveToEx(dc_, from.x, from.y, nullptr);
    ::LineTo(dc_, to.x, to.y);
    ::SelectObject(dc_, previous);
    ::DeleteObject(pen);
}

void gdi_canvas::font_changed() {
    const winsys::font& chosen = font();
    LOGFONTW description{};
    description.lfHeight = -chosen.pixel_size(dots_per_inch_);
    description.lfWeight = chosen.bold ? FW_BOLD : FW_NORMAL;
    description.lfItalic = chosen.italic ? TRUE : FALSE;
    description.lfUnderline = chosen.underline ? TRUE : FALSE;
    description.lfCharSet = static_cast<BYTE>(chosen.charset);
    description.lfQuality = DEFAULT_QUALITY;
    const std::wstring face = to_utf16(chosen.face);
    face.copy(description.lfFaceName, LF_FACESIZE - 1);
    HFONT created = ::CreateFontIndirectW(&description);
    HGDIOBJ previous = ::SelectObject(dc_, created);
    if (!original_font_) original_font_ = previous;
    if (font_) ::DeleteObject(font_);
    font_ = created;
}

size gdi_canvas::text_extent(std::string_view text) {
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc_, &metrics);
    if (text.empty()) return {0, metrics.tmHeight};
    const std::wstring wide = to_utf16(text);
    SIZE extent{};
    ::GetTextExtentPoint32W(dc_, wide.data(), static_cast<int>(wide.size()), &extent);
    return {extent.cx, metrics.tmHeight};
}

void gdi_canvas::text_out(point origin, std::string_view text) {
    if (text.empty()) return;
    const std::wstring wide = to_utf16(text);
    ::SetTextColor(dc_, to_colorref(font().color));
    ::TextOutW(dc_, origin.x, origin.y, wide.data(), static_cast<int>(wide.size()));
}

void gdi_canvas::push_clip(const rect& area) {
    ::SaveDC(dc_);
    ::IntersectClipRect(dc_, area.left, area.top, area.right, area.bottom);
    ++clip_depth_;
}

void gdi_canvas::pop_clip() {
    if (clip_depth_ == 0) return;
    --clip_depth_;
    ::RestoreDC(dc_, -1);
    // The saved state holds the font of its time; the current one stays.
    ::SelectObject(dc_, font_);
    ::SetBkMode(dc_, TRANSPARENT);
}

void gdi_canvas::draw_icon(point origin, system_icon icon) {
    if (HICON shown = ::LoadIconW(nullptr, icon_resource(icon)))
        ::DrawIconEx(dc_, origin.x, origin.y, shown, icon_size, icon_size, 0, nullptr, DI_NORMAL);
}

void gdi_canvas::draw_image(point origin, const image& picture) {
    if (picture.empty()) return;
    const BITMAPINFO info = top_down_bitmap(picture.width(), picture.height());
    ::SetDIBitsToDevice(dc_, origin.x, origin.y, static_cast<DWORD>(picture.width()),
                        static_cast<DWORD>(picture.height()), 0, 0, 0, static_cast<UINT>(picture.height()),
                        picture.data(), &info, DIB_RGB_COLORS);
}

dib_surface::dib_surface(const image& source) {
    const BITMAPINFO info = top_down_bitmap(std::max(source.width(), 1), std::max(source.height(), 1));
    dc = ::CreateCompatibleDC(nullptr);
    bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bits && !source.empty())
        std::memcpy(bits, source.data(),
                    static_cast<std::size_t>(source.stride()) * static_cast<std::size_t>(source.height()));
    original = ::SelectObject(dc, bitmap);
}

dib_surface::~dib_surface() {
    ::SelectObject(dc, original);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

image_canvas::image_canvas(image& target, int dots_per_inch)
    : dib_surface(target), gdi_canvas(dib_surface::dc, dots_per_inch), target_(target) {}

image_canvas::~image_canvas() {
    ::GdiFlush();
    if (bits && !target_.empty()) {
        // GDI leaves the alpha byte of what it drew at zero: the image is opaque.
        const auto* drawn = static_cast<const std::uint32_t*>(bits);
        const std::size_t count =
            static_cast<std::size_t>(target_.width()) * static_cast<std::size_t>(target_.height());
        for (std::size_t i = 0; i < count; ++i)
            target_.data()[i] = drawn[i] | 0xFF000000u;
    }
}

} // namespace kv::winsys::win32
