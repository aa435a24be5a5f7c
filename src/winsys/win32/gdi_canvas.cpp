/*
 * Draws through GDI on a device context that stays the caller's. The canvas keeps one font of its
 * own selected, rebuilt by fontChanged(), and nests clips as saved states of the context, so its
 * destructor has to unwind both. For drawing into an image, DibSurface provides a memory context
 * over a copy of the pixels, and ImageCanvas writes that copy back in its destructor; until then
 * the target image is unchanged.
 */
#include "winsys/win32/gdi_canvas.h"

#include "rtl/cp1251.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kv::winsys::win32 {
namespace {

BITMAPINFO topDownBitmap(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height puts the top row first in memory; a positive one would show the pictures
    // upside down.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// The system's stock icons by number: the IDI_ names expand to narrow
// resource names in a build without UNICODE.
LPCWSTR iconResource(SystemIcon icon) {
    switch (icon) {
    case SystemIcon::Exclamation:
        return MAKEINTRESOURCEW(32515);
    case SystemIcon::Hand:
        return MAKEINTRESOURCEW(32513);
    case SystemIcon::Asterisk:
        return MAKEINTRESOURCEW(32516);
    case SystemIcon::Question:
        return MAKEINTRESOURCEW(32514);
    }
    return MAKEINTRESOURCEW(32512);
}

} // namespace

std::wstring toUtf16(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (const char c : text)
        out.push_back(static_cast<wchar_t>(cp1251::toUnicode(c)));
    return out;
}

std::wstring fontText(std::string_view text, int charset) {
    if (charset != charsets::kSymbol) return toUtf16(text);
    constexpr wchar_t kSymbolRange = 0xF000;
    std::wstring out;
    out.reserve(text.size());
    // Byte 0x41 becomes 0xF041. The unsigned cast matters from 0x80 up, where a signed char would
    // extend its sign over the range bits.
    for (const char c : text)
        out.push_back(static_cast<wchar_t>(kSymbolRange | static_cast<unsigned char>(c)));
    return out;
}

GdiCanvas::GdiCanvas(HDC dc, int dotsPerInch) : dc_(dc), dotsPerInch_(dotsPerInch) {
    ::SetBkMode(dc_, TRANSPARENT);
    // Selects the first font and records the context's own one, which the destructor puts back.
    fontChanged();
}

GdiCanvas::~GdiCanvas() {
    // Open clips are unwound first, because popClip() selects font_ again. The original font then
    // replaces it, as a font should not be deleted while it is selected.
    while (clipDepth_ > 0)
        popClip();
    ::SelectObject(dc_, originalFont_);
    if (font_) ::DeleteObject(font_);
}

void GdiCanvas::fillRect(const Rect& area, Color fill) {
    if (area.empty()) return;
    const RECT r{area.left, area.top, area.right, area.bottom};
    HBRUSH brush = ::CreateSolidBrush(toColorref(fill));
    ::FillRect(dc_, &r, brush);
    ::DeleteObject(brush);
}

// LineTo leaves out the end point: from x 0 to x 10 on one row, pixels 0 to 9 are drawn.
void GdiCanvas::line(Point from, Point to, Color stroke) {
    HPEN pen = ::CreatePen(PS_SOLID, 1, toColorref(stroke));
    HGDIOBJ previous = ::SelectObject(dc_, pen);
    ::MoveToEx(dc_, from.x, from.y, nullptr);
    ::LineTo(dc_, to.x, to.y);
    ::SelectObject(dc_, previous);
    ::DeleteObject(pen);
}

void GdiCanvas::fontChanged() {
    const winsys::Font& chosen = font();
    LOGFONTW description{};
    // A negative height asks for the character height in pixels; a positive one would mean the
    // whole cell, leading included, and give smaller letters.
    description.lfHeight = -chosen.pixelSize(dotsPerInch_);
    description.lfWeight = chosen.bold ? FW_BOLD : FW_NORMAL;
    description.lfItalic = chosen.italic ? TRUE : FALSE;
    description.lfUnderline = chosen.underline ? TRUE : FALSE;
    description.lfCharSet = static_cast<BYTE>(chosen.charset);
    description.lfQuality = DEFAULT_QUALITY;
    const std::wstring face = toUtf16(chosen.face);
    // The structure starts zeroed, so copying at most LF_FACESIZE - 1 characters leaves a
    // terminator even for a name that is cut.
    face.copy(description.lfFaceName, LF_FACESIZE - 1);
    HFONT created = ::CreateFontIndirectW(&description);
    HGDIOBJ previous = ::SelectObject(dc_, created);
    // Only the first selection hands back the context's own font. Later ones hand back the font
    // made here before, which is deleted once the new one has taken its place.
    if (!originalFont_) originalFont_ = previous;
    if (font_) ::DeleteObject(font_);
    font_ = created;
}

Size GdiCanvas::textExtent(std::string_view text) {
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc_, &metrics);
    // An empty text has no width but still the height of a line.
    if (text.empty()) return {0, metrics.tmHeight};
    const std::wstring wide = fontText(text, font().charset);
    SIZE extent{};
    ::GetTextExtentPoint32W(dc_, wide.data(), static_cast<int>(wide.size()), &extent);
    return {extent.cx, metrics.tmHeight};
}

