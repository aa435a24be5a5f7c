// pt-host's PNG writer, read back by a PNG reader of its own (cairo's, where
// the desktop draws with it): every pixel comes back, also past the size of
// one stored deflate block.
#include "host/png_encoder.h"

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <cairo.h>
#include <cstring>
#include <vector>

namespace {

struct PngReading {
    const std::vector<std::uint8_t>* Bytes;
    std::size_t At = 0;
};

cairo_status_t ReadSome(void* closure, unsigned char* data, unsigned int length) {
    auto& reading = *static_cast<PngReading*>(closure);
    if (reading.Bytes->size() - reading.At < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, reading.Bytes->data() + reading.At, length);
    reading.At += length;
    return CAIRO_STATUS_SUCCESS;
}

TEST(PngEncoder, EveryPixelReadsBackAsWritten) {
    struct Size {
        std::uint32_t Width, Height;
    };
    // One pixel; a few rows; rows that together pass a stored block's 65535 bytes.
    for (const Size size : {Size{1, 1}, Size{3, 2}, Size{200, 120}}) {
        SCOPED_TRACE(std::to_string(size.Width) + "x" + std::to_string(size.Height));
        std::vector<std::uint32_t> pixels(std::size_t{size.Width} * size.Height);
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = static_cast<std::uint32_t>((i * 2654435761U) & 0xFFFFFF);
        const std::vector<std::uint8_t> png = kv::host::EncodePng(size.Width, size.Height, pixels);
        PngReading reading{&png};
        cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(&ReadSome, &reading);
        ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
        ASSERT_EQ(cairo_image_surface_get_width(surface), static_cast<int>(size.Width));
        ASSERT_EQ(cairo_image_surface_get_height(surface), static_cast<int>(size.Height));
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (std::uint32_t y = 0; y < size.Height; ++y)
            for (std::uint32_t x = 0; x < size.Width; ++x) {
                std::uint32_t read = 0;
                std::memcpy(&read,
                            data + static_cast<std::size_t>(y) * static_cast<std::size_t>(stride) + x * 4U,
                            sizeof read);
                ASSERT_EQ(read & 0xFFFFFF, pixels[std::size_t{y} * size.Width + x]) << x << "," << y;
            }
        cairo_surface_destroy(surface);
    }
}

} // namespace
#endif
