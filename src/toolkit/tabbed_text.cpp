#include "toolkit/tabbed_text.h"

#include <algorithm>

namespace kv::toolkit {

namespace {

// Walks the line's runs between tabs: `run` gets each run and the x it starts at.
template <typename Run>
int WalkRuns(winsys::Canvas& canvas, std::string_view text, int tabWidth, Run run) {
    const int stop = std::max(tabWidth, 1);
    int x = 0;
    for (;;) {
        const std::size_t tab = text.find('\t');
        const std::string_view part = text.substr(0, tab);
        if (!part.empty()) {
            run(part, x);
            x += canvas.textExtent(part).width;
        }
        if (tab == std::string_view::npos) return x;
        x = (x / stop + 1) * stop;
        text.remove_prefix(tab + 1);
    }
}

} // namespace

int TabbedTextWidth(winsys::Canvas& canvas, std::string_view text, int tabWidth) {
    return WalkRuns(canvas, text, tabWidth, [](std::string_view, int) {});
}

void TabbedTextOut(winsys::Canvas& canvas, winsys::Point origin, std::string_view text, int tabWidth) {
    WalkRuns(canvas, text, tabWidth, [&](std::string_view part, int x) {
        canvas.textOut({origin.x + x, origin.y}, part);
    });
}

} // namespace kv::toolkit