void GdiCanvas::textOut(Point origin, std::string_view text) {
    if (text.empty()) return;
    const std::wstring wide = fontText(text, font().charset);
    ::SetTextColor(dc_, toColorref(font().color));
    ::TextOutW(dc_, origin.x, origin.y, wide.data(), static_cast<int>(wide.size()));
}

void GdiCanvas::pushClip(const Rect& area) {
    ::SaveDC(dc_);
    ::IntersectClipRect(dc_, area.left, area.top, area.right, area.bottom);
    ++clipDepth_;
}

void GdiCanvas::popClip() {
    // A pop without a matching push is ignored, so states the caller saved on the context are not
    // restored by mistake.
    if (clipDepth_ == 0) return;
    --clipDepth_;
    ::RestoreDC(dc_, -1);
    // The saved state holds the font of its time; the current one stays.
    ::SelectObject(dc_, font_);
    ::SetBkMode(dc_, TRANSPARENT);
}

void GdiCanvas::drawIcon(Point origin, SystemIcon icon) {
    // The stock icons are shared by the system, so the handle is not destroyed here.
    if (HICON shown = ::LoadIconW(nullptr, iconResource(icon)))
        ::DrawIconEx(dc_, origin.x, origin.y, shown, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
}

void GdiCanvas::drawImage(Point origin, const Image& picture) {
    if (picture.empty()) return;
    const BITMAPINFO info = topDownBitmap(picture.width(), picture.height());
    ::SetDIBitsToDevice(dc_, origin.x, origin.y, static_cast<DWORD>(picture.width()),
                        static_cast<DWORD>(picture.height()), 0, 0, 0, static_cast<UINT>(picture.height()),
                        picture.data(), &info, DIB_RGB_COLORS);
}

DibSurface::DibSurface(const Image& source) {
    // A bitmap needs at least one pixel each way; an empty image gets a 1 by 1 surface and nothing
    // is copied into it.
    const BITMAPINFO info = topDownBitmap(std::max(source.width(), 1), std::max(source.height(), 1));
    dc = ::CreateCompatibleDC(nullptr);
    bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bits && !source.empty())
        std::memcpy(bits, source.data(),
                    static_cast<std::size_t>(source.stride()) * static_cast<std::size_t>(source.height()));
    original = ::SelectObject(dc, bitmap);
}

DibSurface::~DibSurface() {
    ::SelectObject(dc, original);
    ::DeleteObject(bitmap);
    ::DeleteDC(dc);
}

// Bases are built in the order the class lists them, so the surface's context exists when
// GdiCanvas selects its font into it.
ImageCanvas::ImageCanvas(Image& target, int dotsPerInch)
    : DibSurface(target), GdiCanvas(DibSurface::dc, dotsPerInch), target_(target) {}

// GDI may batch its calls, so they are flushed before the pixels are read directly. The bitmap
// still exists here, as the bases are destroyed after this body.
ImageCanvas::~ImageCanvas() {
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
