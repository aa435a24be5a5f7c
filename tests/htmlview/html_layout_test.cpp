/*
 * Checks where a page's text and coloured boxes end up once it is parsed and laid out to a given
 * width. Pages go through LayOut, whose fixed measure gives 6 pixels a character, 8 in bold, and
 * lines as high as the font, so the expected places can be worked out by hand. The tests then read
 * the runs, boxes, background and height of the finished layout through small search helpers. Many
 * pages set the body margins to 0 so that places count from the corner. For narrow tables and
 * malformed markup, limits are checked more than exact places.
 */
#include "fixed_measure.h"
#include "rtl/cp1251.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace kv::htmlview {
namespace {

using namespace kv::literals;
using test::LayOut;
using winsys::Color;
using winsys::Point;
using winsys::Rect;

// Keeps the layout's own order. Wrapped text gives a run for each line, so comparing this list
// checks the line breaks and the order together.
std::vector<std::string> Texts(const HtmlLayout& layout) {
    std::vector<std::string> out;
    for (const TextRun& run : layout.runs)
        out.push_back(run.text);
    return out;
}

// Finds the first run whose whole text matches; a run that merely contains the text doesn't count.
// The reference points into the layout, so the layout has to outlive it.
const TextRun& RunOf(const HtmlLayout& layout, std::string_view text) {
    for (const TextRun& run : layout.runs)
        if (run.text == text) return run;
    // A static empty run is returned when nothing matches, so the reference stays valid and the
    // test can go on to report its other failures.
    static const TextRun kNone;
    ADD_FAILURE() << "no run \"" << text << "\"";
    return kNone;
}

// The head of the panel's frame: its colours, margins and bold serif font.
constexpr std::string_view kFrame =
    "<body scroll=\"no\" color=\"black\" bgcolor=\"#FFFFC0\" style=\"scrollbar-face-color:#FFFFC0;\"  "
    "topmargin=\"3\" leftmargin=\"5\" rightmargin=\"0\" bottommargin=\"0\"><font face=\"serif,tahoma\"><b>";

TEST(LayoutHtml, TheFrameSetsBackgroundMarginsAndFont) {
    // The frame leaves its font and bold tags open, so the text added here is laid out inside
    // them, and the closing tags come with it.
    const HtmlLayout layout =
        LayOut(std::string(kFrame) + std::string("Счет<br>второй<br></b></font></body>"_w), 200);
    EXPECT_EQ(layout.background, Color{0xFFFFC0});
    ASSERT_EQ(Texts(layout), (std::vector<std::string>{std::string("Счет"_w), std::string("второй"_w)}));
    const TextRun& first = layout.runs[0];
    EXPECT_EQ(first.origin, (Point{5, 3}));
    // The first name in the face list decides, and the generic name serif becomes a real font.
    EXPECT_EQ(first.style.face, "Times New Roman");
    EXPECT_TRUE(first.style.bold);
    EXPECT_EQ(first.style.pixelSize, 16);
    EXPECT_EQ(first.style.color, winsys::colors::kBlack);
    EXPECT_EQ(layout.runs[1].origin, (Point{5, 19}));
    // The top margin of 3 and two lines of 16 make 35. The break after the second line adds no
    // empty line below it.
    EXPECT_EQ(layout.height, 35);
}

TEST(LayoutHtml, WordsWrapWithinTheWidthAndBlanksFold) {
    // 6 pixels a character: "aaaa bbbb" is 54 wide, the room 60 (margins 0).
    const HtmlLayout layout =
        LayOut("<body leftmargin=0 rightmargin=0 topmargin=0>aaaa   bbbb\n\tcccc dd<br><br>ee", 60);
    // Three blanks, or a newline and a tab, count as one blank between words. The blank at which a
    // line is broken belongs to neither run.
    EXPECT_EQ(Texts(layout), (std::vector<std::string>{"aaaa bbbb", "cccc dd", "ee"}));
    EXPECT_EQ(RunOf(layout, "cccc dd").origin, (Point{0, 16}));
    // Lines start at 0, 16, 32 and 48. The first break ends the second line, the second break uses
    // up the empty one at 32, and the text goes to 48.
    EXPECT_EQ(RunOf(layout, "ee").origin, (Point{0, 48})) << "the second break leaves an empty line";
    for (const TextRun& run : layout.runs)
        EXPECT_LE(run.origin.x + run.extent.width, 60) << run.text;
}

// A page whose one cell is `width` wide (no padding, no spacing) and holds the text.
std::string InCell(int width, std::string_view text) {
    // Without spacing and padding the room inside the cell equals the table's width, so a case can
    // set it to the pixel.
    return "<table cellspacing=0 cellpadding=0 width=" + std::to_string(width) + "><tr><td>" +
           std::string(text) + "</td></tr></table>";
}

TEST(LayoutHtml, AWordThatEndsOnTheRightEdgeStaysOnItsLine) {
    // 6 pixels a character; each text once as wide as its room, once a pixel wider.
    struct Case {
        std::string Page;
        int Width;
        std::vector<std::string> Lines;
    };
    // Ten characters take exactly 60 pixels, so 60 keeps them on one line and 59 wraps at the
    // blank. In a cell, five characters fill 30; with 29 only four fit, 24 pixels, and the rest
    // goes to the next line.
    const Case cases[] = {
        {"aaaa bbbbb", 60, {"aaaa bbbbb"}},
        {"aaaa bbbbb", 59, {"aaaa", "bbbbb"}},
        // A cell breaks a word only when it is wider than the cell, and then keeps
        // as many characters on the line as fill it.
        {InCell(30, "abcde"), 200, {"abcde"}},
        {InCell(29, "abcde"), 200, {"abcd", "e"}},
        {InCell(30, "abcdefgh"), 200, {"abcde", "fgh"}},
        {InCell(29, "abcdefgh"), 200, {"abcd", "efgh"}},
    };
    for (const Case& c : cases) {
        const HtmlLayout layout = LayOut("<body leftmargin=0 rightmargin=0 topmargin=0>" + c.Page, c.Width);
        EXPECT_EQ(Texts(layout), c.Lines) << c.Page << " in " << c.Width;
    }
}

TEST(LayoutHtml, AWordWiderThanTheRoomStandsAloneOnItsLine) {
    const HtmlLayout layout = LayOut("<body leftmargin=0 topmargin=0>a verylongword b", 30);
    // Outside a table a word is never broken here: 13 characters take 78 pixels in a room of 30
    // and run past the edge. The word still gets a line of its own, at 16, so the last letter
    // stands at 32.
    EXPECT_EQ(Texts(layout), (std::vector<std::string>{"a", "verylongword", "b"}));
    EXPECT_EQ(RunOf(layout, "b").origin.y, 32);
}

TEST(LayoutHtml, EscapedMarkupShowsAsWritten) {
    const HtmlLayout layout =
        LayOut("<body leftmargin=0 topmargin=0>&lt;b&gt;R&amp;amp;&quot;B&quot;&lt;/b&gt;", 300);
    // References are decoded once, after the tags have been told apart. So the escaped b tag is
    // plain text and switches nothing to bold, and the doubly escaped ampersand keeps one level of
    // escaping.
    ASSERT_EQ(Texts(layout), (std::vector<std::string>{"<b>R&amp;\"B\"</b>"}));
    EXPECT_FALSE(layout.runs[0].style.bold);
}

TEST(LayoutHtml, InlineStylesNest) {
    const HtmlLayout layout =
        LayOut("<font size=+1 color=red face='sans-serif'>big <i>it<u>und</u></i></font><b>bold</b>"
               "<font size=1 color=#00f face=\"Courier New, serif\">s</font><span "
               "style='color:#0a0;font-size:20px'>c</span>",
               800);
    const TextRun& big = RunOf(layout, "big");
    // A signed size counts from the normal size of 3: +1 gives size 4, 18 pixels, against 16 for
    // normal text. The size of 1 further on has no sign and is taken as it is.
    EXPECT_EQ(big.style.pixelSize, 18);
    EXPECT_EQ(big.style.color, (Color{0xFF0000}));
    EXPECT_EQ(big.style.face, "Arial");
    EXPECT_TRUE(RunOf(layout, "it").style.italic);
    EXPECT_TRUE(RunOf(layout, "und").style.italic && RunOf(layout, "und").style.underline);
    // The bold text follows the closed italic and font tags, so it shows that a style ends with
    // its element.
    EXPECT_FALSE(RunOf(layout, "bold").style.italic);
    EXPECT_TRUE(RunOf(layout, "bold").style.bold);
    const TextRun& small = RunOf(layout, "s");
    EXPECT_EQ(small.style.pixelSize, 10);
    EXPECT_EQ(small.style.face, "Courier New");
    // A colour of three digits has each digit doubled: 00f becomes 0000FF, and 0a0 becomes 00AA00.
    EXPECT_EQ(small.style.color, (Color{0x0000FF}));
    EXPECT_EQ(RunOf(layout, "c").style.color, (Color{0x00AA00}));
    EXPECT_EQ(RunOf(layout, "c").style.pixelSize, 20);
    // One line, its pieces bottom-aligned: the 10-pixel text sits 8 lower than the 18-pixel one.
    EXPECT_EQ(small.origin.y - big.origin.y, 8);
}

TEST(LayoutHtml, BlocksStartLinesAndAlign) {
    const HtmlLayout layout = LayOut("<body leftmargin=0 rightmargin=0 topmargin=0>"
                                     "<p>one</p><p align=right>two</p><center>three</center><div>four</div>",
                                     100);
    EXPECT_EQ(RunOf(layout, "one").origin, (Point{0, 0})) << "no gap above the first block";
    // The first line ends at 16 and the gap between the two paragraphs is 16, not 32, so the
    // second starts at 32. Its three characters, 18 pixels, end at the right edge of 100.
    EXPECT_EQ(RunOf(layout, "two").origin, (Point{100 - 18, 32})) << "a paragraph's gap folds with the next";
    EXPECT_EQ(RunOf(layout, "three").origin, (Point{(100 - 30) / 2, 64}));
    // The centred line ends at 80 and this block starts right there: neither of the two asks for a
    // gap as a paragraph does.
    EXPECT_EQ(RunOf(layout, "four").origin, (Point{0, 80}));
}

TEST(LayoutHtml, TableCellsSitSideBySideAndRowsStack) {
    const HtmlLayout layout =
        LayOut("<body leftmargin=0 topmargin=0>"
               "<table border=1 cellpadding=2 cellspacing=0 bgcolor=silver>"
               "<tr bgcolor=yellow><td>ab</td><td bgcolor=red align=right>cdef</td></tr>"
               "<tr><th>x</th><td>y z</td></tr></table>after",
               400);
    // Columns as wide as their widest cell: 12 (ab) and 24 (cdef), each with 2 of padding and a 1-pixel
    // frame.
    const int firstColumn = 1 + 1 + 2;
    // Adds up the first cell's text, padding and frame, then the next cell's frame and padding: 4
    // + 12 + 2 + 1 + 1 + 2 = 22. The rows below are counted the same way, 4 + 16 + 2 + 1 + 1 + 2 =
    // 26.
    const int secondColumn = firstColumn + 12 + 2 + 1 + 1 + 2;
    EXPECT_EQ(RunOf(layout, "ab").origin, (Point{firstColumn, firstColumn}));
    EXPECT_EQ(RunOf(layout, "cdef").origin, (Point{secondColumn, firstColumn}));
    const int secondRow = firstColumn + 16 + 2 + 1 + 1 + 2;
    // The heading letter is bold, so 8 wide instead of 6. Centred in the column's 12 pixels it
    // starts 2 further right, at 6.
    EXPECT_EQ(RunOf(layout, "x").origin, (Point{firstColumn + (12 - 8) / 2, secondRow}))
        << "th: bold, centred";
    EXPECT_TRUE(RunOf(layout, "x").style.bold);
    EXPECT_EQ(RunOf(layout, "y z").origin, (Point{secondColumn, secondRow}));
    const int tableBottom = secondRow + 16 + 2 + 1 + 1;
    EXPECT_EQ(RunOf(layout, "after").origin, (Point{0, tableBottom}));

    // The table's colour first, then the row's, then the cell's, so the innermost shows.
    const auto colored = [&](Color c) {
        // Returns the first box of the colour, which is enough because each colour is used once on
        // this page. An empty rectangle means there is no such box and fails the comparison.
        for (const FilledBox& box : layout.boxes)
            if (box.color == c) return box.area;
        return Rect{};
    };
    const int tableRight = secondColumn + 24 + 2 + 1 + 1;
    EXPECT_EQ(colored(Color{0xC0C0C0}), (Rect{0, 0, tableRight, tableBottom}));
    // The row's colour lies inside the table's 1-pixel border. Its bottom is 26 - 3 = 23, because
    // the second row's text starts after a cell frame of 1 and padding of 2.
    EXPECT_EQ(colored(Color{0xFFFF00}), (Rect{1, 1, tableRight - 1, secondRow - 3}));
    // The cell's colour begins at its frame, 3 pixels left of its text, so from 19 to 49 across.
    EXPECT_EQ(colored(Color{0xFF0000}), (Rect{secondColumn - 3, 1, tableRight - 1, secondRow - 3}));
}

TEST(LayoutHtml, ATableNarrowerThanItsTextBreaksItsCells) {
    const HtmlLayout layout =
        LayOut("<body leftmargin=0 rightmargin=0 topmargin=0><table cellspacing=0 cellpadding=0>"
               "<tr><td>aaaa bbbb cccc</td><td>dd</td></tr></table>",
               70);
    // The texts need 84 + 12 = 96 pixels and the page has 70. The second column keeps its 12, and
    // the first wraps after two words, which need 54; 54 + 12 = 66 fits.
    EXPECT_EQ(Texts(layout), (std::vector<std::string>{"aaaa bbbb", "cccc", "dd"}));
    EXPECT_EQ(RunOf(layout, "cccc").origin, (Point{0, 16}));
    // Only limits are checked, as the 4 pixels left over may go to either column.
    EXPECT_GE(RunOf(layout, "dd").origin.x, 54);
    EXPECT_LE(RunOf(layout, "dd").origin.x + 12, 70);
}

// The right edge of everything the layout draws.
int RightmostOf(const HtmlLayout& layout) {
    // Starts at 0, so an empty layout gives 0. Boxes count as well as text, so a table whose
    // background is too wide is noticed even if its text fits.
    int right = 0;
    for (const TextRun& run : layout.runs)
        right = std::max(right, run.origin.x + run.extent.width);
    for (const FilledBox& box : layout.boxes)
        right = std::max(right, box.area.right);
    return right;
}

TEST(LayoutHtml, ATableStaysWithinTheWidthItIsGivenAndKeepsAllItsText) {
    struct Case {
        std::string Table;
        int Width;
        std::string Letters; // the cells' text without its blanks
    };
    // Forty characters take 240 pixels, more than twice the page of 100 it is used with, so the
    // word has to be broken inside its cell.
    const std::string longWord(40, 'a');
    const Case cases[] = {
        // Not even each column's longest word fits (the account panel's table).
        {std::string(
             "<table border=1 cellspacing=0 cellpadding=3 width=100%><tr><th>Услуга</th><th>Сумма</th>"
             "</tr><tr><td>Справка о&nbsp;задолженности по&nbsp;счету</td><td align=right>25.00</td>"
             "</tr></table>"_w),
         120, std::string("УслугаСуммаСправкао задолженностипо счету25.00"_w)},
        {"<table width=500 bgcolor=silver><tr><td>x</td></tr></table>", 200, "x"},
        {"<table><tr><td width=400>a b</td><td>c</td></tr></table>", 200, "abc"},
        {"<table><tr><td>" + longWord + "</td><td>bb</td></tr></table>", 100, longWord + "bb"},
    };
    for (const Case& c : cases) {
        const HtmlLayout layout = LayOut("<body leftmargin=0 rightmargin=0 topmargin=0>" + c.Table, c.Width);
        EXPECT_LE(RightmostOf(layout), c.Width) << c.Table;
        // The runs are joined in layout order with their blanks removed, so the comparison doesn't
        // depend on where lines were broken, but a lost, doubled or misplaced character shows.
        // Only the plain blank is removed: a no-break space stays and has to be in the expected
        // letters.
        std::string letters;
        for (const TextRun& run : layout.runs)
            for (const char ch : run.text)
                if (ch != ' ') letters.push_back(ch);
        EXPECT_EQ(letters, c.Letters) << c.Table;
    }
    // Short words stay whole; the cell with the long ones wraps them.
    const HtmlLayout panel = LayOut("<body leftmargin=0 rightmargin=0 topmargin=0>" + cases[0].Table, 120);
    // RunOf matches whole runs, so finding the word already shows it wasn't broken. Its 5
    // characters take 30 pixels, and the bold heading below, also 5 long, takes 40.
    EXPECT_EQ(RunOf(panel, "25.00").extent.width, 30);
    EXPECT_EQ(RunOf(panel, "Сумма"_w).extent.width, 40);
}

TEST(LayoutHtml, TheHeadAndItsScriptsAreNotShownButTheStyleSheetStylesTheBody) {
    const HtmlLayout layout = LayOut("<html><head><title>T</title><script>var a = '<b>x</b>';</script>"
                                     "<style>p, body { background-color: #FFFFC0; font-family: Verdana;"
                                     " font-size: 12px; margin: 3px 0px 0px 4px }</style></head>"
                                     "<body scroll=no><p><b>ok</b></p></body></html>",
                                     300);
    // Neither the title nor the letter in the script's string may appear, although that string
    // holds markup.
    EXPECT_EQ(Texts(layout), (std::vector<std::string>{"ok"}));
    EXPECT_EQ(layout.background, Color{0xFFFFC0});
    // The margin's four values go top, right, bottom, left, which puts the text at (4, 3). The
    // rule names the paragraph as well as the body, yet the margin counts once: the place isn't
    // (8, 6).
    EXPECT_EQ(RunOf(layout, "ok").origin, (Point{4, 3}));
    EXPECT_EQ(RunOf(layout, "ok").style.face, "Verdana");
    EXPECT_EQ(RunOf(layout, "ok").style.pixelSize, 12);
}

TEST(LayoutHtml, ThePanelTemplatesOfTheModuleLayOut) {
    // Every template the module carries, as a screen of that width shows it.
    for (const char* name : {"pt_kolvane_nfo_800.html", "pt_kolvane_nfo_1024.html"}) {
        // Read as binary so the page reaches the parser byte for byte. The folder comes from the
        // build, and both pages are laid out 420 wide whatever number their name carries.
        std::ifstream file(std::string(KV_PANEL_TEMPLATES) + "/" + name, std::ios::binary);
        ASSERT_TRUE(file) << name;
        std::stringstream text;
        text << file.rdbuf();
        const HtmlLayout layout = LayOut(text.str(), 420);
        EXPECT_EQ(layout.background, Color{0xFFFFC0}) << name;
        // Has to stop the test when there are no runs, because the lines below use the first one.
        ASSERT_FALSE(layout.runs.empty()) << name;
        EXPECT_TRUE(layout.runs[0].style.bold) << name;
        // The templates are laid out unfilled, so a placeholder is shown as ordinary text.
        EXPECT_EQ(layout.runs[0].text, "%Account_Status[]") << name;
        EXPECT_EQ(layout.runs[0].origin, (Point{4, 3})) << name;
        // The templates' visible text holds no brace, so a brace in a run can only come from a
        // style sheet that was taken for text.
        for (const TextRun& run : layout.runs)
            EXPECT_EQ(run.text.find('{'), std::string::npos) << name << ": style sheet text shown";
    }
}

TEST(LayoutHtml, MalformedPagesLayOutInsideTheirWidth) {
    // Cells without rows or tables, tables left open, numbers too large for an int, negative or
    // unreadable sizes, and margins far wider than the page. None of them may give a negative
    // height, an empty run or a run that starts left of the page.
    const std::string_view pages[] = {
        "<table><td>a<td>b</table>",
        "<table><tr><td><table><tr><td><table><tr><td><table><tr><td><table><tr><td>deep</table>",
        "<tr><td>cell without table",
        "<table border=99999999999 cellpadding=-5 cellspacing=abc width=999999999%><tr><td>x",
        "<table width=10><tr><td width=100000000>x</td></tr></table>",
        "<font size=+99999999999><font size=-99>x",
        "<body leftmargin=100000 rightmargin=100000>x",
        "<span style=\"font-size:999999999px;margin:;color:\">x",
        "<ul><li>a<ol><li>b</ul>c",
        "<p><p><p></p></p>",
        "<body topmargin=-3 leftmargin=x>a",
    };
    for (const std::string_view page : pages) {
        const HtmlLayout layout = LayOut(page, 120);
        EXPECT_GE(layout.height, 0) << page;
        for (const TextRun& run : layout.runs) {
            EXPECT_FALSE(run.text.empty()) << page;
            EXPECT_GE(run.origin.x, 0) << page;
        }
    }
    // None of the 500 nested tables is closed, and the one letter inside them must still come out,
    // once and whole.
    std::string deep;
    for (int i = 0; i < 500; ++i)
        deep += "<table><tr><td>";
    EXPECT_EQ(Texts(LayOut(deep + "x", 200)), (std::vector<std::string>{"x"}));
}

} // namespace
} // namespace kv::htmlview
