#include "htmlview/html_layout.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace kv::htmlview {
namespace {

using winsys::Color;
using winsys::Point;
using winsys::Rect;
using winsys::Size;

// A width no line reaches: what a text needs when nothing makes it break.
constexpr int kUnbounded = 1 << 20;
// Tables deeper than this are laid out as their text: each level measures its
// cells twice more, and a page must not make that cost grow without end.
constexpr int kMaxTableNesting = 4;
constexpr int kMaxBorder = 20;
constexpr int kMaxCellSpace = 50;
constexpr int kListIndent = 40;
constexpr Color kBorderColor{0x808080};
constexpr char kBullet = '\x95';

constexpr std::array<std::string_view, 14> kHidden{"head",   "script", "style",  "title",   "meta",
                                                   "link",   "img",    "input",  "select",  "option",
                                                   "button", "object", "iframe", "textarea"};
// Heading levels 1..6 as <font size> levels.
constexpr std::array<int, 6> kHeadingLevels{6, 5, 4, 3, 2, 1};

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f'; }

template <std::size_t N>
bool isOneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

int clampedPixels(const HtmlNode& node, std::string_view name, int fallback, int maximum) {
    const auto value = node.attribute(name);
    if (!value) return fallback;
    if (value->empty()) return std::min(1, maximum); // a bare attribute: the least it can mean
    return std::min(parsePixels(*value).value_or(fallback), maximum);
}

// Where a laid-out page goes: nowhere while only its widths are measured.
struct Sink {
    HtmlLayout* layout = nullptr;
    std::size_t reserveBox(Color color) {
        if (!layout) return 0;
        layout->boxes.push_back({{}, color});
        return layout->boxes.size() - 1;
    }
    // A box whose place is known only after its content: reserved first so
    // that it is drawn under that content. An area inside out is left empty.
    void setBox(std::size_t index, const Rect& area) {
        if (layout) layout->boxes[index].area = area.empty() ? Rect{} : area;
    }
    void box(const Rect& area, Color color) {
        if (layout && !area.empty()) layout->boxes.push_back({area, color});
    }
    void run(TextRun piece) {
        if (layout) layout->runs.push_back(std::move(piece));
    }
};

struct Environment {
    TextMeasure& measure;
    int dotsPerInch;
    int tableDepth = 0;
};

// One block's content between a left and a right edge, from a top: words go
// into lines, lines break to fit, blocks stack.
class Flow {
public:
    Flow(Environment& env, Sink sink, int left, int right, int top)
        : env_(env), sink_(sink), left_(left), right_(std::max(left, right)), y_(top) {}

    void setAlign(Align align) { align_ = align; }
    // A word wider than a whole line is then broken where the line ends:
    // what a table's cell holds stays inside the cell, however narrow the
    // table had to become. Elsewhere such a word stands alone on its line.
    void breakLongWords() { breakWords_ = true; }
    Align align() const { return align_; }
    void indent(int by) { indent_ = std::max(0, indent_ + by); }
    int lineLeft() const { return std::min(left_ + indent_, right_); }
    int width() const { return right_ - lineLeft(); }
    int y() const { return y_; }
    int widest() const { return widest_; }

    void addText(std::string_view text, const TextStyle& style) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (isSpace(text[i])) {
                if (!line_.empty()) spacePending_ = true;
                ++i;
                continue;
            }
            const std::size_t start = i;
            while (i < text.size() && !isSpace(text[i]))
                ++i;
            addWord(text.substr(start, i - start), style);
        }
    }

    void addWord(std::string_view word, const TextStyle& style) {
        startContent();
        Size extent = env_.measure.measure(style, word);
        int space = 0;
        if (spacePending_ && !line_.empty()) space = env_.measure.measure(style, " ").width;
        if (!line_.empty() && x_ + space + extent.width > width()) {
            finishLine();
            space = 0;
        }
        spacePending_ = false;
        while (breakWords_ && line_.empty() && extent.width > width() && word.size() > 1) {
            const std::size_t fits = fittingLength(word, style);
            place(word.substr(0, fits), env_.measure.measure(style, word.substr(0, fits)), 0, style);
            finishLine();
            word.remove_prefix(fits);
            extent = env_.measure.measure(style, word);
        }
        place(word, extent, space, style);
    }

    // A line break: an empty line takes the height of the style's text.
    void lineBreak(const TextStyle& style) {
        startContent();
        if (line_.empty()) {
            const int height = env_.measure.measure(style, " ").height;
            y_ += height;
            return;
        }
        finishLine();
    }

    // The end of a block: what follows starts a line of its own, `gap` pixels
    // lower (gaps of neighbouring blocks fold into the larger).
    void blockBreak(int gap = 0) {
        if (!line_.empty()) finishLine();
        spacePending_ = false;
        if (started_) gap_ = std::max(gap_, gap);
    }

    // Room for a block of the given height at the current place; answers its top.
    int placeBlock(int height) {
        blockBreak();
        startContent();
        const int top = y_;
        y_ += std::max(height, 0);
        return top;
    }
    void noteWidth(int rightEdge) { widest_ = std::max(widest_, rightEdge - left_); }

    // Ends the last line; the bottom of everything laid out.
    int finish() {
        blockBreak();
        return y_;
    }

    Environment& env() { return env_; }
    Sink sink() const { return sink_; }

