// A picture in memory: 32-bit pixels, top row first, each 0xAARRGGBB with
// the colour premultiplied by its alpha. Both systems' drawing surfaces use
// this layout, so a control can keep an image, draw into it and blit it.
#pragma once

#include "winsys/geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kv::winsys {

class Image {
public:
    Image() = default;
    // Sides below zero count as zero. Every pixel starts as `fill`, opaque.
    Image(int width, int height, Color fill = colors::kWhite);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // The colour at a point; black outside the picture.
    Color pixel(int x, int y) const;
    // Paints one pixel opaque; a point outside the picture paints nothing.
    void setPixel(int x, int y, Color color);
    // False outside the picture and where nothing was drawn (alpha 0).
    bool opaque(int x, int y) const;

    std::uint32_t* data() { return pixels_.data(); }
    const std::uint32_t* data() const { return pixels_.data(); }
    int stride() const { return width_ * 4; }

    // The smallest rectangle holding every pixel whose colour differs from
    // `background`; empty when there is none.
    Rect boundsOfNot(Color background) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

// Writes the picture to `path`: PNG where the path ends in ".png" (on the
// headless desktop only), BMP where it ends in ".bmp" (everywhere). False
// when the file could not be written or the format is not available.
[[nodiscard]] bool writePicture(const Image& picture, const std::string& path);

} // namespace kv::winsys
