// The canvas as both systems draw it: what a test can check in pixels
// without caring which system drew them.
#include "rtl/cp1251.h"
#include "winsys/desktop.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::winsys;
using namespace kv::literals;

constexpr color kPaper = colors::white;

class Canvas : public ::testing::Test {
protected:
    // Draws on a fresh 200x100 white image and answers it.
    template <typename Draw>
    image Drawn(Draw draw, int width = 200, int height = 100) {
        image target(width, height, kPaper);
        {
            const std::unique_ptr<canvas> surface = screen->image_canvas(target);
            draw(*surface);
        }
        return target;
    }

    static font Sans(int size, font_unit unit = font_unit::points) {
        font f;
        f.size = size;
        f.unit = unit;
        f.charset = charsets::russian;
        return f;
    }

    std::unique_ptr<desktop> screen = make_desktop();
};

TEST_F(Canvas, FillsFramesLinesAndBevelsExactlyTheirPixels) {
    const image drawn = Drawn([](canvas& c) {
        c.fill_rect({10, 10, 20, 20}, colors::red);
        c.frame_rect({30, 10, 40, 20}, colors::blue);
        c.line({50, 10}, {60, 10}, colors::black);
        c.bevel({70, 10, 80, 20}, colors::highlight, colors::shadow, 2);
    });
    const struct {
        point at;
        color expected;
        const char* what;
    } probes[] = {
        {{10, 10}, colors::red, "fill, first pixel"},
        {{19, 19}, colors::red, "fill, last pixel"},
        {{20, 20}, kPaper, "fill, right/bottom outside"},
        {{30, 15}, colors::blue, "frame, left edge"},
        {{39, 19}, colors::blue, "frame, corner"},
        {{35, 15}, kPaper, "frame, inside untouched"},
        {{50, 10}, colors::black, "line start"},
        {{59, 10}, colors::black, "line end"},
        {{60, 10}, kPaper, "line stops before its end"},
        {{71, 11}, colors::highlight, "bevel, inner top-left"},
        {{78, 18}, colors::shadow, "bevel, inner bottom-right"},
        {{72, 12}, kPaper, "bevel, inside"},
    };
    for (const auto& probe : probes)
        EXPECT_EQ(drawn.pixel(probe.at.x, probe.at.y), probe.expected) << probe.what;
}

TEST_F(Canvas, ClippingNestsAndPops) {
    const image drawn = Drawn([](canvas& c) {
        c.push_clip({0, 0, 100, 100});
        c.push_clip({50, 0, 150, 100});
        c.fill_rect({0, 0, 200, 50}, colors::red); // only 50..100 of it
        c.pop_clip();
        c.fill_rect({0, 50, 200, 100}, colors::blue); // only 0..100
        c.pop_clip();
        c.pop_clip(); // one too many: harmless
        c.fill_rect({190, 0, 200, 10}, colors::black);
    });
    EXPECT_EQ(drawn.pixel(49, 10), kPaper);
    EXPECT_EQ(drawn.pixel(50, 10), colors::red);
    EXPECT_EQ(drawn.pixel(99, 10), colors::red);
    EXPECT_EQ(drawn.pixel(100, 10), kPaper);
    EXPECT_EQ(drawn.pixel(0, 60), colors::blue);
    EXPECT_EQ(drawn.pixel(100, 60), kPaper);
    EXPECT_EQ(drawn.pixel(195, 5), colors::black) << "nothing clips after the last pop";
}

TEST_F(Canvas, MeasuresTextBySizeStyleAndUnit) {
    image scratch(1, 1);
    const std::unique_ptr<canvas> c = screen->image_canvas(scratch);
    const std::string_view sample = "Подтвердите заказ"_w;

    c->set_font(Sans(8));
    const size regular = c->text_extent(sample);
    EXPECT_GT(regular.width, 60);
    EXPECT_GE(regular.height, 11);
    EXPECT_EQ(c->text_extent({}).height, regular.height) << "empty text still has the line height";
    EXPECT_EQ(c->text_extent({}).width, 0);

    font bold = Sans(8);
    bold.bold = true;
    c->set_font(bold);
    EXPECT_GT(c->text_extent(sample).width, regular.width);

    c->set_font(Sans(20, font_unit::pixels));
    const size large = c->text_extent(sample);
    EXPECT_GT(large.height, regular.height);
    EXPECT_GT(large.width, regular.width * 3 / 2);
}