private:
    void startContent() {
        if (started_) {
            y_ += gap_;
        }
        gap_ = 0;
        started_ = true;
    }

    void place(std::string_view word, Size extent, int space, const TextStyle& style) {
        if (space > 0 && line_.back().style == style) {
            TextRun& last = line_.back();
            last.text.push_back(' ');
            last.text.append(word);
            last.extent.width += space + extent.width;
            last.extent.height = std::max(last.extent.height, extent.height);
        } else {
            line_.push_back({{x_ + space, 0}, extent, std::string(word), style});
        }
        x_ += space + extent.width;
    }

    // How many of the word's first characters fit a line (at least one): the
    // prefix grows by doubling, so a long word costs in proportion to the
    // part that fits, not to its whole length.
    std::size_t fittingLength(std::string_view word, const TextStyle& style) {
        const auto fits = [&](std::size_t length) {
            return env_.measure.measure(style, word.substr(0, length)).width <= width();
        };
        std::size_t good = 1;
        std::size_t bad = word.size(); // the whole word does not fit
        while (good * 2 < bad && fits(good * 2))
            good *= 2;
        bad = std::min(bad, good * 2);
        while (bad - good > 1) {
            const std::size_t middle = good + (bad - good) / 2;
            (fits(middle) ? good : bad) = middle;
        }
        return good;
    }

    void finishLine() {
        int height = 0;
        for (const TextRun& piece : line_)
            height = std::max(height, piece.extent.height);
        int shift = 0;
        if (align_ == Align::Center) shift = std::max(0, (width() - x_) / 2);
        if (align_ == Align::Right) shift = std::max(0, width() - x_);
        for (TextRun& piece : line_) {
            piece.origin = {lineLeft() + shift + piece.origin.x, y_ + height - piece.extent.height};
            sink_.run(std::move(piece));
        }
        noteWidth(lineLeft() + x_);
        line_.clear();
        x_ = 0;
        y_ += height;
        spacePending_ = false;
    }

    Environment& env_;
    Sink sink_;
    int left_;
    int right_;
    int indent_ = 0;
    int y_;
    int x_ = 0;
    int gap_ = 0;
    int widest_ = 0;
    bool started_ = false;
    bool spacePending_ = false;
    bool breakWords_ = false;
    Align align_ = Align::Left;
    std::vector<TextRun> line_;
};

void layoutChildren(const HtmlNode& node, Flow& flow, const TextStyle& style);

int lineHeightOf(Flow& flow, const TextStyle& style) { return flow.env().measure.measure(style, " ").height; }

void applyFont(const HtmlNode& node, TextStyle& style, int dotsPerInch) {
    if (const auto face = node.attribute("face"))
        if (auto chosen = chooseFace(*face)) style.face = std::move(*chosen);
    if (const auto color = node.attribute("color"))
        if (const auto parsed = parseColor(*color)) style.color = *parsed;
    if (const auto size = node.attribute("size")) {
        if (const auto level = parseFontLevel(*size, style.sizeLevel)) {
            style.sizeLevel = *level;
            style.pixelSize = fontLevelPixels(*level, dotsPerInch);
        }
    }
}

void changeLevel(TextStyle& style, int by, int dotsPerInch) {
    style.sizeLevel = std::clamp(style.sizeLevel + by, 1, 7);
    style.pixelSize = fontLevelPixels(style.sizeLevel, dotsPerInch);
}

