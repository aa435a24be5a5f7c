/*
 * Checks the text form in which a blank and its history are stored: CRLF-ended "key=value" lines
 * in Windows-1251. The first group of tests loads a text into a blank, compares the fields with
 * expected values and saves the blank again, with the clock fixed because some time fields default
 * to the current moment. The second group works directly on the key-value text and its buffer
 * functions. The last test sends creation messages through the plugin entry point and looks at the
 * result code and the number of registered objects.
 */
#include "blank/key_value_text.h"
#include "blank/rmt_blank.h"
#include "platform/clock.h"
#include "plugin/descriptor.h"
#include "plugin/message_buffer.h"
#include "plugin/object_manager.h"
#include "plugin/plugin_entry.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"
#include "test_blank_class.h"
#include "time_points.h"

#include <array>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace kv::literals;
using kv::Money;
using kv::StringList;
using kv::blank::HistoryLoadError;
using kv::blank::IntegerKey;
using kv::blank::KeyValueText;
using kv::blank::ListKey;
using kv::blank::MoneyKey;
using kv::blank::StampDefault;
using kv::blank::StampKey;
using kv::blank::TextKey;
using kv::blank::tRMTBlank;

namespace {

using kv::testing::At;

// Times are doubles counting days, with 0 standing for 1899-12-30 00:00:00, so a second is 1/86400
// of a unit.
constexpr double kSecond = 1.0 / 86400;

// Comparing stamps instead of raw doubles drops the fraction below a second, which the stored text
// does not carry.
std::string Stamp(double time) { return kv::dateTimeToStamp(time); }

// A blank with no host reference, so nothing it writes comes from the host;
// lets a test put the fields that have no setters.
class StoredBlank : public tRMTBlank {
public:
    StoredBlank() : tRMTBlank(0, 0, -1, -1) {}
    // What the call-order blank does with the bytes the host stored.
    bool LoadFromBuffer(const char* data, std::int32_t length) override {
        // A buffer without a text leaves the fields as they were and still counts as loaded; a
        // HistoryLoadError from LoadFromText passes through to the caller.
        if (const auto text = kv::blank::TextFromBuffer(data, length)) LoadFromText(*text);
        return true;
    }
    // Assigns the inherited fields directly. Two of the arguments are doubles among integers, so a
    // swapped order would convert silently: the order follows the keys 1, 2, 99.-10, 99.-11 and
    // 99.-12.
    void SetStored(std::int32_t orderNo, double orderTime, std::int32_t firstOper, std::int32_t lastOper,
                   double closeTime) {
        OrderNo = orderNo;
        OrderTime = orderTime;
        FirstOper = firstOper;
        LastOper = lastOper;
        CloseTime = closeTime;
    }
};

// One load and save through a fresh blank, so a text that is already in saved form must come back
// unchanged.
std::string Loaded(std::string_view text) {
    StoredBlank blank;
    blank.LoadFromText(text);
    return blank.SaveToText();
}

// Every value the text carries, stamps to the second.
struct Fields {
    // The tests fill this aggregate by position, so reordering members means reordering each
    // initializer as well; several neighbours share a type, and the compiler would not notice a
    // swap.
    std::int32_t PriorityKey, OrderNo;
    std::string OrderTime, ProcTime, ExecTime;
    std::int32_t Status, FirstOper, LastOper;
    std::string CloseTime;
    std::int32_t OrderDuration;
    std::vector<std::string> History;
    friend bool operator==(const Fields&, const Fields&) = default;
    // GoogleTest finds this by argument-dependent lookup and uses it for failure messages. History
    // texts are converted to UTF-8 first, because the blank holds them as Windows-1251 bytes.
    friend void PrintTo(const Fields& f, std::ostream* out) {
        *out << f.PriorityKey << ' ' << f.OrderNo << ' ' << f.OrderTime << ' ' << f.ProcTime << ' '
             << f.ExecTime << ' ' << f.Status << ' ' << f.FirstOper << ' ' << f.LastOper << ' ' << f.CloseTime
             << ' ' << f.OrderDuration << " [";
        for (const std::string& entry : f.History)
            *out << ' ' << ::testing::PrintToString(kv::cp1251::toUtf8(entry));
        *out << " ]";
    }
};

// Takes the blank by non-const reference and reads it through its getters, so two blanks, or a
// blank and a literal, can be compared in one assertion.
Fields FieldsOf(tRMTBlank& blank) {
    Fields f{blank.GetPriorityKey(),
             blank.GetOrderNo(),
             Stamp(blank.GetOrderTime()),
             Stamp(blank.GetProcTime()),
             Stamp(blank.GetExecTime()),
             blank.GetStatus(),
             blank.GetFirstOper(),
             blank.GetLastOper(),
             Stamp(blank.GetCloseTime()),
             blank.GetOrderDuration(),
             {}};
    for (int i = 0; i < blank.GetHistory().Count(); ++i) {
        double time;
        std::string text;
        blank.GetHistory().Get(i, time, text);
        // Time and text become one string, so an entry at 16:15:00 with text "x" reads
        // "20170602161500|x" and a vector comparison also checks the order of entries.
        f.History.push_back(Stamp(time) + "|" + text);
    }
    return f;
}

// The lines stand in the order the blank saves them, since the text is also compared byte for byte
// with the output. The history needs two items for one entry: H2017060216 sets the day and hour,
// and I1500 adds 15 minutes and 00 seconds in front of the entry's text, giving 16:15:00.
std::string Example() {
    return std::string("0=0\r\n"
                       "1=12343\r\n"
                       "2=20170602161500\r\n"
                       "3=20170602161500\r\n"
                       "50=18991230000000\r\n"
                       "99.-1=2\r\n"
                       "99.-10=7\r\n"
                       "99.-11=-1\r\n"
                       "99.-12=18991230000000\r\n"
                       "14=-1\r\n"
                       "H.Count=2\r\n"
                       "H.0=H2017060216\r\n"
                       "H.1=I1500") +
           std::string("Создан оператором 7"_w) + "\r\n";
}

class BlankTextTest : public ::testing::Test {
protected:
    // Must stay declared before Clock: members are initialized in declaration order, and Clock is
    // built from this value.
    const double Now = At(2024, 3, 5, 10, 20, 30);
    // Holds the current time at Now for the life of the fixture, so defaults taken from the clock
    // can be compared exactly.
    kv::platform::ScopedClockOverride Clock{Now};
};

} // namespace

