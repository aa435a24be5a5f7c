/*
 * Checks a list of byte strings in which a line can carry an integer and a shared object. The
 * tests cover changes by position, whole text, name=value lines, sorted mode and comma text.
 * ListOf and LinesOf convert between the list and a plain vector, so contents are compared as a
 * whole, with order and duplicates. Text and comma text are each checked in both directions and
 * then as a round trip, and the last test sends awkward input through both readers.
 */
#include "rtl/cp1251.h"
#include "rtl/string_list.h"

#include <gtest/gtest.h>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kv::literals;
using kv::StringList;

namespace {

using Lines = std::vector<std::string>;

Lines LinesOf(const StringList& list) {
    Lines out;
    for (std::size_t i = 0; i < list.count(); ++i)
        out.push_back(list[i]);
    return out;
}

StringList ListOf(const Lines& lines) {
    StringList list;
    for (const std::string& line : lines)
        list.add(line);
    return list;
}

// The std::string constructor that takes a string_view is explicit, so a braced list of Lines
// needs this copy.
std::string Str(std::string_view s) { return std::string(s); }

} // namespace

TEST(StringList, AddInsertRemoveKeepOrderAndIndexes) {
    StringList list;
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.add("b"), 0u);
    EXPECT_EQ(list.add("d"), 1u);
    list.insert(0, "a");
    list.insert(2, "c");
    list.insert(4, "e"); // at count(): appends
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b", "c", "d", "e"}));
    list.remove(1);
    // Removing "b" moved the later lines down to a, c, d, e, so index 3 is now "e".
    list.remove(3);
    list.set(0, "A");
    EXPECT_EQ(LinesOf(list), (Lines{"A", "c", "d"}));
    list.clear();
    EXPECT_EQ(list.count(), 0u);
}

TEST(StringList, IndexOutOfRangeThrowsInsteadOfTouchingMemory) {
    StringList list = ListOf({"a"});
    EXPECT_THROW((void)list[1], std::out_of_range);
    EXPECT_THROW(list.remove(1), std::out_of_range);
    // A list of one line accepts inserts at 0 and 1, so 2 is the first position refused; the other
    // calls already refuse 1.
    EXPECT_THROW(list.insert(2, "x"), std::out_of_range);
    EXPECT_THROW(list.set(1, "x"), std::out_of_range);
    EXPECT_THROW((void)list.names(1), std::out_of_range);
    EXPECT_THROW((void)list.integer(1), std::out_of_range);
    EXPECT_THROW((void)list.object<int>(1), std::out_of_range);
    EXPECT_EQ(LinesOf(list), (Lines{"a"}));
}

TEST(StringList, IndexOfIgnoresCyrillicAndLatinCase) {
    const StringList list = ListOf({Str("Междугородный"_w), "Abc", Str("кредит"_w), Str("КРЕДИТ"_w)});
    EXPECT_EQ(list.indexOf("кРЕДИТ"_w), 2u); // the first of equal lines
    EXPECT_EQ(list.indexOf("ABC"), 1u);
    EXPECT_EQ(list.indexOf("междугородный"_w), 0u);
    // Whole lines are compared, so a prefix of "Abc" is no match, and neither is the empty text
    // below.
    EXPECT_EQ(list.indexOf("Ab"), std::nullopt);
    EXPECT_EQ(list.indexOf(""), std::nullopt);
}

TEST(StringList, IntegerAttachmentIsAbsentUntilSet) {
    StringList list;
    list.add(Str("РУБ"_w), 810);
    list.add("none");
    list.add("zero", 0);
    EXPECT_EQ(list.integer(0), 810);
    EXPECT_EQ(list.integer(1), std::nullopt);
    EXPECT_EQ(list.integer(2), 0);
    EXPECT_EQ(list.indexOfInteger(0), 2u); // the line without an integer does not match 0
    EXPECT_EQ(list.indexOfInteger(810), 0u);
    EXPECT_EQ(list.indexOfInteger(-1), std::nullopt);
    // The smallest integer is an ordinary value too, so no number can be set aside to mean that
    // the integer is absent.
    list.setInteger(1, INT64_MIN);
    list.setInteger(0, std::nullopt);
    EXPECT_EQ(list.integer(1), INT64_MIN);
    EXPECT_EQ(list.indexOfInteger(810), std::nullopt);
}