// A table: rows of cells, columns as wide as their cells need.
class TableLayout {
public:
    TableLayout(const HtmlNode& table, const TextStyle& style, Flow& flow) : table_(table), flow_(flow) {
        border_ = clampedPixels(table, "border", 0, kMaxBorder);
        padding_ = clampedPixels(table, "cellpadding", 1, kMaxCellSpace);
        spacing_ = clampedPixels(table, "cellspacing", 2, kMaxCellSpace);
        if (const auto color = table.attribute("bgcolor")) background_ = parseColor(*color);
        if (const auto color = table.attribute("bordercolor"))
            borderColor_ = parseColor(*color).value_or(kBorderColor);
        collectRows(table, style);
    }

    void place() {
        if (rows_.empty()) return;
        measureColumns();
        const std::vector<int> widths = columnWidths();
        std::int64_t total = 2 * border_ + spacing_;
        for (const int w : widths)
            total += w + cellExtra() + spacing_;
        const int tableWidth = static_cast<int>(std::min<std::int64_t>(total, kUnbounded));
        int left = flow_.lineLeft();
        const Align align = table_.attribute("align")
                                ? parseAlign(*table_.attribute("align")).value_or(Align::Left)
                                : flow_.align();
        if (align == Align::Center) left += std::max(0, (flow_.width() - tableWidth) / 2);
        if (align == Align::Right) left += std::max(0, flow_.width() - tableWidth);

        Sink sink = flow_.sink();
        const std::size_t tableBox = background_ ? sink.reserveBox(*background_) : 0;
        flow_.blockBreak();
        const int top = flow_.placeBlock(0);
        int y = top + border_ + spacing_;
        for (const Row& row : rows_)
            y += placeRow(row, widths, left + border_ + spacing_, y) + spacing_;
        const int height = y + border_ - top;
        const Rect area{left, top, left + tableWidth, top + height};
        if (background_) sink.setBox(tableBox, area);
        if (border_ > 0) frame(sink, area, border_, borderColor_);
        flow_.placeBlock(height);
        flow_.noteWidth(area.right);
    }

private:
    struct Cell {
        const HtmlNode* node = nullptr;
        TextStyle style;
        Align align = Align::Left;
        std::optional<Color> background;
        std::optional<int> fixedWidth;
        int min = 0;
        int max = 0;
    };
    struct Row {
        std::vector<Cell> cells;
        std::optional<Color> background;
    };

    static void frame(Sink& sink, const Rect& area, int width, Color color) {
        sink.box({area.left, area.top, area.right, area.top + width}, color);
        sink.box({area.left, area.bottom - width, area.right, area.bottom}, color);
        sink.box({area.left, area.top + width, area.left + width, area.bottom - width}, color);
        sink.box({area.right - width, area.top + width, area.right, area.bottom - width}, color);
    }

    int cellExtra() const { return 2 * padding_ + (border_ > 0 ? 2 : 0); }

    void collectRows(const HtmlNode& parent, const TextStyle& style) {
        for (const HtmlNode& child : parent.children) {
            if (child.tag == "tr")
                addRow(child, style);
            else if (child.tag == "tbody" || child.tag == "thead" || child.tag == "tfoot")
                collectRows(child, style);
            else if (child.tag == "td" || child.tag == "th") {
                if (rows_.empty() || !looseRow_) {
                    rows_.emplace_back();
                    looseRow_ = true;
                }
                addCell(rows_.back(), child, style, std::nullopt);
                continue;
            }
            looseRow_ = false;
        }
    }

    void addRow(const HtmlNode& tr, const TextStyle& style) {
        Row row;
        if (const auto color = tr.attribute("bgcolor")) row.background = parseColor(*color);
        const auto align = tr.attribute("align") ? parseAlign(*tr.attribute("align")) : std::nullopt;
        for (const HtmlNode& child : tr.children)
            if (child.tag == "td" || child.tag == "th") addCell(row, child, style, align);
        rows_.push_back(std::move(row));
    }

