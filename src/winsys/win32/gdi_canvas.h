// The Windows canvas: GDI drawing on a device context, text passed to the
// system as UTF-16 converted from Windows-1251, so the host's code page does
// not matter.
#pragma once

#include "winsys/canvas.h"

#include <string>
#include <windows.h>

namespace kv::winsys::win32 {

std::wstring toUtf16(std::string_view text);
// The text as the system takes it for a font of `charset`: Windows-1251
// converted, or for a symbol font each byte as its code in the font's own
// range (U+F000 + byte), which the symbol font's character map holds; a
// conversion to Cyrillic would ask it for letters it does not have.
std::wstring fontText(std::string_view text, int charset);
inline COLORREF toColorref(Color c) {
    return RGB(static_cast<BYTE>(c.red()), static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
}

class GdiCanvas : public Canvas {
public:
    // Draws on `dc`, which must outlive the canvas.
    GdiCanvas(HDC dc, int dotsPerInch);
    ~GdiCanvas() override;

    void fillRect(const Rect& area, Color fill) override;
    void line(Point from, Point to, Color stroke) override;
    Size textExtent(std::string_view text) override;
    void textOut(Point origin, std::string_view text) override;
    void pushClip(const Rect& area) override;
    void popClip() override;
    void drawIcon(Point origin, SystemIcon icon) override;
    void drawImage(Point origin, const Image& picture) override;
    int dotsPerInch() const override { return dotsPerInch_; }
    std::uint32_t deviceContext() const override {
        return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(dc_));
    }

protected:
    HDC dc() const { return dc_; }

private:
    void fontChanged() override;

    HDC dc_;
    int dotsPerInch_;
    HFONT font_ = nullptr;
    HGDIOBJ originalFont_ = nullptr;
    int clipDepth_ = 0;
};

// A memory device context with a 32-bit top-down DIB section selected,
// holding a copy of an image's pixels.
struct DibSurface {
    explicit DibSurface(const Image& source);
    ~DibSurface();
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
    HGDIOBJ original = nullptr;
};

// A canvas drawing into an image; the image receives the pixels when the
// canvas is destroyed. The surface is a base so that it outlives the canvas.
class ImageCanvas final : private DibSurface, public GdiCanvas {
public:
    ImageCanvas(Image& target, int dotsPerInch);
    ~ImageCanvas() override;

private:
    Image& target_;
};

} // namespace kv::winsys::win32