TEST(StringList, ObjectsAreTypedSharedAndReleased) {
    struct Answer {
        int Status;
    };
    auto answer = std::make_shared<Answer>(Answer{5});
    // A weak pointer sees the object without keeping it alive. The shared pointer is moved into
    // the list, which leaves the list as sole owner and lets the expiry checks below tell who
    // still holds it.
    std::weak_ptr<Answer> watch = answer;
    StringList list;
    list.add("123", std::move(answer));
    list.add("plain");
    ASSERT_TRUE(list.hasObject(0));
    EXPECT_EQ(list.object<Answer>(0)->Status, 5);
    EXPECT_EQ(list.object<const Answer>(0)->Status, 5);
    EXPECT_EQ(list.object<int>(0), nullptr); // a wrong type misses instead of reinterpreting
    EXPECT_EQ(list.object<Answer>(1), nullptr);
    EXPECT_FALSE(list.hasObject(1));

    list.set(0, "456"); // a new text keeps the attachments
    StringList copy = list;
    list.clear();
    EXPECT_FALSE(watch.expired()); // the copy still holds it
    EXPECT_EQ(copy.object<Answer>(0)->Status, 5);
    // A null pointer takes the attachment away. The cleared list had already let go, so this was
    // the last owner and the object is destroyed.
    copy.setObject<Answer>(0, nullptr);
    EXPECT_FALSE(copy.hasObject(0));
    EXPECT_TRUE(watch.expired());
}

TEST(StringList, TextWritesEveryLineWithCrLf) {
    EXPECT_EQ(StringList().text(), "");
    // One empty line writes a bare break while an empty list writes nothing, so the two stay
    // distinct when read back.
    EXPECT_EQ(ListOf({""}).text(), "\r\n");
    EXPECT_EQ(ListOf({"0=0", "", Str("H.1=I1500Создан"_w)}).text(),
              "0=0\r\n\r\n" + Str("H.1=I1500Создан"_w) + "\r\n");
}

TEST(StringList, SetTextSplitsAtEveryKindOfLineBreak) {
    struct Case {
        std::string Text;
        Lines Expected;
    };
    // A break ends a line rather than separating two, so "a\r\n" is one line and "a\r\n\r\n" is
    // two. CR followed by LF counts once: in "a\r\r\nb" the first CR ends "a" and the CR LF pair
    // ends an empty line.
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"\r\n", {""}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\rb", {"a", "", "b"}}, // LF CR is two breaks
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"\n\n", {"", ""}},
        {std::string("a\0b\r\n\0", 6), {std::string("a\0b", 3), std::string(1, '\0')}}, // NUL is data
        {"x=1=2\r\n y \r\n", {"x=1=2", " y "}},
    };
    for (const Case& c : cases) {
        // The old line shows that reading replaces the contents instead of adding to them.
        StringList list = ListOf({"old"});
        list.setText(c.Text);
        EXPECT_EQ(LinesOf(list), c.Expected) << testing::PrintToString(c.Text);
    }
}

TEST(StringList, TextRoundTripsLinesWithoutBreaks) {
    // The string with a NUL is given its length, since otherwise it would end at the first byte. A
    // line containing CR or LF could not be used here, because it would come back as two.
    const Lines lines = {"1=12343", "", Str("Привет, мир"_w), std::string("\0\t\x98\xFF", 4), "="};
    StringList back;
    back.setText(ListOf(lines).text());
    EXPECT_EQ(LinesOf(back), lines);
}