TEST_F(BlankTextTest, TheExampleLoadsIntoTheFieldsAndSavesBackLineForLine) {
    StoredBlank blank;
    blank.LoadFromText(Example());
    const double created = At(2017, 6, 2, 16, 15, 0);
    EXPECT_EQ(FieldsOf(blank), (Fields{0,
                                       12343,
                                       Stamp(created),
                                       Stamp(created),
                                       Stamp(0),
                                       2,
                                       7,
                                       -1,
                                       Stamp(0),
                                       -1,
                                       {"20170602161500|" + std::string("Создан оператором 7"_w)}}));
    EXPECT_EQ(blank.SaveToText(), Example());
}

TEST_F(BlankTextTest, AnEmptyTextGivesEveryReadDefaultAndNoHistory) {
    // Each value set here differs from its default, so the comparison fails if loading merely
    // skips absent keys instead of resetting them. The earlier history entry must go as well.
    StoredBlank blank;
    blank.SetPriorityKey(4);
    blank.SetStatus(5);
    blank.SetExecTime(At(2020, 1, 1, 0, 0, 0));
    blank.SetStored(9, 1.5, 3, 3, 2.5);
    blank.GetHistory().Add("earlier", At(2020, 1, 1, 0, 0, 0));
    // With no lines, order time and processing time fall back to the current moment, execution and
    // close time to zero, and status to 2; priority becomes 0 and the remaining integers -1.
    blank.LoadFromText("");
    EXPECT_EQ(FieldsOf(blank),
              (Fields{0, -1, Stamp(Now), Stamp(Now), Stamp(0), 2, -1, -1, Stamp(0), -1, {}}));
}

