// What the attributes and the few style declarations a panel uses say about
// colours, fonts, alignment and margins.
#pragma once

#include "winsys/geometry.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv::htmlview {

enum class Align { Left, Center, Right };

// How a run of text is drawn. Sizes are pixels of character height.
struct TextStyle {
    std::string face = "Times New Roman";
    int pixelSize = 16;
    int sizeLevel = 3; // the <font size> scale the size came from, 1..7
    bool bold = false;
    bool italic = false;
    bool underline = false;
    winsys::Color color = winsys::colors::kBlack;
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// "#RRGGBB", "#RGB", "RRGGBB" without the sign, and the common colour names.
std::optional<winsys::Color> parseColor(std::string_view text);

// "left", "center"/"middle", "right"; case ignored.
std::optional<Align> parseAlign(std::string_view text);

// A whole number of pixels ("12", "12px"); nothing for a negative or
// unreadable one. Percentages are read by parseLength.
std::optional<int> parsePixels(std::string_view text);

struct Length {
    int value = 0;
    bool percent = false;
};
std::optional<Length> parseLength(std::string_view text);

// The pixel height of <font size> level 1..7 on a screen of `dots_per_inch`.
int fontLevelPixels(int level, int dotsPerInch);

// A <font size> value ("4", "+1", "-2") applied to `current`: the level 1..7.
std::optional<int> parseFontLevel(std::string_view text, int current);

// The first face of a list ("serif, tahoma") this library draws with: the
// generic families become the faces a Windows system has for them.
std::optional<std::string> chooseFace(std::string_view list);

// Margins round a box, in pixels.
struct Margins {
    int top = 0;
    int right = 0;
    int bottom = 0;
    int left = 0;
    friend bool operator==(const Margins&, const Margins&) = default;
};

// The declarations of a style ("color: red; font-size: 12px") this library
// understands; each is set only when the text gives it.
struct StyleDeclarations {
    std::optional<winsys::Color> background;
    std::optional<winsys::Color> color;
    std::optional<std::string> face;
    std::optional<int> pixelSize;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<bool> underline;
    std::optional<Align> align;
    std::optional<int> marginTop;
    std::optional<int> marginRight;
    std::optional<int> marginBottom;
    std::optional<int> marginLeft;

    // Later declarations win.
    void merge(const StyleDeclarations& later);
    void applyTo(TextStyle& style) const;
};

StyleDeclarations parseDeclarations(std::string_view text, int dotsPerInch);

// The declarations of a style sheet's rules whose selector list names `element`.
StyleDeclarations rulesFor(std::string_view sheet, std::string_view element, int dotsPerInch);

} // namespace kv::htmlview
