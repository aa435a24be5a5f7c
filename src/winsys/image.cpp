#include "winsys/image.h"

#include "winsys/png_writer.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <fstream>

namespace kv::winsys {
namespace {

// Full alpha, at which a premultiplied colour equals the plain one, so a fill can be stored by
// adding these bits alone.
constexpr std::uint32_t kOpaque = 0xFF000000u;

// Only the text's side is lowered, so `suffix` must be given in lower case: "A.PNG" matches
// ".png".
bool endsWith(const std::string& text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// Low byte first, as BMP wants it, whatever the machine's own byte order.
void putU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void putU16(std::string& out, std::uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

// A 32-bit top-down BMP with its alpha: the layout of the pixels as they are.
std::string bmpFile(const Image& picture) {
    constexpr std::uint32_t kHeaders = 14 + 40;
    const auto pixelBytes =
        static_cast<std::uint32_t>(picture.stride()) * static_cast<std::uint32_t>(picture.height());
    std::string out;
    out.reserve(kHeaders + pixelBytes);
    out.append("BM");
    putU32(out, kHeaders + pixelBytes);
    putU32(out, 0);
    putU32(out, kHeaders);
    putU32(out, 40);
    putU32(out, static_cast<std::uint32_t>(picture.width()));
    putU32(out, static_cast<std::uint32_t>(-picture.height()));
    putU16(out, 1);
    putU16(out, 32);
    putU32(out, 0); // uncompressed
    putU32(out, pixelBytes);
    putU32(out, 3780); // 96 dots per inch, in dots per metre
    putU32(out, 3780);
    putU32(out, 0);
    putU32(out, 0);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            putU32(out, picture.pixel(x, y).rgb | (picture.opaque(x, y) ? kOpaque : 0));
    return out;
}

} // namespace

// The pixel count uses the members, already raised to zero, and not the parameters; width_ and
// height_ must therefore stay declared before pixels_.
Image::Image(int width, int height, Color fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill.rgb | kOpaque) {}

Color Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return colors::kBlack;
    const std::uint32_t value =
        pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)];
    const std::uint32_t alpha = value >> 24;
    if (alpha == 0) return colors::kBlack;
    // Undo the premultiplication, rounding to nearest.
    const auto channel = [&](int shift) { return (((value >> shift) & 0xFF) * 255 + alpha / 2) / alpha; };
    return Color::fromRgb(static_cast<int>(channel(16)), static_cast<int>(channel(8)),
                          static_cast<int>(channel(0)));
}

void Image::setPixel(int x, int y, Color color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)] =
        color.rgb | kOpaque;
}

bool Image::opaque(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    return (pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                    static_cast<std::size_t>(x)] >>
            24) != 0;
}

Rect Image::boundsOfNot(Color background) const {
    // Starts inside out, so the first differing pixel sets all four sides: one at (3, 5) alone
    // gives {3, 5, 4, 6}. With none found it stays empty.
    Rect found{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (pixel(x, y) != background)
                found = {std::min(found.left, x), std::min(found.top, y), std::max(found.right, x + 1),
                         std::max(found.bottom, y + 1)};
    return found.empty() ? Rect{} : found;
}

bool writePicture(const Image& picture, const std::string& path) {
    if (endsWith(path, ".png")) return writePng(picture, path);
    if (!endsWith(path, ".bmp")) return false;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    const std::string bytes = bmpFile(picture);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that could not be opened leaves the stream failed through the write, and so answers
    // false here.
    return static_cast<bool>(file);
}

} // namespace kv::winsys