TEST_F(BlankTextTest, EachBadOrOddValueReadsAsItsKeysDefaultOrAsWritten) {
    struct Case {
        // A string_view, not a C string, because one case has a NUL inside the text and needs its
        // explicit length.
        std::string_view Text;
        // A plain function pointer, which the lambdas below convert to only as long as they
        // capture nothing.
        std::int32_t (*Field)(tRMTBlank&);
        std::int32_t Expected;
    };
    const auto orderNo = [](tRMTBlank& b) { return b.GetOrderNo(); };
    const auto status = [](tRMTBlank& b) { return b.GetStatus(); };
    // An integer must fill the whole value and fit 32 bits: "12.5", " 5" and 99999999999 give the
    // default, while -2147483648 is the lowest number still accepted. The status cases expect 2
    // where the key has no usable line, as that is the status default.
    const Case cases[] = {
        {"1=abc", orderNo, -1},
        {"1=12.5", orderNo, -1},
        {"1=99999999999", orderNo, -1},
        {"1= 5", orderNo, -1},
        {"1=-2147483648", orderNo, std::numeric_limits<std::int32_t>::min()},
        {"1=5\r\n1=6", orderNo, 5},                   // the first line of a name counts
        {"garbage\r\n1=5", orderNo, 5},               // a line without "=" is ignored
        {"1==5", orderNo, -1},                        // the value is everything after the first "="
        {std::string_view("1=5\0x", 5), orderNo, -1}, // NUL bytes are data
        {"99.-1=", status, 2},                        // an empty value reads as a missing one
        {"99.-1 =3", status, 2},                      // names are not trimmed
        {"0=1\r99.-1=3\n14=8", status, 3},            // a lone CR or LF ends a line too
    };
    for (const Case& c : cases) {
        StoredBlank blank;
        blank.LoadFromText(c.Text);
        EXPECT_EQ(c.Field(blank), c.Expected) << c.Text;
    }
}

// Unlike integers, stamps may have blanks around them. A short stamp, a month 13, a 31 February,
// an hour 25 or a trailing letter gives the key's own default, which is Now for keys 2 and 3 and
// zero for 50 and 99.-12.
TEST_F(BlankTextTest, StampsFollowTheStampRule) {
    struct Case {
        const char* Text;
        double (*Field)(tRMTBlank&);
        double Expected;
    };
    const auto orderTime = [](tRMTBlank& b) { return b.GetOrderTime(); };
    const auto procTime = [](tRMTBlank& b) { return b.GetProcTime(); };
    const auto closeTime = [](tRMTBlank& b) { return b.GetCloseTime(); };
    const auto execTime = [](tRMTBlank& b) { return b.GetExecTime(); };
    const double stamped = At(2017, 6, 2, 16, 15, 0);
    const Case cases[] = {
        {"2=20170602161500", orderTime, stamped},
        {"2= 20170602161500 ", orderTime, stamped},
        {"2=2017", orderTime, Now},
        {"2=20171302161500", orderTime, Now},
        {"3=20170231000000", procTime, Now},
        {"99.-12=20170602250000", closeTime, 0},
        {"99.-12=2017060216150x", closeTime, 0},
        {"50=20170602161500\r\nExecTime=20180101000000", execTime, stamped},
        {"ExecTime=20170602161500", execTime, stamped},
        {"execTIME=20170602161500", execTime, stamped},
        // "50" has a line, so the older key is not consulted.
        {"50=\r\nExecTime=20170602161500", execTime, 0},
    };
    for (const Case& c : cases) {
        StoredBlank blank;
        blank.LoadFromText(c.Text);
        EXPECT_EQ(c.Field(blank), c.Expected) << c.Text;
    }
}

TEST_F(BlankTextTest, NamesMatchRegardlessOfLetterCase) {
    StoredBlank blank;
    // The item I1500x splits into minute 15, second 00 and the text "x", added to the hour 16 from
    // the item before it.
    blank.LoadFromText("h.count=2\r\nh.0=H2017060216\r\nh.1=I1500x\r\n");
    EXPECT_EQ(FieldsOf(blank).History, std::vector<std::string>{"20170602161500|x"});
}

TEST_F(BlankTextTest, ExecTimeIsNeverWrittenUnderItsOlderName) {
    StoredBlank blank;
    blank.LoadFromText("ExecTime=20170602161500");
    // The value came in under the older name, so finding it under "50" shows that saving moves it
    // to the current key.
    const std::string text = blank.SaveToText();
    EXPECT_NE(text.find("50=20170602161500\r\n"), std::string::npos);
    EXPECT_EQ(text.find("ExecTime"), std::string::npos);
}

