// The canvas as both systems draw it: what a test can check in pixels
// without caring which system drew them.
#include "rtl/cp1251.h"
#include "winsys/desktop.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::winsys;
using namespace kv::literals;

// Background of every image made by Drawn; boundsOfNot(kPaper) then gives the box of what was
// drawn.
constexpr Color kPaper = colors::kWhite;

class CanvasDrawing : public ::testing::Test {
protected:
    // Draws on a fresh 200x100 white image and answers it.
    template <typename Draw>
    Image Drawn(Draw draw, int width = 200, int height = 100) {
        // The inner scope ends the canvas before the image is answered. Without it, the image
        // could be moved out while a canvas was still bound to it.
        Image target(width, height, kPaper);
        {
            const std::unique_ptr<Canvas> surface = Screen->imageCanvas(target);
            draw(*surface);
        }
        return target;
    }

    // Sets no face name, only size, unit and charset. The charset matters because the Cyrillic
    // samples are single-byte Windows-1251 text.
    static Font Sans(int size, FontUnit unit = FontUnit::Points) {
        Font f;
        f.size = size;
        f.unit = unit;
        f.charset = charsets::kRussian;
        return f;
    }

    // Made anew for each test, as the fixture is. Canvases are locals of a test or of Drawn, so
    // they are gone before the desktop that made them.
    std::unique_ptr<Desktop> Screen = makeDesktop();
};

TEST_F(CanvasDrawing, FillsFramesLinesAndBevelsExactlyTheirPixels) {
    const Image drawn = Drawn([](Canvas& c) {
        // Rectangles leave out their right and bottom edges: {10, 10, 20, 20} covers 10 to 19 both
        // ways, so (19, 19) is red and (20, 20) is still paper.
        c.fillRect({10, 10, 20, 20}, colors::kRed);
        c.frameRect({30, 10, 40, 20}, colors::kBlue);
        c.line({50, 10}, {60, 10}, colors::kBlack);
        // A bevel two pixels wide takes columns 70 and 71 on the left and 78 and 79 on the right.
        // The probes at (71, 11) and (78, 18) hit the second ring, and (72, 12) is the first pixel
        // inside it.
        c.bevel({70, 10, 80, 20}, colors::kHighlight, colors::kShadow, 2);
    });
    const struct {
        Point At;
        Color Expected;
        const char* What;
    } probes[] = {
        {{10, 10}, colors::kRed, "fill, first pixel"},
        {{19, 19}, colors::kRed, "fill, last pixel"},
        {{20, 20}, kPaper, "fill, right/bottom outside"},
        {{30, 15}, colors::kBlue, "frame, left edge"},
        {{39, 19}, colors::kBlue, "frame, corner"},
        {{35, 15}, kPaper, "frame, inside untouched"},
        {{50, 10}, colors::kBlack, "line start"},
        {{59, 10}, colors::kBlack, "line end"},
        {{60, 10}, kPaper, "line stops before its end"},
        {{71, 11}, colors::kHighlight, "bevel, inner top-left"},
        {{78, 18}, colors::kShadow, "bevel, inner bottom-right"},
        {{72, 12}, kPaper, "bevel, inside"},
    };
    for (const auto& probe : probes)
        EXPECT_EQ(drawn.pixel(probe.At.x, probe.At.y), probe.Expected) << probe.What;
}

TEST_F(CanvasDrawing, ClippingNestsAndPops) {
    const Image drawn = Drawn([](Canvas& c) {
        c.pushClip({0, 0, 100, 100});
        // A nested clip narrows the one below it rather than replacing it: 0..100 and 50..150
        // leave 50..100.
        c.pushClip({50, 0, 150, 100});
        c.fillRect({0, 0, 200, 50}, colors::kRed); // only 50..100 of it
        c.popClip();
        c.fillRect({0, 50, 200, 100}, colors::kBlue); // only 0..100
        c.popClip();
        c.popClip(); // one too many: harmless
        // This square lies outside the first clip, and at x 190 outside the second too, so it
        // shows only if the surplus pop left no clip behind.
        c.fillRect({190, 0, 200, 10}, colors::kBlack);
    });
    EXPECT_EQ(drawn.pixel(49, 10), kPaper);
    EXPECT_EQ(drawn.pixel(50, 10), colors::kRed);
    EXPECT_EQ(drawn.pixel(99, 10), colors::kRed);
    EXPECT_EQ(drawn.pixel(100, 10), kPaper);
    EXPECT_EQ(drawn.pixel(0, 60), colors::kBlue);
    EXPECT_EQ(drawn.pixel(100, 60), kPaper);
    EXPECT_EQ(drawn.pixel(195, 5), colors::kBlack) << "nothing clips after the last pop";
}