TEST_F(Canvas, TextRectWrapsInsideTheWidthAndExpandsTabs) {
    image scratch(1, 1);
    const std::unique_ptr<canvas> c = screen->image_canvas(scratch);
    c->set_font(Sans(8));
    const int line = c->text_extent({}).height;
    const std::string_view text = "После дублирования текущий бланк будет архивирован! Продолжить?"_w;

    const size one_line = c->text_rect(text, 10'000, text::word_break);
    EXPECT_EQ(one_line.height, line);
    const size wrapped = c->text_rect(text, one_line.width / 2, text::word_break);
    EXPECT_LE(wrapped.width, one_line.width / 2);
    EXPECT_GE(wrapped.height, 2 * line);
    EXPECT_EQ(wrapped.height % line, 0);

    EXPECT_EQ(c->text_rect("a\r\nb\r\nc", 10'000, text::word_break).height, 3 * line);
    EXPECT_GT(c->text_rect("a\tb", 10'000, text::expand_tabs).width,
              c->text_rect("a\tb", 10'000, text::none).width);
}

TEST_F(Canvas, DrawsTextInItsColourInsideItsBox) {
    font navy_bold = Sans(10);
    navy_bold.bold = true;
    navy_bold.color = colors::navy;
    size extent;
    const image drawn = Drawn([&](canvas& c) {
        c.set_font(navy_bold);
        extent = c.text_extent("Исполнить"_w);
        c.text_out({20, 30}, "Исполнить"_w);
    });
    const rect inked = drawn.bounds_of_not(kPaper);
    ASSERT_FALSE(inked.empty());
    EXPECT_GE(inked.left, 20);
    EXPECT_GE(inked.top, 30);
    EXPECT_LE(inked.right, 20 + extent.width + 1);
    EXPECT_LE(inked.bottom, 30 + extent.height);
    EXPECT_GT(inked.width(), extent.width / 2);
    bool navy_found = false;
    for (int y = inked.top; y < inked.bottom && !navy_found; ++y)
        for (int x = inked.left; x < inked.right && !navy_found; ++x)
            navy_found = drawn.pixel(x, y) == colors::navy;
    EXPECT_TRUE(navy_found) << "the strokes are drawn in the font's colour";
}

TEST_F(Canvas, DrawTextClipsToItsRectangleAndAligns) {
    const image clipped = Drawn([](canvas& c) {
        c.set_font(Sans(12));
        c.draw_text({10, 10, 40, 30}, "WWWWWWWWWWWWWWWW", text::none);
    });
    const rect cut = clipped.bounds_of_not(kPaper);
    EXPECT_FALSE(cut.empty());
    EXPECT_EQ(cut.right, 40) << "the text runs to the rectangle's edge and no further";

    const image aligned = Drawn([](canvas& c) {
        c.set_font(Sans(12));
        c.draw_text({0, 50, 200, 80}, "OK", text::right | text::vcenter);
    });
    const rect right = aligned.bounds_of_not(kPaper);
    EXPECT_GT(right.left, 150);
    EXPECT_LE(right.right, 200);
    EXPECT_GT(right.top, 52) << "centred vertically";
    EXPECT_LT(right.bottom, 78);
}

TEST_F(Canvas, EverySystemIconDrawsInsideItsSquareAndTheyDiffer) {
    std::vector<image> icons;
    for (const system_icon icon :
         {system_icon::exclamation, system_icon::hand, system_icon::asterisk, system_icon::question}) {
        icons.push_back(Drawn([icon](canvas& c) { c.draw_icon({4, 4}, icon); }, 40, 40));
        const rect inked = icons.back().bounds_of_not(kPaper);
        EXPECT_GE(inked.left, 4);
        EXPECT_LE(inked.right, 4 + icon_size);
        EXPECT_GT(inked.width(), icon_size / 2);
    }
    for (std::size_t i = 1; i < icons.size(); ++i)
        EXPECT_NE(icons[i].pixel(20, 20), icons[0].pixel(20, 20)) << "icon " << i;
}

TEST_F(Canvas, BlitsAKeptImage) {
    image kept(4, 3, colors::red);
    {
        const std::unique_ptr<canvas> c = screen->image_canvas(kept);
        c->fill_rect({0, 0, 4, 1}, colors::blue);
    }
    const image drawn = Drawn([&](canvas& c) { c.draw_image({100, 50}, kept); });
    EXPECT_EQ(drawn.bounds_of_not(kPaper), (rect{100, 50, 104, 53}));
    EXPECT_EQ(drawn.pixel(100, 50), colors::blue);
    EXPECT_EQ(drawn.pixel(103, 52), colors::red);
}

} // namespace