TEST_F(BlankTextTest, AnEmptyHistoryWritesNoHistoryKeys) {
    StoredBlank blank;
    const std::string text = blank.SaveToText();
    // The leading line break ties the search to the start of a line, so an "H." inside some value
    // would not match.
    EXPECT_EQ(text.find("\r\nH."), std::string::npos) << text;
    blank.GetHistory().Add("x", At(2020, 1, 1, 10, 59, 30));
    blank.GetHistory().Add("y", At(2020, 1, 1, 11, 0, 10));
    // An hour item is written when the hour changes: 10:59:30 and 11:00:10 are 40 seconds apart
    // but need H2020010110 and H2020010111. The count is of items, not entries, hence 4 for two
    // entries.
    EXPECT_NE(blank.SaveToText().find(
                  "H.Count=4\r\nH.0=H2020010110\r\nH.1=I5930x\r\nH.2=H2020010111\r\nH.3=I0010y\r\n"),
              std::string::npos);
}

TEST_F(BlankTextTest, HistoryKeysFromHostileTexts) {
    struct Case {
        const char* What;
        const char* Text;
        std::vector<std::string> Expected;
    };
    // An absent item reads as empty and adds no entry, so the items after it still load. A minute
    // item with no hour item before it counts from time zero, so I0001a alone becomes 1899-12-30
    // 00:00:01. Item names must match exactly as numbered: H.00 is not H.0, which leaves I0002b
    // without an hour in the last case.
    const Case cases[] = {
        {"a count far beyond the lines",
         "H.Count=2000000000\r\nH.0=H2017060216\r\nH.1=I0001a",
         {"20170602160001|a"}},
        {"a negative count", "H.Count=-1\r\nH.0=H2017060216\r\nH.1=I0001a", {}},
        {"a missing item", "H.Count=3\r\nH.0=H2017060216\r\nH.2=I0001a", {"20170602160001|a"}},
        {"items beyond the count", "H.Count=1\r\nH.0=I0001a\r\nH.1=I0002b", {"18991230000001|a"}},
        {"the first of two lines of an item",
         "H.Count=2\r\nH.1=I0001a\r\nH.0=H2017060216\r\nH.1=I0002b",
         {"20170602160001|a"}},
        {"item names with leading zeros or signs",
         "H.Count=2\r\nH.00=H2017060216\r\nH.+1=I0001a\r\nH.1=I0002b",
         {"18991230000002|b"}},
    };
    for (const Case& c : cases) {
        StoredBlank blank;
        blank.LoadFromText(c.Text);
        EXPECT_EQ(FieldsOf(blank).History, c.Expected) << c.What;
    }
}

TEST_F(BlankTextTest, AHistoryThatCannotExistFailsTheLoad) {
    // Hour 24 and month 13 do not exist. In the third text each item can be read, but 99 minutes
    // and 99 seconds after 23:00 on 9999-12-31 falls in the year 10000, which a four-digit year
    // cannot hold. Such a history throws, where a bad ordinary value would just read as its
    // default.
    for (const char* text : {"H.Count=1\r\nH.0=H2017060224", "H.Count=1\r\nH.0=H2017130216",
                             "H.Count=2\r\nH.0=H9999123123\r\nH.1=I9999x"}) {
        StoredBlank blank;
        EXPECT_THROW(blank.LoadFromText(text), HistoryLoadError) << text;
    }
}

TEST_F(BlankTextTest, ATimeNoStampCanExpressIsLeftOutAndReadsAsTheDefault) {
    StoredBlank blank;
    blank.SetExecTime(std::numeric_limits<double>::quiet_NaN());
    // A billion days is more than two million years ahead, far outside a four-digit year.
    blank.SetProcTime(1e9);
    const std::string text = blank.SaveToText();
    EXPECT_EQ(text.find("\r\n50="), std::string::npos);
    EXPECT_EQ(text.find("\r\n3="), std::string::npos);
    StoredBlank again;
    again.LoadFromText(text);
    // The two absent lines come back as different defaults, zero for key 50 and the fixed current
    // time for key 3, so such a value does not survive a save and load.
    EXPECT_EQ(again.GetExecTime(), 0);
    EXPECT_EQ(again.GetProcTime(), Now);
}