    void addCell(Row& row, const HtmlNode& node, const TextStyle& style, std::optional<Align> rowAlign) {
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
            const StyleDeclarations styled = parseDeclarations(*declared, flow_.env().dotsPerInch);
            styled.applyTo(cell.style);
            if (styled.background) cell.background = styled.background;
            if (styled.align) cell.align = *styled.align;
        }
        row.cells.push_back(cell);
    }

    // The widest line of a cell's content laid out `width` wide.
    int contentWidth(const Cell& cell, int width) {
        Flow measuring(flow_.env(), Sink{}, 0, width, 0);
        layoutChildren(*cell.node, measuring, cell.style);
        measuring.finish();
        return measuring.widest();
    }

    void measureColumns() {
        for (Row& row : rows_) {
            for (Cell& cell : row.cells) {
                cell.min = contentWidth(cell, 0);
                cell.max = std::max(cell.min, contentWidth(cell, kUnbounded));
                // A width asked for is what the cell gets when there is room;
                // with less, it shrinks to its longest word like any other.
                if (cell.fixedWidth) cell.max = std::max(cell.min, *cell.fixedWidth);
            }
        }
        std::size_t columns = 0;
        for (const Row& row : rows_)
            columns = std::max(columns, row.cells.size());
        min_.assign(columns, 0);
        max_.assign(columns, 0);
        for (const Row& row : rows_) {
            for (std::size_t c = 0; c < row.cells.size(); ++c) {
                min_[c] = std::max(min_[c], row.cells[c].min);
                max_[c] = std::max(max_[c], row.cells[c].max);
            }
        }
    }

    std::vector<int> columnWidths() const {
        const auto columns = static_cast<std::int64_t>(min_.size());
        const std::int64_t overhead = 2 * border_ + spacing_ * (columns + 1) + cellExtra() * columns;
        // A table asks for a width of its own, but gets no more than its flow has.
        const std::int64_t given = flow_.width();
        std::int64_t available = given;
        bool stretch = false;
        if (const auto width = table_.attribute("width")) {
            if (const auto length = parseLength(*width)) {
                available = std::min(given, length->percent ? given * length->value / 100 : length->value);
                stretch = true;
            }
        }
        const std::int64_t room = std::max<std::int64_t>(0, available - overhead);
        std::int64_t sumMin = 0;
        std::int64_t sumMax = 0;
        for (std::size_t c = 0; c < min_.size(); ++c) {
            sumMin += min_[c];
            sumMax += max_[c];
        }
        const std::int64_t cap = sumMin > room ? widestFitting(room) : kUnbounded;
        std::vector<int> widths(min_.size());
        for (std::size_t c = 0; c < min_.size(); ++c) {
            std::int64_t w = max_[c];
            if (sumMin > room) {
                w = std::min<std::int64_t>(min_[c], cap);
            } else if (sumMax > room) {
                w = min_[c] +
                    (max_[c] - min_[c]) * (room - sumMin) / std::max<std::int64_t>(1, sumMax - sumMin);
            } else if (stretch && columns > 0) {
                w += (room - sumMax) / columns;
            }
            widths[c] = static_cast<int>(std::min<std::int64_t>(w, kUnbounded));
        }
        return widths;
    }

    // When not even each column's longest word fits: the widest columns give
    // up width first, down to one cap shared by all of them, and break their
    // words; the narrower ones keep theirs whole. Answers the widest cap
    // with which the columns fit the room.
    std::int64_t widestFitting(std::int64_t room) const {
        const auto total = [this](std::int64_t cap) {
            std::int64_t sum = 0;
            for (const int w : min_)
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

    // Lays the row out at `y`; answers its height.
    int placeRow(const Row& row, const std::vector<int>& widths, int left, int y) {
        Sink sink = flow_.sink();
        const std::size_t rowBox = row.background ? sink.reserveBox(*row.background) : 0;
        const int inset = padding_ + (border_ > 0 ? 1 : 0);
        struct Placed {
            Rect area;
            std::optional<std::size_t> box;
        };
        std::vector<Placed> placed;
        int height = 0;
        int x = left;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            const int outer = widths[c] + cellExtra();
            if (c < row.cells.size()) {
                const Cell& cell = row.cells[c];
                Placed here{{x, y, x + outer, y}, std::nullopt};
                if (cell.background) here.box = sink.reserveBox(*cell.background);
                Flow content(flow_.env(), sink, x + inset, x + inset + widths[c], y + inset);
                content.setAlign(cell.align);
                content.breakLongWords();
                layoutChildren(*cell.node, content, cell.style);
                height = std::max(height, content.finish() - y + inset);
                placed.push_back(here);
            }
            x += outer + spacing_;
        }
        height = std::max(height, 2 * inset);
        if (row.background) sink.setBox(rowBox, {left, y, x - spacing_, y + height});
        for (Placed& cell : placed) {
            cell.area.bottom = y + height;
            if (cell.box) sink.setBox(*cell.box, cell.area);
            if (border_ > 0) frame(sink, cell.area, 1, borderColor_);
        }
        return height;
    }

    const HtmlNode& table_;
    Flow& flow_;
    int border_ = 0;
    int padding_ = 1;
    int spacing_ = 2;
    std::optional<Color> background_;
    Color borderColor_ = kBorderColor;
    std::vector<Row> rows_;
    bool looseRow_ = false;
    std::vector<int> min_;
    std::vector<int> max_;
};