TEST(StringList, NameValueLines) {
    StringList list;
    list.setText("0=0\r\n"
                 "no name line\r\n"
                 "H.Count=2\r\n"
                 "url=a=b\r\n"
                 "h.count=9\r\n"
                 "=empty name\r\n"
                 "blank=\r\n");
    // A line without an equals sign has neither name nor value; both read as empty.
    EXPECT_EQ(list.names(1), "");
    EXPECT_EQ(list.valueFromIndex(1), "");
    EXPECT_EQ(list.names(3), "url");
    // The first equals sign divides the line and later ones belong to the value.
    EXPECT_EQ(list.valueFromIndex(3), "a=b");
    EXPECT_EQ(list.value("h.COUNT"), "2"); // the first line of that name counts
    EXPECT_EQ(list.indexOfName("H.count"), 2u);
    EXPECT_EQ(list.indexOfName("no name line"), std::nullopt);
    EXPECT_EQ(list.value("no name line"), "");
    EXPECT_EQ(list.value(""), "empty name");
    EXPECT_EQ(list.value("blank"), "");
    EXPECT_EQ(list.indexOfName("blank"), 6u); // present, though empty: only setValue removes
    // A missing name and an empty value read the same, so a caller who must tell them apart needs
    // indexOfName.
    EXPECT_EQ(list.value("missing"), "");
}

TEST(StringList, SetValueReplacesRemovesOrAppends) {
    StringList list;
    list.setText("a=1\r\nB=2\r\nb=3\r\n");
    list.setInteger(1, 7);
    list.setValue("b", "22"); // the first "b" line, renamed as given, attachments kept
    // The value is stored as given, so the line becomes "c==x" and still divides at its first
    // equals sign.
    list.setValue("c", "=x");
    list.setValue("A", "");  // removes
    list.setValue("zz", ""); // nothing to remove
    EXPECT_EQ(list.text(), "b=22\r\nb=3\r\nc==x\r\n");
    EXPECT_EQ(list.integer(0), 7);
    list.setValue(Str("Город"_w), Str("Тверь"_w));
    EXPECT_EQ(list.value("ГОРОД"_w), "Тверь"_w);
}

TEST(StringList, SortedModeKeepsCaseInsensitiveOrderWithDuplicates) {
    StringList list = ListOf({"b", "C", "a", "B2", "A"});
    list.setSorted(true);
    EXPECT_EQ(LinesOf(list), (Lines{"a", "A", "b", "B2", "C"})); // equal lines keep their order
    EXPECT_EQ(list.add("c"), 5u);                                // after its equal "C"
    EXPECT_EQ(list.add("0"), 0u);
    EXPECT_EQ(list.add(Str("я"_w)), 7u); // Cyrillic after Latin
    // "Ab" goes after both one-letter lines equal to "a" and before "b", at 3, although it is
    // added long after them.
    EXPECT_EQ(list.add("Ab"), 3u);
    EXPECT_EQ(LinesOf(list), (Lines{"0", "a", "A", "Ab", "b", "B2", "C", "c", Str("я"_w)}));

    const StringList::FindResult hit = list.find("c");
    EXPECT_TRUE(hit.found);
    EXPECT_EQ(hit.index, 6u); // the first equal line
    const StringList::FindResult miss = list.find("B1");
    EXPECT_FALSE(miss.found);
    EXPECT_EQ(miss.index, 5u); // where it would go
    EXPECT_EQ(list.indexOf("AB"), 3u);
    EXPECT_EQ(list.indexOf("zz"), std::nullopt);
}

TEST(StringList, SortingALongListKeepsEqualLinesInOrderWithTheirAttachments) {
    StringList list;
    // Line i takes letter i % 6 and keeps i as its integer. Ignoring case this makes three groups
    // of twenty equal lines. Sorts can handle short ranges by insertion, which keeps equal
    // elements in order anyway, so a list of a few lines would prove little.
    for (std::int64_t i = 0; i < 60; ++i)
        list.add(std::string(1, "cAbaCB"[i % 6]), i);
    list.setSorted(true);
    for (std::size_t i = 1; i < list.count(); ++i) {
        const int order = kv::cp1251::compareText(list[i - 1], list[i]);
        ASSERT_LE(order, 0);
        if (order == 0) {
            // The integers are the original positions, so within a group of equal lines they must
            // rise.
            ASSERT_LT(*list.integer(i - 1), *list.integer(i)) << i;
        }
        // Text and integer must have moved together: integer 9, for instance, belongs to letter 9
        // % 6 = 3, a small "a".
        ASSERT_EQ(list[i], std::string(1, "cAbaCB"[*list.integer(i) % 6]));
    }
}