// Random field values and histories: what is saved reads back to the same
// values (times to the second) and saves to the very same text.
TEST_F(BlankTextTest, SavedBlanksReadBackToTheSameValuesAndText) {
    // The fixed seed repeats the same sequence of raw numbers on each run, so a failing iteration
    // can be reproduced.
    std::mt19937 random(20240305);
    std::uniform_int_distribution<std::int32_t> anyInt(std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max());
    std::uniform_int_distribution<int> small(-3, 9);
    std::uniform_real_distribution<double> anyTime(At(1800, 1, 1, 0, 0, 0), At(2200, 1, 1, 0, 0, 0));
    // History times from 1899-12-30 on: the history's compact form places
    // entries of earlier days by plain day arithmetic, off the calendar.
    std::uniform_real_distribution<double> historyTime(0, At(2200, 1, 1, 0, 0, 0));
    // Starts at the space character, which keeps out CR, LF and NUL; these would end the value
    // early and the text could not read back the same. The distribution is over int because the
    // standard does not allow character types there.
    std::uniform_int_distribution<int> printable(0x20, 0xFF);
    // About half the values span the full 32-bit range and the rest stay between -3 and 9, so
    // small and negative numbers such as -1 turn up often.
    const auto integer = [&] { return random() % 2 ? anyInt(random) : small(random); };
    // One time in five is exactly zero, the value that saves as 18991230000000; the range also
    // includes negative day numbers, for dates before 1899-12-30.
    const auto time = [&] { return random() % 5 ? anyTime(random) : 0.0; };
    for (int iteration = 0; iteration < 300; ++iteration) {
        StoredBlank blank;
        blank.SetPriorityKey(integer());
        blank.SetStatus(integer());
        blank.SetOrderDuration(integer());
        blank.SetProcTime(time());
        blank.SetExecTime(time());
        blank.SetStored(integer(), time(), integer(), integer(), time());
        const double start = historyTime(random);
        for (int n = static_cast<int>(random() % 8); n > 0; --n) {
            // Lengths run from 0 to 11, so entries with an empty text are covered too.
            std::string text(random() % 12, ' ');
            for (char& c : text)
                c = static_cast<char>(printable(random)); // "=", "|" and Cyrillic included
            // Entries lie up to 19999 seconds, about five and a half hours, after the start and in
            // no sorted order, so the hour can change in either direction between neighbours.
            blank.GetHistory().Add(text, start + static_cast<double>(random() % 20000) * kSecond);
        }
        const std::string saved = blank.SaveToText();
        // Loading into a new blank keeps values left in the first one from hiding a key that was
        // not saved or not read.
        StoredBlank fresh;
        fresh.LoadFromText(saved);
        ASSERT_EQ(FieldsOf(fresh), FieldsOf(blank)) << saved;
        ASSERT_EQ(fresh.SaveToText(), saved);
    }
}

// Texts put together from the keys, the values and the line ends the reader
// must survive: each either loads, or fails as a history that cannot exist;
// what loaded saves to a text that reads back to itself.
TEST_F(BlankTextTest, HostileTextsLoadToDefaultsOrFailAsAHistory) {
    const std::array<std::string_view, 14> names = {"0",        "1",     "2",      "3",      "50",
                                                    "ExecTime", "99.-1", "99.-10", "99.-12", "14",
                                                    "H.Count",  "H.0",   "h.1",    "H.2"};
    const std::array<std::string_view, 14> values = {
        "",       "abc",           "2017",           "20171302000000",
        "-1",     "2147483648",    "99999999999999", "H2017060216",
        "I1500x", "I15",           "H2017060224",    "H0000000000",
        "I-1-1y", "20170602161500"};
    // The last two do not end a line: after a NUL or "=" the next name and value run on as part of
    // the current value. The NUL needs its explicit length, or the view would be empty.
    const std::array<std::string_view, 5> ends = {"\r\n", "\r", "\n", std::string_view("\0", 1), "="};
    std::mt19937 random(7);
    for (int iteration = 0; iteration < 2000; ++iteration) {
        std::string text;
        for (int n = static_cast<int>(random() % 12); n > 0; --n) {
            text += names[random() % names.size()];
            text += '=';
            // One value in four is a random unsigned 32-bit number, which can exceed the signed
            // range and must then read as the default.
            text += random() % 4 ? values[random() % values.size()] : std::to_string(random());
            text += ends[random() % ends.size()];
        }
        StoredBlank blank;
        try {
            blank.LoadFromText(text);
        } catch (const HistoryLoadError&) {
            // Only this exception is accepted as a refusal; another type escapes the handler and
            // fails the test.
            continue;
        }
        // The saved text is compared, not the input, because loading replaces bad values by
        // defaults. Saving must settle after one pass: loading its own output gives the same bytes
        // again.
        const std::string saved = blank.SaveToText();
        ASSERT_EQ(Loaded(saved), saved) << text;
    }
}

