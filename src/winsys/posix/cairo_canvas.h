// The headless desktop's canvas: cairo drawing into an image, text laid out
// by pango with the faces of font_map.h.
#pragma once

#include "winsys/canvas.h"

#include <cairo.h>
#include <pango/pangocairo.h>

namespace kv::winsys::headless {

class cairo_canvas final : public canvas {
public:
    // Draws into `target` (which must outlive the canvas) with (0, 0) of the
    // canvas at `origin` of the image, on a screen of `dots_per_inch`.
    explicit cairo_canvas(image& target, point origin = {}, int dots_per_inch = 96);
    ~cairo_canvas() override;

    void fill_rect(const rect& area, color fill) override;
    void line(point from, point to, color stroke) override;
    size text_extent(std::string_view text) override;
    void text_out(point origin, std::string_view text) override;
    void push_clip(const rect& area) override;
    void pop_clip() override;
    void draw_icon(point origin, system_icon icon) override;
    void draw_image(point origin, const image& picture) override;

private:
    void font_changed() override;
    void set_color(color c);
    void set_layout_text(std::string_view text);

    cairo_surface_t* surface_;
    cairo_t* cr_;
    PangoLayout* layout_;
    int dots_per_inch_;
    int clip_depth_ = 0;
};

} // namespace kv::winsys::headless