TEST_F(CanvasDrawing, MeasuresTextBySizeStyleAndUnit) {
    // One pixel is enough, since measuring draws nothing and the extents are not limited by the
    // image.
    Image scratch(1, 1);
    const std::unique_ptr<Canvas> c = Screen->imageCanvas(scratch);
    const std::string_view sample = "Подтвердите заказ"_w;

    c->setFont(Sans(8));
    const Size regular = c->textExtent(sample);
    // Lower bounds rather than exact sizes, because the two systems may measure the same font
    // request differently.
    EXPECT_GT(regular.width, 60);
    EXPECT_GE(regular.height, 11);
    // The next test counts lines by this height, so an empty string must not measure as zero high.
    EXPECT_EQ(c->textExtent({}).height, regular.height) << "empty text still has the line height";
    EXPECT_EQ(c->textExtent({}).width, 0);

    Font bold = Sans(8);
    bold.bold = true;
    c->setFont(bold);
    EXPECT_GT(c->textExtent(sample).width, regular.width);

    // At 96 dots per inch 8 points are about 10.7 pixels, so 20 pixels is nearly twice the size
    // and clears the factor of 3/2 below.
    c->setFont(Sans(20, FontUnit::Pixels));
    const Size large = c->textExtent(sample);
    EXPECT_GT(large.height, regular.height);
    EXPECT_GT(large.width, regular.width * 3 / 2);
}

