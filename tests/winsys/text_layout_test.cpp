#include "winsys/text_layout.h"

#include <gtest/gtest.h>

namespace {

using kv::winsys::layoutLines;
namespace text = kv::winsys::text;

// Every character 10 pixels wide: the layout's decisions show in whole characters.
int Monospace(std::string_view piece) { return static_cast<int>(piece.size()) * 10; }

struct LayoutCase {
    const char* Name;
    std::string_view Input;
    int Width;
    kv::winsys::TextFlags Flags;
    std::vector<std::string> Lines;
};

TEST(TextLayout, BreaksLinesWordsAndTabsAsTheSystemDoes) {
    const LayoutCase cases[] = {
        {"line breaks of every kind", "a\r\nb\rc\nd", 1000, text::kNone, {"a", "b", "c", "d"}},
        {"a trailing break ends in an empty line", "a\r\n", 1000, text::kNone, {"a", ""}},
        {"no wrapping without word_break", "one two three", 50, text::kNone, {"one two three"}},
        {"wraps between words, dropping blanks", "one two three", 70, text::kWordBreak, {"one two", "three"}},
        {"a break right at the width", "abcde fgh", 50, text::kWordBreak, {"abcde", "fgh"}},
        {"an overlong word breaks inside", "abcdefghij", 40, text::kWordBreak, {"abcd", "efgh", "ij"}},
        {"a width below one character still moves on", "abc", 0, text::kWordBreak, {"a", "b", "c"}},
        {"tabs to the next eighth column", "ab\tc\td", 1000, text::kExpandTabs, {"ab      c       d"}},
        {"tabs kept without expand_tabs", "a\tb", 1000, text::kNone, {"a\tb"}},
        {"expanded tabs count towards the width",
         "a\tbcd efg",
         100,
         text::kExpandTabs | text::kWordBreak,
         {"a", "bcd efg"}},
        {"empty text is one empty line", "", 100, text::kWordBreak, {""}},
    };
    for (const LayoutCase& c : cases)
        EXPECT_EQ(layoutLines(c.Input, c.Width, c.Flags, Monospace), c.Lines) << c.Name;
}

} // namespace