// Money is counted in units of 0.0001 and written with five decimals, so 125000 units give
// 12.50000. An empty text value writes no line, and a "=" inside a value stays as it is, since
// only the first one on a line separates.
TEST(KeyValueText, ValuesAreWrittenInTheirFormats) {
    KeyValueText text;
    text.Put(IntegerKey{"i", 0}, -42);
    text.Put(StampKey{"s", StampDefault::Zero}, 0.0);
    text.Put(MoneyKey{"m", Money()}, Money::fromUnits(125000));
    text.Put(TextKey{"t"}, "a=b");
    text.Put(TextKey{"gone"}, "");
    EXPECT_EQ(text.Text(), "i=-42\r\ns=18991230000000\r\nm=12.50000\r\nt=a=b\r\n");
    text.Put(IntegerKey{"I", 0}, 7); // replaces the line in place, under the name as now given
    EXPECT_EQ(text.Text(), "I=7\r\ns=18991230000000\r\nm=12.50000\r\nt=a=b\r\n");
    // Putting an empty value over an existing one removes its line.
    text.Put(TextKey{"t"}, "");
    EXPECT_FALSE(text.HasLine("t"));
}

// Keys read in the order the text has them are found on the line after the
// last one found; that line must still be the one a look-up answers, also
// where a name stands twice and the later line follows the last found.
TEST(KeyValueText, KeysReadInTextOrderFindTheFirstLineOfTheirName) {
    // The two traps are X=3, which directly follows y although x=1 is the first line of that name,
    // and H.1=b, which directly follows H.0 although H.1=early stands above it. A reader that
    // accepted the next matching line unchecked would answer 3 and b.
    const KeyValueText text(
        "x=1\r\ny=2\r\nX=3\r\nz=4\r\nH.Count=3\r\nH.1=early\r\nH.0=a\r\nH.1=b\r\nH.2=c\r\n");
    EXPECT_EQ(text.Get(TextKey{"y"}), "2");
    EXPECT_EQ(text.Get(TextKey{"x"}), "1");
    // Asks for the same name twice, so the search must also work when the wanted line is the last
    // one found rather than the one after it.
    EXPECT_EQ(text.Get(TextKey{"x"}), "1");
    EXPECT_EQ(text.Get(TextKey{"z"}), "4");
    // The list is put together by item number, not by line position: H.0, H.1 and H.2 give a,
    // early and c.
    EXPECT_EQ(text.Get(ListKey{"H"}).text(), "a\r\nearly\r\nc\r\n");
    EXPECT_EQ(text.Get(TextKey{"h.1"}), "early");
    EXPECT_EQ(text.Get(TextKey{"h.2"}), "c");
}

TEST(KeyValueText, MoneyReadsAsADecimalNumberWithAPoint) {
    // The default of -1 unit equals none of the valid results below, so a fallback cannot pass for
    // a parsed number.
    const MoneyKey key{"25", Money::fromUnits(-1)};
    EXPECT_EQ(KeyValueText("25=12.5").Get(key), Money::fromUnits(125000));
    // Blanks around the number are accepted, and 0.00010 is exactly one unit.
    EXPECT_EQ(KeyValueText("25= 0.00010 ").Get(key), Money::fromUnits(1));
    EXPECT_EQ(KeyValueText("25=abc").Get(key), Money::fromUnits(-1));
    // A comma is not taken as the decimal separator, and the value is rejected as a whole rather
    // than read as 12.
    EXPECT_EQ(KeyValueText("25=12,5").Get(key), Money::fromUnits(-1));
    EXPECT_EQ(KeyValueText("").Get(key), Money::fromUnits(-1));
}

TEST(KeyValueText, ATextValueEndsAtItsFirstLineBreakOrNul) {
    // Without the cut, the rest of the value would become a line of its own and set key 1. The NUL
    // case passes its length of 9, as a plain literal would already end at the NUL.
    for (std::string_view value : {std::string_view("a\r\n1=999"), std::string_view("a\r1=999"),
                                   std::string_view("a\n1=999"), std::string_view("a\0\r\n1=999", 9)}) {
        KeyValueText text;
        text.Put(TextKey{"5"}, value);
        EXPECT_EQ(text.Text(), "5=a\r\n");
    }
    KeyValueText list;
    StringList items;
    // Added as one item, so the count stays 1 and the part after the line break is dropped.
    items.add("x\r\n1=999");
    list.Put(ListKey{"17"}, items);
    EXPECT_EQ(list.Text(), "17.Count=1\r\n17.0=x\r\n");
}