TEST(StringList, SortedModeRefusesPositionalChanges) {
    StringList list = ListOf({"b", "a"});
    // The search relies on the order of the lines, so it is refused while the list is unsorted.
    EXPECT_THROW((void)list.find("a"), std::logic_error);
    list.setSorted(true);
    // Position 0 exists, so the refusal comes from the sorted mode and not from the index.
    EXPECT_THROW(list.insert(0, "z"), std::logic_error);
    EXPECT_THROW(list.set(0, "z"), std::logic_error);
    EXPECT_EQ(LinesOf(list), (Lines{"a", "b"}));
    // Leaving sorted mode keeps the order reached, a before b, and allows changes by position
    // again.
    list.setSorted(false);
    list.insert(0, "z");
    EXPECT_EQ(LinesOf(list), (Lines{"z", "a", "b"}));
}

TEST(StringList, SortedModeSortsWhatItReadsAndMovesChangedValues) {
    StringList list;
    list.setSorted(true);
    list.setText("20170602161500|b\r\n18991230000000|x\r\n20170602161500|a\r\n");
    EXPECT_EQ(LinesOf(list), (Lines{"18991230000000|x", "20170602161500|a", "20170602161500|b"}));
    list.setCommaText("k=3,m=1,n=2");
    // An integer can be set by position even in sorted mode, since it doesn't affect the order.
    list.setInteger(0, 42);
    list.setValue("k", "9"); // still first: k sorts before m whatever its value
    list.setValue("m", "0");
    list.setValue("a", "1");
    EXPECT_EQ(list.commaText(), "a=1,k=9,m=0,n=2");
    // The new "a" line pushed "k" from 0 to 1, and the integer followed it through both the
    // changed value and the shift.
    EXPECT_EQ(list.integer(1), 42);
    list.setValue("n", "");
    // The name is already gone, so a second removal does nothing.
    list.setValue("n", "");
    EXPECT_EQ(list.commaText(), "a=1,k=9,m=0");
}

TEST(StringList, CommaTextParsing) {
    struct Case {
        std::string Text;
        Lines Items;
    };
    // A comma promises another item, so "a," holds two and "," holds two empty ones, while blanks
    // at the ends add none. Inside quotes a doubled mark stands for one mark: four marks in a row
    // are an opening one, one character and a closing one. An item that is never closed runs to
    // the end of the text, blanks included.
    const Case cases[] = {
        {"", {}},
        {"   \t\r\n", {}},
        {"a,b,c", {"a", "b", "c"}},
        {"  a", {"a"}},
        {"a b\tc", {"a", "b", "c"}}, // blanks separate items too
        {"a , b", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"a, ,b", {"a", "", "b"}},
        {",a", {"", "a"}},
        {"a,", {"a", ""}},
        {"a,  ", {"a", ""}}, // blanks after the last comma do not hide it
        {",", {"", ""}},
        {",,", {"", "", ""}},
        {"\"\"", {""}},
        {"\"a b\",c", {"a b", "c"}},
        {"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        {"\"\"\"\"", {"\""}},
        {"\"a,b\" , \"\"", {"a,b", ""}},
        {"\"ab\"cd,e", {"ab", "cd", "e"}}, // a closing mark ends the item
        {"\"ab\"\"", {"ab\""}},
        {"\"unclosed, to the end ", {"unclosed, to the end "}},
        {"a\"b\"", {"a\"b\""}}, // a mark inside a plain item is just a character
        {std::string("a\0b", 3), {"a", "b"}},
        {Str("8412,Тверь,\"Тверь Гл.\""_w), {"8412", Str("Тверь"_w), Str("Тверь Гл."_w)}},
    };
    for (const Case& c : cases) {
        StringList list = ListOf({"old"});
        list.setCommaText(c.Text);
        EXPECT_EQ(LinesOf(list), c.Items) << testing::PrintToString(c.Text);
    }
}

