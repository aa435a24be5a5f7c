#include "winsys/posix/cairo_canvas.h"

#include "winsys/posix/font_map.h"

#include <cmath>
#include <numbers>

namespace kv::winsys::headless {
namespace {

constexpr double kChannel = 255.0;

struct icon_style {
    color fill;
    color outline;
    color mark_color;
    const char* mark;
    bool triangle;
};

icon_style style_of(system_icon icon) {
    switch (icon) {
    case system_icon::exclamation:
        return {color{0xFFD800}, colors::black, colors::black, "!", true};
    case system_icon::hand:
        return {color{0xE02020}, color{0x800000}, colors::white, "\xC3\x97", false}; // multiplication sign
    case system_icon::asterisk:
        return {color{0x2060E0}, color{0x103080}, colors::white, "i", false};
    case system_icon::question:
        return {color{0x2060E0}, color{0x103080}, colors::white, "?", false};
    }
    return {colors::white, colors::black, colors::black, "?", false};
}

} // namespace

cairo_canvas::cairo_canvas(image& target, point origin, int dots_per_inch)
    : surface_(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target.data()),
                                                   CAIRO_FORMAT_ARGB32, target.width(), target.height(),
                                                   target.stride())),
      cr_(cairo_create(surface_)), layout_(pango_cairo_create_layout(cr_)), dots_per_inch_(dots_per_inch) {
    cairo_translate(cr_, origin.x, origin.y);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout_), options);
    pango_cairo_context_set_resolution(pango_layout_get_context(layout_), dots_per_inch);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(layout_);
    font_changed();
}

cairo_canvas::~cairo_canvas() {
    g_object_unref(layout_);
    cairo_destroy(cr_);
    cairo_surface_flush(surface_);
    cairo_surface_destroy(surface_);
}

void cairo_canvas::set_color(color c) {
    cairo_set_source_rgb(cr_, c.red() / kChannel, c.green() / kChannel, c.blue() / kChannel);
}

void cairo_canvas::fill_rect(const rect& area, color fill) {
    if (area.empty()) return;
    set_color(fill);
    cairo_rectangle(cr_, area.left, area.top, area.width(), area.height());
    cairo_fill(cr_);
}

void cairo_canvas::line(point from, point to, color stroke) {
    if (from.y == to.y) {
        fill_rect({std::min(from.x, to.x + 1), from.y, std::max(from.x + 1, to.x), from.y + 1}, stroke);
        return;
    }
    if (from.x == to.x) {
        fill_rect({from.x, std::min(from.y, to.y + 1), from.x + 1, std::max(from.y + 1, to.y)}, stroke);
        return;
    }
    set_color(stroke);
    cairo_set_line_width(cr_, 1);
    cairo_move_to(cr_, from.x + 0.5, from.y + 0.5);
    cairo_line_to(cr_, to.x + 0.5, to.y + 0.5);
    cairo_stroke(cr_);
}

void cairo_canvas::font_changed() {
    const winsys::font& chosen = font();
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, family_for(chosen.face).c_str());
    pango_font_description_set_absolute_size(description, chosen.pixel_size(dots_per_inch_) * PANGO_SCALE);
    pango_font_description_set_weight(description, chosen.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, chosen.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout_, description);
    pango_font_description_free(description);

    PangoAttrList* attributes = pango_attr_list_new();
    if (chosen.underline)
        pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    pango_layout_set_attributes(layout_, attributes);
    pango_attr_list_unref(attributes);
}

void cairo_canvas::set_layout_text(std::string_view text) {
    const std::string utf8 = drawing_text(font().face, text);
    pango_layout_set_text(layout_, utf8.data(), static_cast<int>(utf8.size()));
}

size cairo_canvas::text_extent(std::string_view text) {
    set_layout_text(text);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout_, &width, &height);
    return {width, height};
}

void cairo_canvas::text_out(point origin, std::string_view text) {
    if (text.empty()) return;
    set_layout_text(text);
    set_color(font().color);
    cairo_move_to(cr_, origin.x, origin.y);
    pango_cairo_show_layout(cr_, layout_);
}

void cairo_canvas::push_clip(const rect& area) {
    cairo_save(cr_);
    cairo_rectangle(cr_, area.left, area.top, std::max(area.width(), 0), std::max(area.height(), 0));
    cairo_clip(cr_);
    ++clip_depth_;
}

void cairo_canvas::pop_clip() {
    if (clip_depth_ == 0) return;
    --clip_depth_;
    cairo_restore(cr_);
}

void cairo_canvas::draw_icon(point origin, system_icon icon) {
    const icon_style style = style_of(icon);
    const double side = icon_size;
    cairo_save(cr_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_DEFAULT);
    cairo_translate(cr_, origin.x, origin.y);
    if (style.triangle) {
        cairo_move_to(cr_, side / 2, 1.5);
        cairo_line_to(cr_, side - 1.5, side - 2.5);
        cairo_line_to(cr_, 1.5, side - 2.5);
        cairo_close_path(cr_);
    } else {
        cairo_arc(cr_, side / 2, side / 2, side / 2 - 1.5, 0, 2 * std::numbers::pi);
    }
    set_color(style.fill);
    cairo_fill_preserve(cr_);
    set_color(style.outline);
    cairo_set_line_width(cr_, 1.5);
    cairo_stroke(cr_);

    PangoLayout* mark = pango_cairo_create_layout(cr_);
    PangoFontDescription* description = pango_font_description_from_string("Liberation Sans Bold");
    pango_font_description_set_absolute_size(description, (style.triangle ? 20 : 22) * PANGO_SCALE);
    pango_layout_set_font_description(mark, description);
    pango_font_description_free(description);
    pango_layout_set_text(mark, style.mark, -1);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(mark, &width, &height);
    set_color(style.mark_color);
    cairo_move_to(cr_, (side - width) / 2, (side - height) / 2 + (style.triangle ? 3 : 0));
    pango_cairo_show_layout(cr_, mark);
    g_object_unref(mark);
    cairo_restore(cr_);
}

void cairo_canvas::draw_image(point origin, const image& picture) {
    if (picture.empty()) return;
    // Cairo only reads the source here; the const_cast never leads to a write.
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(picture.data())), CAIRO_FORMAT_ARGB32,
        picture.width(), picture.height(), picture.stride());
    cairo_set_source_surface(cr_, source, origin.x, origin.y);
    cairo_paint(cr_);
    cairo_surface_destroy(source);
}

} // namespace kv::winsys::headless
