// The mask language: the texts masked edits produce and parse.
#include "rtl/cp1251.h"
#include "toolkit/edit_mask.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::toolkit;
using namespace kv::literals;

// A mask has three fields split by semicolons: the pattern, whether literals stay in the text, and
// the character shown for a blank. Format lays a value into the pattern, and Text turns an edit
// text back into a value. Complete and Accepts judge a text or one character by the pattern's
// places.
TEST(EditMask, FormatsAndReadsTheTextsOfDateTimeAndDuration) {
    struct Case {
        std::string_view Mask, Value, EditText;
    };
    // The cases hold views into this string, so it has to outlive them.
    const std::string duration = std::string("!999м.99с.;1; "_w);
    // With a leading "!" short parts are padded on the left, so "5.1.2026" gives " 5. 1.2026";
    // without it "1.2" gives "1_.2_".
    const Case cases[] = {
        {"!99/99/9999;1; ", "15.12.2026", "15.12.2026"},
        {"!99/99/9999;1; ", "5.1.2026", " 5. 1.2026"},
        {"!99/99/9999;1; ", "", "  .  .    "},
        {"!90:00;1; ", "10:15", "10:15"},
        {"!90:00;1; ", "5:07", " 5:07"},
        {"!90:00;1; ", " 5:07", " 5:07"},
        {"!90:00;1; ", "123:45", "12:45"},
        {"!90:00;1; ", "ab:cd", "  :  "},
        {duration, "5м.30с."_w, "  5м.30с."_w},
        {duration, "120м.5с."_w, "120м. 5с."_w},
        {"99/99;1;_", "1.2", "1_.2_"},
        {"00-00;0;_", "1234", "12-34"},
    };
    for (const Case& c : cases) {
        const TEditMask mask(c.Mask);
        EXPECT_EQ(mask.Format(c.Value), c.EditText) << c.Mask << " <- \"" << c.Value << '"';
    }
}

TEST(EditMask, TextKeepsOrDropsLiteralsAndShowsBlanksAsSpaces) {
    EXPECT_EQ(TEditMask("!90:00;1; ").Text(" 5:07"), " 5:07");
    // The 0 drops literals: "12-3_" loses its dash and its blank becomes a space.
    EXPECT_EQ(TEditMask("00-00;0;_").Text("12-3_"), "123 ");
    EXPECT_EQ(TEditMask("99/99;1;_").Text("1_.2_"), "1 .2 ");
}

TEST(EditMask, RequiredPositionsDecideCompleteness) {
    const TEditMask time("!90:00;1; ");
    EXPECT_TRUE(time.Complete(" 5:07")) << "the hour's tens are optional";
    EXPECT_FALSE(time.Complete("10: 7")) << "minutes are required";
    EXPECT_FALSE(time.Complete(""));
}

TEST(EditMask, LiteralsAndEscapesAreNotEditable) {
    const TEditMask mask("\\99-0;1;_");
    EXPECT_EQ(mask.Blank(), "9_-_");
    EXPECT_FALSE(mask.IsEditable(0)) << "an escaped 9 is literal";
    EXPECT_TRUE(mask.Accepts(1, '4'));
    EXPECT_FALSE(mask.Accepts(1, 'x'));
    // A literal's place refuses even its own character.
    EXPECT_FALSE(mask.Accepts(2, '-'));
    EXPECT_FALSE(mask.Accepts(99, '1')) << "past the end";
}

} // namespace