TEST(KeyValueText, ListsKeepTheirCountEmptyItemsAndOrder) {
    StringList items;
    for (const char* item : {"a", "", "F=b", ""})
        items.add(item);
    KeyValueText text;
    text.Put(ListKey{"99.-7"}, items);
    // Empty items get no line, but the count of 4 keeps their places: items 1 and 3 are missing
    // here and read back as empty, including the one at the end.
    EXPECT_EQ(text.Text(), "99.-7.Count=4\r\n99.-7.0=a\r\n99.-7.2=F=b\r\n");
    // The extra line in front means the list does not begin at the first line of the text it is
    // read from.
    const StringList back = KeyValueText("0=0\r\n" + text.Text()).Get(ListKey{"99.-7"});
    EXPECT_EQ(back.text(), "a\r\n\r\nF=b\r\n\r\n");
    // A count is never taken beyond the lines of the text.
    EXPECT_EQ(KeyValueText("x.Count=2000000000\r\nx.1=b").Get(ListKey{"x"}).text(), "\r\nb\r\n");

    // Items just written are found, and replaced where they stand.
    EXPECT_EQ(text.Get(TextKey{"99.-7.2"}), "F=b");
    EXPECT_TRUE(text.HasLine("99.-7.0"));
    text.Put(TextKey{"99.-7.0"}, "c");
    EXPECT_EQ(text.Text(), "99.-7.Count=4\r\n99.-7.0=c\r\n99.-7.2=F=b\r\n");

    StringList shorter;
    shorter.add("z");
    // Item 2 of the longer list has to disappear along with the changed count, or a later reader
    // could find a leftover line.
    text.Put(ListKey{"99.-7"}, shorter); // the earlier list's other items go
    EXPECT_EQ(text.Text(), "99.-7.Count=1\r\n99.-7.0=z\r\n");
    // Without a count line the list is empty.
    EXPECT_EQ(KeyValueText("x=1").Get(ListKey{"x"}).count(), 0u);
}

TEST(KeyValueText, BuffersGiveTheTextUpToTheLengthOrTheFirstNul) {
    // The literal holds five text bytes, two NULs and then more characters, so reading with its
    // full size must stop at the first NUL.
    const char bytes[] = "1=5\r\n\0\0garbage";
    EXPECT_EQ(kv::blank::TextFromBuffer(nullptr, 5), std::nullopt);
    EXPECT_EQ(kv::blank::TextFromBuffer(bytes, 0), std::nullopt);
    EXPECT_EQ(kv::blank::TextFromBuffer(bytes, -1), std::nullopt);
    EXPECT_EQ(kv::blank::TextFromBuffer(bytes, 3), "1=5");
    EXPECT_EQ(kv::blank::TextFromBuffer(bytes, sizeof bytes), "1=5\r\n");
    // Starts right on a NUL, which gives an empty text and not nullopt; nullopt is for a null
    // pointer or a length of zero or less.
    EXPECT_EQ(kv::blank::TextFromBuffer(bytes + 5, 3), "");

    std::array<char, 6> area{'-', '-', '-', '-', '-', '-'};
    std::int32_t length = -1;
    // The text needs 3 + 2 + 3 = 8 bytes and the area has 6. The call fails without writing a
    // byte, yet reports the needed length, so a caller can come back with a larger area.
    EXPECT_FALSE(kv::blank::TextToBuffer("1=5\r\n0=1", std::span<char>(area), length));
    EXPECT_EQ(length, 8);
    EXPECT_EQ(std::string(area.data(), area.size()), "------");
    EXPECT_FALSE(kv::blank::TextToBuffer("1=5", std::span<char>(), length));
    EXPECT_EQ(length, 3);
    EXPECT_TRUE(kv::blank::TextToBuffer("1=5", std::span<char>(area), length));
    EXPECT_EQ(length, 3);
    // No terminating NUL is written: the bytes after the text keep their old content, and the
    // length alone tells where it ends.
    EXPECT_EQ(std::string(area.data(), area.size()), "1=5---");
}

