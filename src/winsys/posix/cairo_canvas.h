// The headless desktop's canvas: cairo drawing into an image, text laid out
// by pango with the faces of font_map.h.
#pragma once

#include "winsys/canvas.h"
#include "winsys/posix/surface_table.h"

#include <cairo.h>
#include <pango/pangocairo.h>

namespace kv::winsys::headless {

class CairoCanvas final : public Canvas {
public:
    // Draws into `target` (which must outlive the canvas) with (0, 0) of the
    // canvas at `origin` of the image, on a screen of `dots_per_inch`.
    // With a table, the canvas has a number in it while it lives.
    explicit CairoCanvas(Image& target, Point origin = {}, int dotsPerInch = 96,
                         SurfaceTable* table = nullptr);
    // Draws on a context another canvas made (in this binary or another),
    // leaving its state as it found it.
    CairoCanvas(cairo_t* borrowed, int dotsPerInch);
    ~CairoCanvas() override;

    void fillRect(const Rect& area, Color fill) override;
    void line(Point from, Point to, Color stroke) override;
    Size textExtent(std::string_view text) override;
    void textOut(Point origin, std::string_view text) override;
    void pushClip(const Rect& area) override;
    void popClip() override;
    void drawIcon(Point origin, SystemIcon icon) override;
    void drawImage(Point origin, const Image& picture) override;
    int dotsPerInch() const override { return dotsPerInch_; }
    std::uint32_t deviceContext() const override { return deviceContext_; }

private:
    void setUp();
    void fontChanged() override;
    void setColor(Color c);
    void setLayoutText(std::string_view text);

    cairo_surface_t* surface_;
    cairo_t* cr_;
    PangoLayout* layout_;
    int dotsPerInch_;
    int clipDepth_ = 0;
    SurfaceTable* table_ = nullptr;
    std::uint32_t deviceContext_ = 0;
};

} // namespace kv::winsys::headless
