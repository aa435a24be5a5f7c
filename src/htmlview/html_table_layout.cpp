#include "htmlview/html_table_layout.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

namespace kv::htmlview {
namespace {

using winsys::Color;
using winsys::Rect;

// Tables deeper than this are laid out as their text: each level measures its
// cells twice more, and a page must not make that cost grow without end.
constexpr int kMaxTableNesting = 4;
constexpr int kMaxBorder = 20;
constexpr int kMaxCellSpace = 50;
constexpr Color kBorderColor{0x808080};

int clampedPixels(const HtmlNode& node, std::string_view name, int fallback, int maximum) {
    const auto value = node.attribute(name);
    if (!value) return fallback;
    if (value->empty()) return std::min(1, maximum); // a bare attribute: the least it can mean
    return std::min(parsePixels(*value).value_or(fallback), maximum);
}

// What the table's own attributes say about the room round its cells.
struct TableFrame {
    int border = 0;
    int padding = 1;
    int spacing = 2;
    std::optional<Color> background;
    Color borderColor = kBorderColor;

    // What a cell takes beside its content: its padding and, in a table with
    // a border, its own one-pixel frame.
    int cellExtra() const { return 2 * padding + (border > 0 ? 2 : 0); }
    // From a cell's edge to its content.
    int inset() const { return padding + (border > 0 ? 1 : 0); }
};

TableFrame readFrame(const HtmlNode& table) {
    TableFrame frame;
    frame.border = clampedPixels(table, "border", 0, kMaxBorder);
    frame.padding = clampedPixels(table, "cellpadding", 1, kMaxCellSpace);
    frame.spacing = clampedPixels(table, "cellspacing", 2, kMaxCellSpace);
    if (const auto color = table.attribute("bgcolor")) frame.background = parseColor(*color);
    if (const auto color = table.attribute("bordercolor"))
        frame.borderColor = parseColor(*color).value_or(kBorderColor);
    return frame;
}

struct Cell {
    const HtmlNode* node = nullptr;
    TextStyle style;
    Align align = Align::Left;
    std::optional<Color> background;
    std::optional<int> fixedWidth;
    int min = 0; // the widest line when every word stands on a line of its own
    int max = 0; // the widest line when nothing breaks
};

struct Row {
    std::vector<Cell> cells;
    std::optional<Color> background;
};

Cell readCell(const HtmlNode& node, const TextStyle& style, std::optional<Align> rowAlign, int dotsPerInch) {
    Cell cell;
    cell.node = &node;
    cell.style = style;
    const bool header = node.tag == "th";
    cell.style.bold = cell.style.bold || header;
    cell.align = rowAlign.value_or(header ? Align::Center : Align::Left);
    if (const auto align = node.attribute("align"))
        if (const auto parsed = parseAlign(*align)) cell.align = *parsed;
    if (const auto color = node.attribute("bgcolor")) cell.background = parseColor(*color);
    if (const auto width = node.attribute("width"))
        if (const auto length = parseLength(*width); length && !length->percent)
            cell.fixedWidth = std::min(length->value, kUnbounded);
    if (const auto declared = node.attribute("style")) {
        const StyleDeclarations styled = parseDeclarations(*declared, dotsPerInch);
        styled.applyTo(cell.style);
        if (styled.background) cell.background = styled.background;
        if (styled.align) cell.align = *styled.align;
    }
    return cell;
}

// The rows of a table as its tree has them: rows inside row groups count as
// the table's own, and cells outside any row make rows of their own.
class RowReader {
public:
    RowReader(const TextStyle& style, int dotsPerInch) : style_(style), dotsPerInch_(dotsPerInch) {}

    std::vector<Row> read(const HtmlNode& table) {
        collect(table);
        return std::move(rows_);
    }

private:
    void collect(const HtmlNode& parent) {
        for (const HtmlNode& child : parent.children) {
            if (child.tag == "tr")
                addRow(child);
            else if (child.tag == "tbody" || child.tag == "thead" || child.tag == "tfoot")
                collect(child);
            else if (child.tag == "td" || child.tag == "th") {
                if (rows_.empty() || !looseRow_) {
                    rows_.emplace_back();
                    looseRow_ = true;
                }
                rows_.back().cells.push_back(readCell(child, style_, std::nullopt, dotsPerInch_));
                continue;
            }
            looseRow_ = false;
        }
    }

    void addRow(const HtmlNode& tr) {
        Row row;
        if (const auto color = tr.attribute("bgcolor")) row.background = parseColor(*color);
        const auto align = tr.attribute("align") ? parseAlign(*tr.attribute("align")) : std::nullopt;
        for (const HtmlNode& child : tr.children)
            if (child.tag == "td" || child.tag == "th")
                row.cells.push_back(readCell(child, style_, align, dotsPerInch_));
        rows_.push_back(std::move(row));
    }

