// Points, sizes, rectangles and colours of the window system. Rectangles are
// half-open, as the window systems the layer stands on keep them: `right` and
// `bottom` lie just outside.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

namespace kv::winsys {

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr Rect fromSize(Point origin, winsys::Size extent) {
        return {origin.x, origin.y, origin.x + extent.width, origin.y + extent.height};
    }
    // A rectangle may come from outside (a host's or a library's numbers): its
    // extent is the difference saturated to the range of int, never an overflow.
    constexpr int width() const { return extent(left, right); }
    constexpr int height() const { return extent(top, bottom); }
    constexpr bool empty() const { return right <= left || bottom <= top; }
    constexpr bool contains(Point p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr Rect offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    constexpr Rect inflate(int dx, int dy) const { return {left - dx, top - dy, right + dx, bottom + dy}; }
    // The common part; an empty rectangle when there is none.
    constexpr Rect intersect(const Rect& other) const {
        const Rect common{std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
                          std::min(bottom, other.bottom)};
        return common.empty() ? Rect{} : common;
    }
    friend bool operator==(const Rect&, const Rect&) = default;

private:
    static constexpr int extent(int from, int to) {
        const std::int64_t difference = std::int64_t{to} - from;
        return static_cast<int>(std::clamp<std::int64_t>(difference, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    }
};

// A window's visible shape: the union of its rectangles, in window
// coordinates. No rectangle at all means the whole window.
struct Region {
    std::vector<Rect> rects;

    bool whole() const { return rects.empty(); }
    bool contains(Point p) const {
        return whole() ||
               std::any_of(rects.begin(), rects.end(), [p](const Rect& r) { return r.contains(p); });
    }
    friend bool operator==(const Region&, const Region&) = default;
};

// An opaque 24-bit colour, written as 0xRRGGBB.
struct Color {
    std::uint32_t rgb = 0;

    static constexpr Color fromRgb(int r, int g, int b) {
        return {static_cast<std::uint32_t>(((r & 0xFF) << 16) | ((g & 0xFF) << 8) | (b & 0xFF))};
    }
    constexpr int red() const { return static_cast<int>((rgb >> 16) & 0xFF); }
    constexpr int green() const { return static_cast<int>((rgb >> 8) & 0xFF); }
    constexpr int blue() const { return static_cast<int>(rgb & 0xFF); }
    friend bool operator==(const Color&, const Color&) = default;
};

namespace colors {
inline constexpr Color kBlack{0x000000};
inline constexpr Color kWhite{0xFFFFFF};
inline constexpr Color kRed{0xFF0000};
inline constexpr Color kNavy{0x000080};
inline constexpr Color kBlue{0x0000FF};
// The classic three-dimensional look: face, highlight, light, shadow, dark shadow.
inline constexpr Color kFace{0xD4D0C8};
inline constexpr Color kHighlight{0xFFFFFF};
inline constexpr Color kLight{0xD4D0C8};
inline constexpr Color kShadow{0x808080};
inline constexpr Color kDarkShadow{0x404040};
inline constexpr Color kCaption{0x0A246A};
inline constexpr Color kInactiveCaption{0x808080};
inline constexpr Color kDesktop{0x3A6EA5};
} // namespace colors

} // namespace kv::winsys
