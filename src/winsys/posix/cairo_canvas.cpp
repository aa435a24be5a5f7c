#include "winsys/posix/cairo_canvas.h"

#include "winsys/posix/font_map.h"
#include "winsys/posix/resident_libraries.h"

#include <cmath>
#include <numbers>

namespace kv::winsys::headless {
namespace {

constexpr double kChannel = 255.0;

struct IconStyle {
    Color fill;
    Color outline;
    Color markColor;
    const char* mark;
    bool triangle;
};

IconStyle styleOf(SystemIcon icon) {
    switch (icon) {
    case SystemIcon::Exclamation:
        return {Color{0xFFD800}, colors::kBlack, colors::kBlack, "!", true};
    case SystemIcon::Hand:
        return {Color{0xE02020}, Color{0x800000}, colors::kWhite, "\xC3\x97", false}; // multiplication sign
    case SystemIcon::Asterisk:
        return {Color{0x2060E0}, Color{0x103080}, colors::kWhite, "i", false};
    case SystemIcon::Question:
        return {Color{0x2060E0}, Color{0x103080}, colors::kWhite, "?", false};
    }
    return {colors::kWhite, colors::kBlack, colors::kBlack, "?", false};
}

} // namespace

CairoCanvas::CairoCanvas(Image& target, Point origin, int dotsPerInch, SurfaceTable* table)
    : surface_(cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(target.data()),
                                                   CAIRO_FORMAT_ARGB32, target.width(), target.height(),
                                                   target.stride())),
      cr_(cairo_create(surface_)), layout_(pango_cairo_create_layout(cr_)), dotsPerInch_(dotsPerInch),
      table_(table) {
    keepDrawingLibrariesLoaded();
    cairo_translate(cr_, origin.x, origin.y);
    setUp();
    if (table_) deviceContext_ = table_->add({cr_, dotsPerInch_});
}

CairoCanvas::CairoCanvas(cairo_t* borrowed, int dotsPerInch)
    : surface_(nullptr), cr_(cairo_reference(borrowed)), layout_(nullptr), dotsPerInch_(dotsPerInch) {
    keepDrawingLibrariesLoaded();
    cairo_save(cr_);
    layout_ = pango_cairo_create_layout(cr_);
    setUp();
}

void CairoCanvas::setUp() {
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout_), options);
    pango_cairo_context_set_resolution(pango_layout_get_context(layout_), dotsPerInch_);
    cairo_font_options_destroy(options);
    pango_layout_context_changed(layout_);
    fontChanged();
}

CairoCanvas::~CairoCanvas() {
    if (table_) table_->remove(deviceContext_);
    g_object_unref(layout_);
    while (clipDepth_ > 0)
        popClip();
    if (!surface_) {
        cairo_restore(cr_);
        cairo_destroy(cr_);
        return;
    }
    cairo_destroy(cr_);
    cairo_surface_flush(surface_);
    cairo_surface_destroy(surface_);
}

void CairoCanvas::setColor(Color c) {
    cairo_set_source_rgb(cr_, c.red() / kChannel, c.green() / kChannel, c.blue() / kChannel);
}

void CairoCanvas::fillRect(const Rect& area, Color fill) {
    if (area.empty()) return;
    setColor(fill);
    cairo_rectangle(cr_, area.left, area.top, area.width(), area.height());
    cairo_fill(cr_);
}

void CairoCanvas::line(Point from, Point to, Color stroke) {
    if (from.y == to.y) {
        // Includes `from` and leaves out `to` in either direction: from x 2 to 6 fills 2 to 5,
        // from 6 to 2 fills 3 to 6. Equal points fill one pixel.
        fillRect({std::min(from.x, to.x + 1), from.y, std::max(from.x + 1, to.x), from.y + 1}, stroke);
        return;
    }
    if (from.x == to.x) {
        fillRect({from.x, std::min(from.y, to.y + 1), from.x + 1, std::max(from.y + 1, to.y)}, stroke);
        return;
    }
    setColor(stroke);
    cairo_set_line_width(cr_, 1);
    // The half pixel takes the path through pixel centres, as whole coordinates lie on the edges
    // between pixels.
    cairo_move_to(cr_, from.x + 0.5, from.y + 0.5);
    cairo_line_to(cr_, to.x + 0.5, to.y + 0.5);
    cairo_stroke(cr_);
}

void CairoCanvas::fontChanged() {
    const winsys::Font& chosen = font();
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, familyFor(chosen.face).c_str());
    pango_font_description_set_absolute_size(description, chosen.pixelSize(dotsPerInch_) * PANGO_SCALE);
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

void CairoCanvas::setLayoutText(std::string_view text) {
    const std::string utf8 = drawingText(font().face, text);
    pango_layout_set_text(layout_, utf8.data(), static_cast<int>(utf8.size()));
}

// For empty text Pango still answers the height of one line, and Canvas's text layout takes its
// line height that way.
Size CairoCanvas::textExtent(std::string_view text) {
    setLayoutText(text);
    int width = 0;
    int height = 0;
    pango_layout_get_pixel_size(layout_, &width, &height);
    return {width, height};
}

void CairoCanvas::textOut(Point origin, std::string_view text) {
    if (text.empty()) return;
    setLayoutText(text);
    setColor(font().color);
    cairo_move_to(cr_, origin.x, origin.y);
    pango_cairo_show_layout(cr_, layout_);
}

void CairoCanvas::pushClip(const Rect& area) {
    cairo_save(cr_);
    cairo_rectangle(cr_, area.left, area.top, std::max(area.width(), 0), std::max(area.height(), 0));
    cairo_clip(cr_);
    ++clipDepth_;
}

void CairoCanvas::popClip() {
    if (clipDepth_ == 0) return;
    --clipDepth_;
    cairo_restore(cr_);
}

void CairoCanvas::drawIcon(Point origin, SystemIcon icon) {
    const IconStyle style = styleOf(icon);
    const double side = kIconSize;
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
    setColor(style.fill);
    cairo_fill_preserve(cr_);
    setColor(style.outline);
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
    setColor(style.markColor);
    cairo_move_to(cr_, (side - width) / 2, (side - height) / 2 + (style.triangle ? 3 : 0));
    pango_cairo_show_layout(cr_, mark);
    g_object_unref(mark);
    cairo_restore(cr_);
}

void CairoCanvas::drawImage(Point origin, const Image& picture) {
    if (picture.empty()) return;
    // Cairo only reads the source here; the const_cast never leads to a write.
    cairo_surface_t* source = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(picture.data())), CAIRO_FORMAT_ARGB32,
        picture.width(), picture.height(), picture.stride());
    cairo_set_source_surface(cr_, source, origin.x, origin.y);
    // Blends by the picture's alpha, so what lies under its undrawn pixels still shows.
    cairo_paint(cr_);
    cairo_surface_destroy(source);
}

} // namespace kv::winsys::headless
