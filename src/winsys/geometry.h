// Points, sizes, rectangles and colours of the window system. Rectangles are
// half-open, as the window systems the layer stands on keep them: `right` and
// `bottom` lie just outside.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace kv::winsys {

struct point {
    int x = 0;
    int y = 0;
    friend bool operator==(const point&, const point&) = default;
};

struct size {
    int width = 0;
    int height = 0;
    friend bool operator==(const size&, const size&) = default;
};

struct rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr rect from_size(point origin, winsys::size extent) {
        return {origin.x, origin.y, origin.x + extent.width, origin.y + extent.height};
    }
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool empty() const { return right <= left || bottom <= top; }
    constexpr bool contains(point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    constexpr rect inflate(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    // The common part; an empty rectangle when there is none.
    constexpr rect intersect(const rect& other) const {
        const rect common{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                          std::min(bottom, other.bottom)};
        return common.empty() ? rect{} : common;
    }
    friend bool operator==(const rect&, const rect&) = default;
};

// A window's visible shape: the union of its rectangles, in window
// coordinates. No rectangle at all means the whole window.
struct region {
    std::vector<rect> rects;

    bool whole() const { return rects.empty(); }
    bool contains(point p) const {
        return whole() ||
               std::any_of(rects.begin(), rects.end(), [p](const rect& r) { return r.contains(p); });
    }
    friend bool operator==(const region&, const region&) = default;
};

// An opaque 24-bit colour, written as 0xRRGGBB.
struct color {
    std::uint32_t rgb = 0;

    static constexpr color from_rgb(int r, int g, int b) {
        return {static_cast<std::uint32_t>(((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF))};
    }
    constexpr int red() const { return static_cast<int>((rgb >> 16) & 0xFF); }
    constexpr int green() const { return static_cast<int>((rgb >> 8) & 0xFF); }
    constexpr int blue() const { return static_cast<int>(rgb & 0xFF); }
    friend bool operator==(const color&, const color&) = default;
};

namespace colors {
inline constexpr color black{0x000000};
inline constexpr color white{0xFFFFFF};
inline constexpr color red{0xFF0000};
inline constexpr color navy{0x000080};
inline constexpr color blue{0x0000FF};
// The classic three-dimensional look: face, highlight, light, shadow, dark shadow.
inline constexpr color face{0xD4D0C8};
inline constexpr color highlight{0xFFFFFF};
inline constexpr color light{0xD4D0C8};
inline constexpr color shadow{0x808080};
inline constexpr color dark_shadow{0x404040};
inline constexpr color caption{0x0A246A};
inline constexpr color inactive_caption{0x808080};
inline constexpr color desktop{0x3A6EA5};
} // namespace colors

} // namespace kv::winsys
