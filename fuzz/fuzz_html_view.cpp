// The drawing library's reading and layout of whatever page it is handed:
// tags, attributes, references, styles and tables as a host's template or a
// blank's values may make them.
#include "fuzz_input.h"
#include "htmlview/html_layout.h"

#include <algorithm>

namespace {

// Widths that depend on the text and the style, so lines break and cells size
// as they would on a canvas.
class FuzzMeasure final : public kv::htmlview::TextMeasure {
public:
    kv::winsys::Size measure(const kv::htmlview::TextStyle& style, std::string_view text) override {
        const int perCharacter = std::max(1, style.pixelSize / 2) + (style.bold ? 1 : 0);
        return {static_cast<int>(text.size()) * perCharacter, style.pixelSize};
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kv::fuzz::FuzzInput in(data, size);
    const int width = in.Take<std::uint16_t>() % 2048;
    const int dotsPerInch = 96 + in.Take<std::uint8_t>() % 4 * 24;
    const std::string_view html = in.Rest();

    const kv::htmlview::HtmlNode page = kv::htmlview::parseHtml(html);
    FuzzMeasure measure;
    const kv::htmlview::HtmlLayout layout = kv::htmlview::layoutHtml(page, {width, dotsPerInch}, measure);
    for (const kv::htmlview::TextRun& run : layout.runs)
        if (run.text.empty() || run.text.size() > html.size())
            __builtin_trap(); // every run is text of the page
    for (const kv::htmlview::FilledBox& box : layout.boxes)
        if (box.area.left > box.area.right || box.area.top > box.area.bottom) __builtin_trap();
    return 0;
}