namespace {

// A minimal blank class for the plugin, whose created objects load the stored bytes, so a creation
// message runs the whole path from the host's buffer to LoadFromText.
class StoredBlankClass : public kv::blank::tRMTBlankClass {
public:
    std::int32_t GetPaymentType() const override { return 10; }
    const char* GetTypeName() const override { return "Stored"; }
    std::string DescribeBlankText(const char*, std::int32_t) const override { return {}; }
    kv::plugin::ObjectRef Create(std::uint32_t hostReference, std::uint32_t session, std::int32_t high,
                                 std::int32_t low) const override {
        return Make<Created>(hostReference, session, high, low);
    }

private:
    class Created : public tRMTBlank {
    public:
        using tRMTBlank::tRMTBlank;
        // The return value stays true even with no text; a history that cannot exist leaves this
        // method as an exception.
        bool LoadFromBuffer(const char* data, std::int32_t length) override {
            if (const auto text = kv::blank::TextFromBuffer(data, length)) LoadFromText(*text);
            return true;
        }
    };
};

} // namespace

// The history's failure reaches the host as a refused creation.
TEST(BlankTextCreation, AStoredTextWithAnImpossibleHourIsRefusedWithNothingRegistered) {
    StoredBlankClass blanks;
    kv::testing::ScopedModule registration{&blanks};
    std::int32_t result = -1;
    ASSERT_TRUE(kv::plugin::Initialize(1, nullptr, nullptr, nullptr, &result));
    // Sends one creation message with the stored text and returns the new object's handle from
    // offset 33, or 0 when creation was refused; the code lands in result through the capture.
    const auto create = [&](std::string_view stored) {
        kv::testing::MessageBuffer msg(256);
        msg.put<std::uint32_t>(9, 500);
        msg.put<std::int32_t>(17, 5);
        msg.PutArea(25, 29, 64, stored);
        const bool created = kv::plugin::ProcessMessage(0, 2, msg.data(), &result);
        return created ? msg.get<std::uint32_t>(33) : 0u;
    };

    EXPECT_EQ(create("99.-1=5\r\nH.Count=2\r\nH.0=H2017060224\r\nH.1=I0000x\r\n"), 0u);
    EXPECT_EQ(result, 201);
    EXPECT_EQ(kv::plugin::ObjectManager()->Count(), 0u);

    // A text beyond the length the module reads is refused the same way; an
    // area beyond it that holds a short text is not.
    for (const bool tooLong : {true, false}) {
        // Both areas are one byte over the limit. Filled with x the text itself is too long, while
        // filled with NULs it ends after the nine bytes put in front.
        std::string area(kv::blank::kMaxStoredTextLength + 1, tooLong ? 'x' : '\0');
        area.replace(0, 9, "99.-1=5\r\n");
        kv::testing::MessageBuffer msg(37 + area.size());
        msg.put<std::uint32_t>(9, 500);
        msg.put<std::int32_t>(17, 5);
        // The area begins at 37, directly behind the four-byte handle that the reply places at
        // offset 33.
        msg.PutArea(25, 29, 37, area);
        const bool created = kv::plugin::ProcessMessage(0, 2, msg.data(), &result);
        EXPECT_EQ(created, !tooLong);
        EXPECT_EQ(result, tooLong ? 201 : 0);
        EXPECT_EQ(kv::plugin::ObjectManager()->Count(), tooLong ? 0u : 1u);
        // Releases the object created in this round, so it does not stay registered for the steps
        // that follow.
        if (created) kv::plugin::ObjectManager()->FreeObject(msg.get<std::uint32_t>(33));
    }

    // The same text as the refused one except for hour 23 in place of 24, which shows that the
    // hour alone caused the refusal.
    const std::uint32_t handle = create("99.-1=5\r\nH.Count=2\r\nH.0=H2017060223\r\nH.1=I0000x\r\n");
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(result, 0);
    // The cast is unchecked and relies on StoredBlankClass creating nothing but types derived from
    // tRMTBlank.
    auto blank = std::static_pointer_cast<tRMTBlank>(kv::plugin::ObjectManager()->FindBlank(handle));
    ASSERT_TRUE(blank);
    // Status 5 differs from the default of 2, so it can only have come from the stored text.
    EXPECT_EQ(blank->GetStatus(), 5);
    // Counts entries, not stored items: the hour item and the minute item together make one.
    EXPECT_EQ(blank->GetHistory().Count(), 1);
}
