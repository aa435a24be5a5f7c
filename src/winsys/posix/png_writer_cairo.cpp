/*
 * Encodes a picture as a PNG through a temporary Cairo surface laid over the picture's own pixels,
 * so none are copied first; an empty picture or a failed write gives false.
 */
#include "winsys/png_writer.h"

#include <cairo.h>

namespace kv::winsys {

bool writePng(const Image& picture, const std::string& path) {
    if (picture.empty()) return false;
    // Cairo only reads the pixels to encode them.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(picture.data())), CAIRO_FORMAT_ARGB32,
        picture.width(), picture.height(), picture.stride());
    const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return written;
}

} // namespace kv::winsys