TEST(StringList, CommaTextWriting) {
    struct Case {
        Lines Items;
        std::string Text;
    };
    // A single empty item must be written as a pair of quotes, because empty text reads back as no
    // items at all. With two or more items the commas already show the empty ones. Items holding a
    // blank, comma, quote or control character are quoted; "=" and ";" stay bare.
    const Case cases[] = {
        {{}, ""},
        {{""}, "\"\""},
        {{"", ""}, ","},
        {{"a", "", "b"}, "a,,b"},
        {{"a", "b c", "d,e", "say \"hi\""}, "a,\"b c\",\"d,e\",\"say \"\"hi\"\"\""},
        {{"\"", "x\ty", std::string("n\0l", 3)}, "\"\"\"\",\"x\ty\",\"" + std::string("n\0l", 3) + "\""},
        {{Str("Тверь"_w), "=", ";"}, Str("Тверь"_w) + ",=,;"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListOf(c.Items).commaText(), c.Text);
}

TEST(StringList, CommaTextRoundTripsAnyItems) {
    // The fixed seed gives the same sequence in each run, so a failing round can be repeated.
    std::mt19937 random(1251);
    // The length is spelled out because the alphabet contains a NUL; it must change along with the
    // characters.
    const std::string alphabet = std::string("ab ,\"\t\r\n\0\x01=\xFF\xE0", 13);
    for (int round = 0; round < 2000; ++round) {
        // A round has none to four items of none to five bytes each, so empty lists and empty
        // items come up often.
        Lines items(random() % 5);
        for (std::string& item : items)
            for (std::size_t n = random() % 6; n > 0; --n)
                item += alphabet[random() % alphabet.size()];
        StringList back;
        back.setCommaText(ListOf(items).commaText());
        ASSERT_EQ(LinesOf(back), items) << ListOf(items).commaText();
    }
}

TEST(StringList, HostileInputNeverBreaksTheList) {
    std::string everyByte;
    // The counter is an int because it has to reach 256 to stop; an unsigned char would wrap to 0
    // and loop for ever.
    for (int b = 0; b < 256; ++b)
        everyByte += static_cast<char>(b);
    // The two runs of quotes differ in how they end as comma text. Of 100000 marks, one opens,
    // 99998 form 49999 doubled marks and the last closes. With 100001 there are 50000 doubled
    // marks after the opening one and the item stays unclosed.
    const std::string hostile[] = {
        std::string(1, '\0'),      std::string(100000, '\0'),
        std::string(1 << 20, 'x'), // one huge line
        std::string(100000, '"'),  std::string(100001, '"'),
        std::string(100000, ','),  std::string(50000, '\r') + std::string(50000, '\n'),
        everyByte + everyByte,     "\"\"\"a\"\"b\"\"\"\"\"\"c=\r=\n\"",
        "==\r\n=\r\n[\r\n\"",
    };
    for (const std::string& text : hostile) {
        StringList lines;
        lines.setText(text);
        for (std::size_t i = 0; i < lines.count(); ++i) {
            ASSERT_EQ(lines[i].find_first_of("\r\n"), std::string::npos);
            // The name and value leave out the equals sign, or are both empty without one, so
            // together they can't be longer than the line.
            ASSERT_LE(lines.names(i).size() + lines.valueFromIndex(i).size(), lines[i].size());
        }
        (void)lines.value("a");
        lines.setValue(text, text);

        StringList items;
        items.setCommaText(text);
        StringList back;
        // The items are compared and not the text, since several spellings read as the same list:
        // "a b" and "a,b" both give two items.
        back.setCommaText(items.commaText());
        ASSERT_EQ(LinesOf(back), LinesOf(items)) << "comma text of a hostile text must read back";

        // Sorting comes last because it reorders the items, which the comparison above needs as
        // they were read.
        items.setSorted(true);
        for (std::size_t i = 1; i < items.count(); ++i)
            ASSERT_LE(kv::cp1251::compareText(items[i - 1], items[i]), 0);
    }
}