void layoutTable(const HtmlNode& node, Flow& flow, const TextStyle& style) {
    Environment& env = flow.env();
    if (env.tableDepth >= kMaxTableNesting) {
        flow.blockBreak();
        layoutChildren(node, flow, style);
        flow.blockBreak();
        return;
    }
    ++env.tableDepth;
    TableLayout(node, style, flow).place();
    --env.tableDepth;
}

// A block element: its own lines, its alignment, a gap before and after.
void layoutBlock(const HtmlNode& node, Flow& flow, const TextStyle& style, std::optional<Align> align,
                 int gap, int indent) {
    flow.blockBreak(gap);
    const Align outer = flow.align();
    if (align) flow.setAlign(*align);
    flow.indent(indent);
    layoutChildren(node, flow, style);
    flow.blockBreak(gap);
    flow.indent(-indent);
    flow.setAlign(outer);
}

void layoutList(const HtmlNode& node, Flow& flow, const TextStyle& style, std::optional<Align> align) {
    flow.blockBreak(node.tag == "ul" || node.tag == "ol" ? lineHeightOf(flow, style) : 0);
    flow.indent(kListIndent);
    int number = 0;
    for (const HtmlNode& child : node.children) {
        if (child.tag != "li") {
            if (child.isText()) flow.addText(child.text, style);
            continue;
        }
        flow.blockBreak();
        const std::string marker =
            node.tag == "ol" ? std::to_string(++number) + "." : std::string(1, kBullet);
        flow.addWord(marker, style);
        flow.addText(" ", style);
        layoutBlock(child, flow, style, align, 0, 0);
    }
    flow.indent(-kListIndent);
    flow.blockBreak(lineHeightOf(flow, style));
}

void layoutElement(const HtmlNode& node, Flow& flow, TextStyle style) {
    const std::string& tag = node.tag;
    if (isOneOf(tag, kHidden)) return;
    const int dotsPerInch = flow.env().dotsPerInch;
    std::optional<Align> align;
    if (const auto attribute = node.attribute("align")) align = parseAlign(*attribute);
    if (const auto declared = node.attribute("style")) {
        const StyleDeclarations styled = parseDeclarations(*declared, dotsPerInch);
        styled.applyTo(style);
        if (styled.align) align = styled.align;
    }
    if (tag == "b" || tag == "strong")
        style.bold = true;
    else if (tag == "i" || tag == "em" || tag == "cite" || tag == "var" || tag == "address")
        style.italic = true;
    else if (tag == "u" || tag == "ins")
        style.underline = true;
    else if (tag == "font")
        applyFont(node, style, dotsPerInch);
    else if (tag == "big")
        changeLevel(style, 1, dotsPerInch);
    else if (tag == "small")
        changeLevel(style, -1, dotsPerInch);

    if (tag == "br") {
        flow.lineBreak(style);
    } else if (tag == "p") {
        layoutBlock(node, flow, style, align, lineHeightOf(flow, style), 0);
    } else if (tag.size() == 2 && tag[0] == 'h' && tag[1] >= '1' && tag[1] <= '6') {
        style.bold = true;
        style.sizeLevel = kHeadingLevels[static_cast<std::size_t>(tag[1] - '1')];
        style.pixelSize = fontLevelPixels(style.sizeLevel, dotsPerInch);
        layoutBlock(node, flow, style, align, lineHeightOf(flow, style) / 2, 0);
    } else if (tag == "div" || tag == "form" || tag == "pre" || tag == "dl" || tag == "dt" || tag == "li") {
        layoutBlock(node, flow, style, align, 0, 0);
    } else if (tag == "center") {
        layoutBlock(node, flow, style, Align::Center, 0, 0);
    } else if (tag == "blockquote" || tag == "dd") {
        layoutBlock(node, flow, style, align, tag == "dd" ? 0 : lineHeightOf(flow, style), kListIndent);
    } else if (tag == "ul" || tag == "ol") {
        layoutList(node, flow, style, align);
    } else if (tag == "hr") {
        flow.blockBreak(2);
        const int top = flow.placeBlock(2);
        flow.sink().box({flow.lineLeft(), top, flow.lineLeft() + flow.width(), top + 1}, Color{0x808080});
        flow.sink().box({flow.lineLeft(), top + 1, flow.lineLeft() + flow.width(), top + 2},
                        winsys::colors::kWhite);
        flow.blockBreak(2);
    } else if (tag == "table") {
        layoutTable(node, flow, style);
    } else {
        layoutChildren(node, flow, style);
    }
}

