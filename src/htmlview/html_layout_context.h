// What every step of a page's layout is handed: the measure of its text, the
// screen's resolution, how deep in tables it stands, and where what it lays
// out goes.
#pragma once

#include "htmlview/html_layout.h"

#include <cstddef>
#include <utility>

namespace kv::htmlview {

// A width no line reaches: what a text needs when nothing makes it break.
constexpr int kUnbounded = 1 << 20;

struct LayoutEnvironment {
    TextMeasure& measure;
    int dotsPerInch;
    int tableDepth = 0;
};

// Where a laid-out page goes: nowhere while only its widths are measured.
struct LayoutSink {
    HtmlLayout* layout = nullptr;

    bool measuring() const { return layout == nullptr; }

    std::size_t reserveBox(winsys::Color color) {
        if (!layout) return 0;
        layout->boxes.push_back({{}, color});
        return layout->boxes.size() - 1;
    }
    // A box whose place is known only after its content: reserved first so
    // that it is drawn under that content. An area inside out is left empty.
    void setBox(std::size_t index, const winsys::Rect& area) {
        if (layout) layout->boxes[index].area = area.empty() ? winsys::Rect{} : area;
    }
    void box(const winsys::Rect& area, winsys::Color color) {
        if (layout && !area.empty()) layout->boxes.push_back({area, color});
    }
    void run(TextRun piece) {
        if (layout) layout->runs.push_back(std::move(piece));
    }
};

} // namespace kv::htmlview
