// The drawing library's reading, layout and painting of whatever page it is
// handed: tags, attributes, references, styles and tables as a host's template
// or a blank's values may make them, measured by the real canvas. Pages run to
// hundreds of kilobytes (the fuzz script's bound), and a page that takes too
// long fails as a slow unit: layout must stay linear in the page.
#include "fuzz_input.h"
#include "htmlview/html_layout.h"
#include "htmlview/html_painter.h"
#include "winsys/desktop.h"
#include "winsys/image.h"

#include <memory>

namespace {

struct Drawing {
    std::unique_ptr<kv::winsys::Desktop> Desktop = kv::winsys::makeDesktop();
    kv::winsys::Image Target{64, 64};
    std::unique_ptr<kv::winsys::Canvas> Canvas = Desktop->imageCanvas(Target);
};

Drawing& TheDrawing() {
    static Drawing drawing;
    return drawing;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kv::fuzz::FuzzInput in(data, size);
    const int width = in.Take<std::uint16_t>() % 2048;
    const int dotsPerInch = 96 + in.Take<std::uint8_t>() % 4 * 24;
    const std::string_view html = in.Rest();

    Drawing& drawing = TheDrawing();
    const kv::htmlview::HtmlNode page = kv::htmlview::parseHtml(html);
    kv::htmlview::CanvasMeasure measure(*drawing.Canvas);
    const kv::htmlview::HtmlLayout layout = kv::htmlview::layoutHtml(page, {width, dotsPerInch}, measure);
    for (const kv::htmlview::TextRun& run : layout.runs)
        if (run.text.empty() || run.text.size() > html.size())
            __builtin_trap(); // every run is text of the page
    for (const kv::htmlview::FilledBox& box : layout.boxes)
        if (box.area.left > box.area.right || box.area.top > box.area.bottom) __builtin_trap();
    kv::htmlview::paintHtml(*drawing.Canvas, layout, {0, 0, 64, 64});
    return 0;
}