TEST_F(CanvasDrawing, TextRectWrapsInsideTheWidthAndExpandsTabs) {
    Image scratch(1, 1);
    const std::unique_ptr<Canvas> c = Screen->imageCanvas(scratch);
    c->setFont(Sans(8));
    const int line = c->textExtent({}).height;
    const std::string_view text = "После дублирования текущий бланк будет архивирован! Продолжить?"_w;

    // The width of 10'000 is far more than the text needs, so word breaking has nothing to do and
    // the natural width comes back.
    const Size oneLine = c->textRect(text, 10'000, text::kWordBreak);
    EXPECT_EQ(oneLine.height, line);
    // Half the natural width cannot hold the text on one line, so at least two are needed.
    const Size wrapped = c->textRect(text, oneLine.width / 2, text::kWordBreak);
    EXPECT_LE(wrapped.width, oneLine.width / 2);
    EXPECT_GE(wrapped.height, 2 * line);
    // The height is a whole number of lines: nothing is added between them.
    EXPECT_EQ(wrapped.height % line, 0);

    // A carriage return with its line feed is one break. Counted separately, the two breaks here
    // would give five lines, not three.
    EXPECT_EQ(c->textRect("a\r\nb\r\nc", 10'000, text::kWordBreak).height, 3 * line);
    EXPECT_GT(c->textRect("a\tb", 10'000, text::kExpandTabs).width,
              c->textRect("a\tb", 10'000, text::kNone).width);
}

TEST_F(CanvasDrawing, DrawsTextInItsColourInsideItsBox) {
    Font navyBold = Sans(10);
    navyBold.bold = true;
    navyBold.color = colors::kNavy;
    Size extent;
    // The extent is measured inside the drawing, on the same canvas and with the same font as the
    // text, and is carried out by reference for the checks below.
    const Image drawn = Drawn([&](Canvas& c) {
        c.setFont(navyBold);
        extent = c.textExtent("Исполнить"_w);
        c.textOut({20, 30}, "Исполнить"_w);
    });
    const Rect inked = drawn.boundsOfNot(kPaper);
    ASSERT_FALSE(inked.empty());
    EXPECT_GE(inked.left, 20);
    EXPECT_GE(inked.top, 30);
    // The ink may pass the measured width by one pixel on the right, but may not pass the line
    // height.
    EXPECT_LE(inked.right, 20 + extent.width + 1);
    EXPECT_LE(inked.bottom, 30 + extent.height);
    // Keeps a stray dot or a single letter from passing as the whole word.
    EXPECT_GT(inked.width(), extent.width / 2);
    bool navyFound = false;
    // Searches for one pixel of the exact colour instead of probing a fixed point, as letter
    // shapes depend on the system and smoothed edges may hold blended shades.
    for (int y = inked.top; y < inked.bottom && !navyFound; ++y)
        for (int x = inked.left; x < inked.right && !navyFound; ++x)
            navyFound = drawn.pixel(x, y) == colors::kNavy;
    EXPECT_TRUE(navyFound) << "the strokes are drawn in the font's colour";
}

TEST_F(CanvasDrawing, DrawTextClipsToItsRectangleAndAligns) {
    const Image clipped = Drawn([](Canvas& c) {
        c.setFont(Sans(12));
        // Sixteen wide letters at 12 points far exceed the 30 pixels of the box, so the text must
        // be cut.
        c.drawText({10, 10, 40, 30}, "WWWWWWWWWWWWWWWW", text::kNone);
    });
    const Rect cut = clipped.boundsOfNot(kPaper);
    EXPECT_FALSE(cut.empty());
    // The right edge is exclusive: 40 means that the last inked column is 39.
    EXPECT_EQ(cut.right, 40) << "the text runs to the rectangle's edge and no further";

    const Image aligned = Drawn([](Canvas& c) {
        c.setFont(Sans(12));
        c.drawText({0, 50, 200, 80}, "OK", text::kRight | text::kVcenter);
    });
    const Rect right = aligned.boundsOfNot(kPaper);
    EXPECT_GT(right.left, 150);
    EXPECT_LE(right.right, 200);
    // The box runs from 50 to 80, so these two bounds leave at least three blank rows above and
    // below the letters.
    EXPECT_GT(right.top, 52) << "centred vertically";
    EXPECT_LT(right.bottom, 78);
}

TEST_F(CanvasDrawing, EverySystemIconDrawsInsideItsSquareAndTheyDiffer) {
    std::vector<Image> icons;
    for (const SystemIcon icon :
         {SystemIcon::Exclamation, SystemIcon::Hand, SystemIcon::Asterisk, SystemIcon::Question}) {
        icons.push_back(Drawn([icon](Canvas& c) { c.drawIcon({4, 4}, icon); }, 40, 40));
        const Rect inked = icons.back().boundsOfNot(kPaper);
        EXPECT_GE(inked.left, 4);
        EXPECT_LE(inked.right, 4 + kIconSize);
        EXPECT_GT(inked.width(), kIconSize / 2);
    }
    // One pixel well inside the square tells each later icon from the first.
    for (std::size_t i = 1; i < icons.size(); ++i)
        EXPECT_NE(icons[i].pixel(20, 20), icons[0].pixel(20, 20)) << "icon " << i;
}

TEST_F(CanvasDrawing, BlitsAKeptImage) {
    Image kept(4, 3, colors::kRed);
    {
        const std::unique_ptr<Canvas> c = Screen->imageCanvas(kept);
        // Only the top row turns blue, so the copy also shows whether the rows keep their order.
        c->fillRect({0, 0, 4, 1}, colors::kBlue);
    }
    const Image drawn = Drawn([&](Canvas& c) { c.drawImage({100, 50}, kept); });
    // The image is drawn at its own size: 4 by 3 pixels at (100, 50) end at 104 and 53.
    EXPECT_EQ(drawn.boundsOfNot(kPaper), (Rect{100, 50, 104, 53}));
    EXPECT_EQ(drawn.pixel(100, 50), colors::kBlue);
    EXPECT_EQ(drawn.pixel(103, 52), colors::kRed);
}

} // namespace
