// What a page costs to lay out, counted in the characters its text measure is
// handed: a real measure takes time in proportion to them.
#include "fixed_measure.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace kv::htmlview {
namespace {

class CountingMeasure final : public TextMeasure {
public:
    winsys::Size measure(const TextStyle& style, std::string_view text) override {
        Measured += text.size();
        return Fixed.measure(style, text);
    }

    std::size_t Measured = 0;

private:
    test::FixedMeasure Fixed;
};

// The characters measured to lay out the page with a word of `length` in place of "%".
std::size_t MeasuredFor(std::string_view page, std::size_t length) {
    const std::size_t at = page.find('%');
    std::string html(page.substr(0, at));
    html += std::string(length, 'w');
    html += page.substr(at + 1);
    CountingMeasure measure;
    const HtmlLayout layout = layoutHtml(parseHtml(html), {300, 96}, measure);
    std::size_t shown = 0;
    for (const TextRun& run : layout.runs)
        shown += static_cast<std::size_t>(std::count(run.text.begin(), run.text.end(), 'w'));
    EXPECT_EQ(shown, length) << page << ": every character of the word is shown once";
    return measure.Measured;
}

TEST(LayoutCost, ALongWordCostsInProportionToItsLength) {
    // The word is broken into lines of a cell (a nested table's inner cell is
    // laid out a character a line while the outer one is measured).
    const std::string_view pages[] = {
        "<p>%</p>",
        "<table width=100><tr><td>%</td><td>b</td></tr></table>",
        "<table><tr><td><table><tr><td>%</td></tr></table></td></tr></table>",
    };
    constexpr std::size_t kLength = 4000;
    for (const std::string_view page : pages) {
        const std::size_t once = MeasuredFor(page, kLength);
        const std::size_t fourTimes = MeasuredFor(page, 4 * kLength);
        EXPECT_LE(fourTimes, 5 * once + 1000) << page << ": " << once << " then " << fourTimes;
    }
}

} // namespace
} // namespace kv::htmlview
