// Drawing on a window or an image. The system draws primitives and single
// lines of text; rectangles of text (word wrap, tabs, alignment) and bevels
// are laid out here once, so both systems break lines alike.
//
// Texts are Windows-1251, as everywhere in the module.
#pragma once

#include "winsys/font.h"
#include "winsys/geometry.h"
#include "winsys/image.h"

#include <cstdint>
#include <string_view>

namespace kv::winsys {

enum class SystemIcon { Exclamation, Hand, Asterisk, Question };

// The side of a system icon, in pixels.
inline constexpr int kIconSize = 32;

using TextFlags = unsigned;
namespace text {
inline constexpr TextFlags kNone = 0;
inline constexpr TextFlags kWordBreak = 1;  // break lines between words to fit the width
inline constexpr TextFlags kExpandTabs = 2; // a tab advances to the next stop of eight average characters
inline constexpr TextFlags kCenter = 4;
inline constexpr TextFlags kRight = 8;
inline constexpr TextFlags kVcenter = 16; // single lines only
} // namespace text

class Canvas {
public:
    virtual ~Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    virtual void fillRect(const Rect& area, Color fill) = 0;
    // A line from `from` up to, not including, `to`, one pixel wide.
    virtual void line(Point from, Point to, Color stroke) = 0;
    // One pixel inside the rectangle's edge.
    void frameRect(const Rect& area, Color stroke);
    // `width` pixels along the edge: `top_left` on the upper and left sides,
    // `bottom_right` on the others, as a raised (or, colours swapped, a
    // lowered) panel shows.
    void bevel(const Rect& area, Color topLeft, Color bottomRight, int width = 1);

    void setFont(const winsys::Font& chosen);
    const winsys::Font& font() const { return font_; }
    // The width of one line of text and the font's line height.
    virtual Size textExtent(std::string_view text) = 0;
    // One line with its top-left corner at `origin`, in the font's colour,
    // the background left as it is.
    virtual void textOut(Point origin, std::string_view text) = 0;

    // The size the text needs when laid out with `flags`, at most `width`
    // wide when it breaks words (a word wider than that is broken inside).
    Size textRect(std::string_view text, int width, TextFlags flags);
    // The text laid out in the rectangle and clipped to it.
    void drawText(const Rect& area, std::string_view text, TextFlags flags);

    // Clipping nests: drawing stays inside every rectangle pushed and not yet
    // popped.
    virtual void pushClip(const Rect& area) = 0;
    virtual void popClip() = 0;

    virtual void drawIcon(Point origin, SystemIcon icon) = 0;
    virtual void drawImage(Point origin, const Image& picture) = 0;

    // The number another binary draws on this canvas by
    // (winsys/device_context.h): the device context on Windows, the desktop's
    // number for an image canvas on the headless one; 0 for a canvas no other
    // binary can reach.
    virtual std::uint32_t deviceContext() const { return 0; }
    // The screen resolution the canvas scales point sizes by.
    virtual int dotsPerInch() const = 0;

protected:
    Canvas() = default;
    virtual void fontChanged() = 0;

private:
    winsys::Font font_;
};

} // namespace kv::winsys
