/*
 * Checks KeyValueLines, an ordered list of name=value text lines, against fixed answers and
 * against a deliberately simple model. One test walks a small text through look-ups, removals and
 * a write; the other makes the same random writes in KeyValueLines and in ScannedLines and
 * compares the two. A missing name reads as an empty string on both sides, so comparing values
 * alone cannot tell absent from empty; the line counts and texts do that.
 */
#include "blank/key_value_lines.h"
#include "rtl/cp1251.h"

#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

using kv::blank::KeyValueLines;
using namespace kv::literals;

namespace {

// What the lines must answer, kept the plain way: the lines in order, each
// look-up a scan for the first line whose name matches.
class ScannedLines {
public:
    std::optional<std::size_t> Find(std::string_view name) const {
        // A name cannot hold the separator, so "a=1" finds nothing even when that very line is
        // present.
        if (name.find('=') != std::string_view::npos) return std::nullopt;
        for (std::size_t i = 0; i < Lines.size(); ++i) {
            const std::size_t eq = Lines[i].find('=');
            if (eq != std::string::npos &&
                kv::cp1251::sameText(std::string_view(Lines[i]).substr(0, eq), name))
                return i;
        }
        return std::nullopt;
    }
    // An empty value removes the first matching line, and the next line of that name then answers.
    // Otherwise a found line is rewritten where it stands, taking the new spelling of the name,
    // and an unknown name goes to the end.
    void Set(std::string_view name, std::string_view value) {
        const auto found = Find(name);
        if (value.empty()) {
            if (found) Lines.erase(Lines.begin() + static_cast<std::ptrdiff_t>(*found));
            return;
        }
        std::string line = std::string(name) + "=" + std::string(value);
        if (found)
            Lines[*found] = std::move(line);
        else
            Lines.push_back(std::move(line));
    }
    std::string Value(std::string_view name) const {
        const auto found = Find(name);
        return found ? Lines[*found].substr(Lines[*found].find('=') + 1) : std::string();
    }
    std::string Text() const {
        std::string out;
        for (const std::string& line : Lines)
            out += line + "\r\n";
        return out;
    }

    std::vector<std::string> Lines;
};

std::string Value(const KeyValueLines& lines, std::string_view name) {
    const auto line = lines.Find(name);
    return line ? std::string(lines.Value(*line)) : std::string();
}

} // namespace

TEST(KeyValueLines, TheFirstLineOfANameCountsAndTheNextTakesOverWhenItGoes) {
    // The breaks mix CR LF, LF and a lone CR; Text gives CR LF for them all. Set drops a=1, so A=2
    // answers; Remove drops that, so a=4 answers and finally becomes A=7 in the same place.
    KeyValueLines lines("a=1\r\nA=2\nno name\rИмя=3\r\na=4\r\n=5"_w);
    EXPECT_EQ(lines.Count(), 6u);
    EXPECT_EQ(Value(lines, "a"), "1");
    EXPECT_EQ(Value(lines, "имя"_w), "3");
    EXPECT_EQ(Value(lines, ""), "5");
    EXPECT_EQ(lines.Find("no name"), std::nullopt);
    EXPECT_EQ(lines.Find("a=1"), std::nullopt);

    lines.Set("a", "");
    EXPECT_EQ(Value(lines, "A"), "2");
    lines.Remove(*lines.Find("a"));
    EXPECT_EQ(Value(lines, "a"), "4");
    lines.Set("A", "7");
    EXPECT_EQ(lines.Text(), "no name\r\nИмя=3\r\nA=7\r\n=5\r\n"_w);
}

// Random writes and removals over names that collide in letter case and in
// the index's slots, checked after every step against a plain scan of the
// lines: the index grows and closes gaps, and never loses or invents a line.
TEST(KeyValueLines, EveryLookUpAgreesWithAScanOfTheLines) {
    std::vector<std::string> names;
    // 0 and 1 give K0 and k0, while 4 and 5 both give k2.
    for (int i = 0; i < 300; ++i)
        names.push_back((i % 3 ? "k" : "K") + std::to_string(i / 2));
    names.emplace_back("Ключ"_w);
    names.emplace_back("кЛЮЧ"_w);
    std::mt19937 random(15);
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += names[random() % names.size()] + "=" + std::to_string(i) + (i % 7 ? "\r\n" : "\n");
    KeyValueLines lines(text);
    ScannedLines expected;
    // Every generated line ends in a break, so the search cannot run off the text.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find_first_of("\r\n", start);
        expected.Lines.push_back(text.substr(start, end - start));
        start = end + (text[end] == '\r' ? 2 : 1);
    }
    ASSERT_EQ(lines.Text(), expected.Text());
    for (int step = 0; step < 3000; ++step) {
        const std::string& name = names[random() % names.size()];
        const std::string value = random() % 3 ? std::to_string(step) : std::string();
        lines.Set(name, value);
        expected.Set(name, value);
        ASSERT_EQ(lines.Count(), expected.Lines.size());
        ASSERT_EQ(Value(lines, name), expected.Value(name)) << step;
        if (step % 100 != 0) continue;
        ASSERT_EQ(lines.Text(), expected.Text()) << step;
        for (const std::string& each : names)
            ASSERT_EQ(Value(lines, each), expected.Value(each)) << step << ' ' << each;
    }
    EXPECT_EQ(lines.Text(), expected.Text());
}
