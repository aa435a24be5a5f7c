// Drawing on a window or an image. The system draws primitives and single
// lines of text; rectangles of text (word wrap, tabs, alignment) and bevels
// are laid out here once, so both systems break lines alike.
//
// Texts are Windows-1251, as everywhere in the module.
#pragma once

#include "winsys/font.h"
#include "winsys/geometry.h"
#include "winsys/image.h"

#include <string_view>

namespace kv::winsys {

enum class system_icon { exclamation, hand, asterisk, question };

// The side of a system icon, in pixels.
inline constexpr int icon_size = 32;

using text_flags = unsigned;
namespace text {
inline constexpr text_flags none = 0;
inline constexpr text_flags word_break = 1;  // break lines between words to fit the width
inline constexpr text_flags expand_tabs = 2; // a tab advances to the next stop of eight average characters
inline constexpr text_flags center = 4;
inline constexpr text_flags right = 8;
inline constexpr text_flags vcenter = 16; // single lines only
} // namespace text

class canvas {
public:
    virtual ~canvas() = default;
    canvas(const canvas&) = delete;
    canvas& operator=(const canvas&) = delete;

    virtual void fill_rect(const rect& area, color fill) = 0;
    // A line from `from` up to, not including, `to`, one pixel wide.
    virtual void line(point from, point to, color stroke) = 0;
    // One pixel inside the rectangle's edge.
    void frame_rect(const rect& area, color stroke);
    // `width` pixels along the edge: `top_left` on the upper and left sides,
    // `bottom_right` on the others, as a raised (or, colours swapped, a
    // lowered) panel shows.
    void bevel(const rect& area, color top_left, color bottom_right, int width = 1);

    void set_font(const winsys::font& chosen);
    const winsys::font& font() const { return font_; }
    // The width of one line of text and the font's line height.
    virtual size text_extent(std::string_view text) = 0;
    // One line with its top-left corner at `origin`, in the font's colour,
    // the background left as it is.
    virtual void text_out(point origin, std::string_view text) = 0;

    // The size the text needs when laid out with `flags`, at most `width`
    // wide when it breaks words (a word wider than that is broken inside).
    size text_rect(std::string_view text, int width, text_flags flags);
    // The text laid out in the rectangle and clipped to it.
    void draw_text(const rect& area, std::string_view text, text_flags flags);

    // Clipping nests: drawing stays inside every rectangle pushed and not yet
    // popped.
    virtual void push_clip(const rect& area) = 0;
    virtual void pop_clip() = 0;

    virtual void draw_icon(point origin, system_icon icon) = 0;
    virtual void draw_image(point origin, const image& picture) = 0;

protected:
    canvas() = default;
    virtual void font_changed() = 0;

private:
    winsys::font font_;
};

} // namespace kv::winsys