    const TextStyle& style_;
    int dotsPerInch_;
    std::vector<Row> rows_;
    bool looseRow_ = false; // the last row was made for cells outside any row
};

// The least and the most width each column's cells need.
struct ColumnBounds {
    std::vector<int> min;
    std::vector<int> max;
};

ColumnBounds columnBounds(const std::vector<Row>& rows) {
    std::size_t columns = 0;
    for (const Row& row : rows)
        columns = std::max(columns, row.cells.size());
    ColumnBounds bounds{std::vector<int>(columns, 0), std::vector<int>(columns, 0)};
    for (const Row& row : rows) {
        for (std::size_t c = 0; c < row.cells.size(); ++c) {
            bounds.min[c] = std::max(bounds.min[c], row.cells[c].min);
            bounds.max[c] = std::max(bounds.max[c], row.cells[c].max);
        }
    }
    return bounds;
}

// What the columns may share of the flow's width, and whether the table
// asked to be stretched to it.
struct ColumnRoom {
    std::int64_t width = 0;
    bool stretch = false;
};

// A table asks for a width of its own, but gets no more than its flow has;
// the frame, the spacing and the cells' padding take their part first.
ColumnRoom columnRoom(const HtmlNode& table, const TableFrame& frame, std::size_t columnCount,
                      int flowWidth) {
    const auto columns = static_cast<std::int64_t>(columnCount);
    const std::int64_t overhead =
        2 * frame.border + frame.spacing * (columns + 1) + frame.cellExtra() * columns;
    const std::int64_t given = flowWidth;
    std::int64_t available = given;
    ColumnRoom room;
    if (const auto width = table.attribute("width")) {
        if (const auto length = parseLength(*width)) {
            available = std::min(given, length->percent ? given * length->value / 100 : length->value);
            room.stretch = true;
        }
    }
    room.width = std::max<std::int64_t>(0, available - overhead);
    return room;
}

std::int64_t sumOf(const std::vector<int>& widths) {
    std::int64_t sum = 0;
    for (const int w : widths)
        sum += w;
    return sum;
}

// When not even each column's longest word fits: the widest columns give up
// width first, down to one cap shared by all of them, and break their words;
// the narrower ones keep theirs whole. Answers the widest cap with which the
// columns fit the room.
std::int64_t widestFitting(const std::vector<int>& min, std::int64_t room) {
    const auto total = [&min](std::int64_t cap) {
        std::int64_t sum = 0;
        for (const int w : min)
            sum += std::min<std::int64_t>(w, cap);
        return sum;
    };
    std::int64_t low = 0;
    std::int64_t high = kUnbounded;
    while (low < high) {
        const std::int64_t middle = low + (high - low + 1) / 2;
        if (total(middle) <= room)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

// The room shared over the columns: when every column's widest line fits,
// each gets that (and a stretched table an even share of what is left); with
// less, each keeps its longest word and gets a share of the rest in
// proportion to how much more it would take; with less still, the widest
// columns give up width first.
std::vector<int> columnWidths(const ColumnBounds& bounds, const ColumnRoom& room) {
    const std::int64_t sumMin = sumOf(bounds.min);
    const std::int64_t sumMax = sumOf(bounds.max);
    const auto columns = static_cast<std::int64_t>(bounds.min.size());
    const std::int64_t cap = sumMin > room.width ? widestFitting(bounds.min, room.width) : kUnbounded;
    std::vector<int> widths(bounds.min.size());
    for (std::size_t c = 0; c < widths.size(); ++c) {
        const std::int64_t min = bounds.min[c];
        const std::int64_t max = bounds.max[c];
        std::int64_t w = max;
        if (sumMin > room.width)
            w = std::min(min, cap);
        else if (sumMax > room.width)
            w = min + (max - min) * (room.width - sumMin) / std::max<std::int64_t>(1, sumMax - sumMin);
        else if (room.stretch && columns > 0)
            w += (room.width - sumMax) / columns;
        widths[c] = static_cast<int>(std::min<std::int64_t>(w, kUnbounded));
    }
    return widths;
}

void frameArea(LayoutSink& sink, const Rect& area, int width, Color color) {
    sink.box({area.left, area.top, area.right, area.top + width}, color);
    sink.box({area.left, area.bottom - width, area.right, area.bottom}, color);
    sink.box({area.left, area.top + width, area.left + width, area.bottom - width}, color);
    sink.box({area.right - width, area.top + width, area.right, area.bottom - width}, color);
}

// A cell laid out from its row's top; its bottom is known when the whole row is.
struct PlacedCell {
    Rect area;
    std::optional<std::size_t> box;
};

// A table laid out in its flow: the cells measured, the columns given their
// widths, the rows placed one below the other.
class TableLayout {
public:
    TableLayout(const HtmlNode& table, const TextStyle& style, Flow& flow, ContentLayout layOutContent)
        : table_(table), flow_(flow), layOutContent_(layOutContent), frame_(readFrame(table)),
          rows_(RowReader(style, flow.env().dotsPerInch).read(table)) {}

    void place() {
        if (rows_.empty()) return;
        measureCells();
        const ColumnBounds bounds = columnBounds(rows_);
        widths_ = columnWidths(bounds, columnRoom(table_, frame_, bounds.min.size(), flow_.width()));
        const int width = tableWidth();
        const int left = tableLeft(width);
        LayoutSink sink = flow_.sink();
        // While a cell round the table is only measured, the table's width
        // is all that counts: placing its rows would lay its cells out a
        // third time at every level of nesting.
        if (sink.measuring()) {
            flow_.blockBreak();
            flow_.placeBlock(0);
            flow_.noteWidth(left + width);
            return;
        }
        const std::size_t tableBox = frame_.background ? sink.reserveBox(*frame_.background) : 0;
        flow_.blockBreak();
        const int top = flow_.placeBlock(0);
        const int height = placeRows(left + frame_.border + frame_.spacing, top) + frame_.border - top;
        const Rect area{left, top, left + width, top + height};
        if (frame_.background) sink.setBox(tableBox, area);
        if (frame_.border > 0) frameArea(sink, area, frame_.border, frame_.borderColor);
        flow_.placeBlock(height);
        flow_.noteWidth(area.right);
    }

private:
    // The widest line of a cell's content laid out `width` wide.
    int contentWidth(const Cell& cell, int width) {
        Flow measuring(flow_.env(), LayoutSink{}, 0, width, 0);
        layOutContent_(*cell.node, measuring, cell.style);
        measuring.finish();
        return measuring.widest();
    }

    void measureCells() {
        for (Row& row : rows_) {
            for (Cell& cell : row.cells) {
                cell.min = contentWidth(cell, 0);
                cell.max = std::max(cell.min, contentWidth(cell, kUnbounded));
                // A width asked for is what the cell gets when there is room;
                // with less, it shrinks to its longest word like any other.
                if (cell.fixedWidth) cell.max = std::max(cell.min, *cell.fixedWidth);
            }
        }
    }

    int tableWidth() const {
        std::int64_t total = 2 * frame_.border + frame_.spacing;
        for (const int w : widths_)
            total += w + frame_.cellExtra() + frame_.spacing;
        return static_cast<int>(std::min<std::int64_t>(total, kUnbounded));
    }

    // The table's left edge: aligned as it asks, or as the flow's lines are.
    int tableLeft(int width) const {
        const Align align = table_.attribute("align")
                                ? parseAlign(*table_.attribute("align")).value_or(Align::Left)
                                : flow_.align();
        int left = flow_.lineLeft();
        if (align == Align::Center) left += std::max(0, (flow_.width() - width) / 2);
        if (align == Align::Right) left += std::max(0, flow_.width() - width);
        return left;
    }

    // Lays the rows out from `top`; answers the bottom of the last one's spacing.
    int placeRows(int left, int top) {
        int y = top + frame_.border + frame_.spacing;
        for (const Row& row : rows_)
            y += placeRow(row, left, y) + frame_.spacing;
        return y;
    }

    // Lays the row out at `y`; answers its height.
    int placeRow(const Row& row, int left, int y) {
        LayoutSink sink = flow_.sink();
        const std::size_t rowBox = row.background ? sink.reserveBox(*row.background) : 0;
        std::vector<PlacedCell> placed;
        int height = 0;
        int x = left;
        for (std::size_t c = 0; c < widths_.size(); ++c) {
            if (c < row.cells.size()) placed.push_back(placeCell(row.cells[c], x, y, widths_[c], height));
            x += widths_[c] + frame_.cellExtra() + frame_.spacing;
        }
        height = std::max(height, 2 * frame_.inset());
        if (row.background) sink.setBox(rowBox, {left, y, x - frame_.spacing, y + height});
        for (PlacedCell& cell : placed) {
            cell.area.bottom = y + height;
            if (cell.box) sink.setBox(*cell.box, cell.area);
            if (frame_.border > 0) frameArea(sink, cell.area, 1, frame_.borderColor);
        }
        return height;
    }

    // Lays the cell's content out `width` wide at (x, y); `rowHeight` grows
    // to take it.
    PlacedCell placeCell(const Cell& cell, int x, int y, int width, int& rowHeight) {
        LayoutSink sink = flow_.sink();
        const int inset = frame_.inset();
        PlacedCell placed{{x, y, x + width + frame_.cellExtra(), y}, std::nullopt};
        if (cell.background) placed.box = sink.reserveBox(*cell.background);
        Flow content(flow_.env(), sink, x + inset, x + inset + width, y + inset);
        content.setAlign(cell.align);
        content.breakLongWords();
        layOutContent_(*cell.node, content, cell.style);
        rowHeight = std::max(rowHeight, content.finish() - y + inset);
        return placed;
    }

    const HtmlNode& table_;
    Flow& flow_;
    ContentLayout layOutContent_;
    TableFrame frame_;
    std::vector<Row> rows_;
    std::vector<int> widths_;
};

} // namespace

void layoutTable(const HtmlNode& table, Flow& flow, const TextStyle& style, ContentLayout layOutContent) {
    LayoutEnvironment& env = flow.env();
    if (env.tableDepth >= kMaxTableNesting) {
        flow.blockBreak();
        layOutContent(table, flow, style);
        flow.blockBreak();
        return;
    }
    ++env.tableDepth;
    TableLayout(table, style, flow, layOutContent).place();
    --env.tableDepth;
}

} // namespace kv::htmlview