void layoutChildren(const HtmlNode& node, Flow& flow, const TextStyle& style) {
    for (const HtmlNode& child : node.children) {
        if (child.isText())
            flow.addText(child.text, style);
        else
            layoutElement(child, flow, style);
    }
}

void collectStyleSheets(const HtmlNode& node, std::string& sheet) {
    for (const HtmlNode& child : node.children) {
        if (child.tag == "style") {
            for (const HtmlNode& text : child.children)
                sheet += text.text;
        } else if (!child.isText()) {
            collectStyleSheets(child, sheet);
        }
    }
}

// Every body margin default of a browser.
constexpr int kDefaultMargin = 8;

struct BodySettings {
    Color background = winsys::colors::kWhite;
    TextStyle style;
    Margins margins{kDefaultMargin, kDefaultMargin, kDefaultMargin, kDefaultMargin};
    std::optional<Align> align;
};

void setMargin(const HtmlNode& body, std::string_view name, int& side) {
    if (const auto value = body.attribute(name))
        if (const auto pixels = parsePixels(*value)) side = std::min(*pixels, kUnbounded);
}

BodySettings readBody(const HtmlNode& body, int dotsPerInch) {
    BodySettings settings;
    settings.style.pixelSize = fontLevelPixels(settings.style.sizeLevel, dotsPerInch);
    if (const auto color = body.attribute("bgcolor"))
        settings.background = parseColor(*color).value_or(settings.background);
    for (const std::string_view name : {"text", "color"})
        if (const auto color = body.attribute(name))
            settings.style.color = parseColor(*color).value_or(settings.style.color);
    Margins& m = settings.margins;
    setMargin(body, "marginwidth", m.left);
    setMargin(body, "marginwidth", m.right);
    setMargin(body, "marginheight", m.top);
    setMargin(body, "marginheight", m.bottom);
    setMargin(body, "topmargin", m.top);
    setMargin(body, "leftmargin", m.left);
    setMargin(body, "rightmargin", m.right);
    setMargin(body, "bottommargin", m.bottom);

    std::string sheet;
    collectStyleSheets(body, sheet);
    StyleDeclarations styled = rulesFor(sheet, "body", dotsPerInch);
    if (const auto declared = body.attribute("style"))
        styled.merge(parseDeclarations(*declared, dotsPerInch));
    styled.applyTo(settings.style);
    if (styled.background) settings.background = *styled.background;
    settings.align = styled.align;
    if (const auto align = body.attribute("align")) settings.align = parseAlign(*align);
    m.top = std::min(styled.marginTop.value_or(m.top), kUnbounded);
    m.right = std::min(styled.marginRight.value_or(m.right), kUnbounded);
    m.bottom = std::min(styled.marginBottom.value_or(m.bottom), kUnbounded);
    m.left = std::min(styled.marginLeft.value_or(m.left), kUnbounded);
    return settings;
}

} // namespace

HtmlLayout layoutHtml(const HtmlNode& page, const LayoutOptions& options, TextMeasure& measure) {
    HtmlLayout layout;
    const BodySettings body = readBody(page, options.dotsPerInch);
    layout.background = body.background;
    Environment env{measure, options.dotsPerInch};
    Flow flow(env, Sink{&layout}, body.margins.left, options.width - body.margins.right, body.margins.top);
    if (body.align) flow.setAlign(*body.align);
    layoutChildren(page, flow, body.style);
    layout.height = flow.finish() + body.margins.bottom;
    return layout;
}

} // namespace kv::htmlview
