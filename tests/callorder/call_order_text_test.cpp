/*
 * Checks how a call order is stored as text of key and value lines, and how a stored text is
 * described in one line for a list. Hostless orders load a text, save it and have single lines
 * picked out of the result. Fixed cases cover formats, older keys and damaged values; two seeded
 * random tests then demand that whatever was saved reads back to the same text. The description
 * tests add an order class and a simulated host, since the host's dialling prefix decides which
 * part of a number is the place's code.
 */
#include "blank/key_value_text.h"
#include "blank/time_points.h"
#include "callorder/call_order_blank.h"
#include "callorder/call_order_fields.h"
#include "platform/clock.h"
#include "plugin/module_fixture.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"
#include "rtl/text.h"

#include <array>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <variant>
#include <vector>

using namespace kv::literals;
using kv::Money;
using kv::StringList;
using kv::callorder::tCallOrderField;
using kv::callorder::tCustomMTF5;
using kv::callorder::tValueKind;
using kv::callorder::tWriteWhen;
using kv::testing::At;

namespace {

// A scratch order with no host: what it writes comes from its fields alone.
class StoredOrder : public tCustomMTF5 {
public:
    StoredOrder() : tCustomMTF5(0, 0, -1, -1) {}
};

// The call-order lines of a text (those after the base blank's), in order.
std::vector<std::string> OrderLines(const std::string& text) {
    // Key 4 is the first call-order key, so everything from its line on is kept, including lines
    // with other keys. A text without that key gives an empty result.
    StringList lines;
    lines.setText(text);
    std::vector<std::string> result;
    bool after = false;
    for (std::size_t i = 0; i < lines.count(); ++i) {
        after = after || lines.names(i) == "4";
        if (after) result.push_back(lines[i]);
    }
    return result;
}

std::string Line(const std::string& text, std::string_view key) {
    StringList lines;
    lines.setText(text);
    const auto index = lines.indexOfName(key);
    // The marker tells a missing line from one whose value is empty.
    return index ? lines[*index] : std::string("(none)");
}

template <class T>
bool Same(const T& a, const T& b) {
    // The choice is made at compile time, so a string list needs no equality operator of its own
    // and is compared by its text.
    if constexpr (std::is_same_v<T, StringList>)
        return a.text() == b.text();
    else
        return a == b;
}

class CallOrderTextTest : public ::testing::Test {
protected:
    // Declared before the clock override, which is initialised from it.
    const double Now = At(2026, 12, 14, 12, 0, 0);
    kv::platform::ScopedClockOverride Clock{Now};
};

TEST_F(CallOrderTextTest, AFreshOrderWritesOnlyItsAlwaysKeys) {
    StoredOrder order;
    // These keys are written even at their defaults; empty texts, zero sums and unset times leave
    // no line.
    EXPECT_EQ(OrderLines(order.SaveToText()),
              (std::vector<std::string>{"4=-1", "26=-1", "30=0", "99.0=0", "99.-5=-1", "62=0", "63=0"}));
}

TEST_F(CallOrderTextTest, KeysAreWrittenInTheirOrderAndFormats) {
    StoredOrder order;
    order.LoadFromText("4=2\r\n5= МОСКВА \r\n6=495\r\n7=1, 2\r\n12=3\r\n16=x y\r\n17.Count=3\r\n17.0=a\r\n"
                       "17.2=c\r\n18=8495\r\n20=20261214123000\r\n22=125\r\n23=1.5\r\n25=12.5\r\n26=3\r\n"
                       "27=NORTH\r\n30=9\r\n99.0=129\r\n99.-5=2\r\n99.-6= RUB \r\nF.Count=1\r\n"
                       "F.0=ACCOUNT_STATUS=ok\r\n61=X\r\n62=5\r\n63=3\r\n"_w);
    // The count says three lines, so the missing 17.1 is read as an empty one. Saving keeps the
    // count at 3 and again leaves out the empty line.
    EXPECT_EQ(order.GetNotes(), "a\r\n\r\nc\r\n");
    // The field holds all eight bits, but saving clears the top one: 129 less 128 is written as 1.
    EXPECT_EQ(order.GetAccountFixed(), 129) << "a stored value is kept as one byte";
    EXPECT_EQ(order.GetCurrencyName(), "RUB");
    // One whole unit of money is 10000 units, so 12.5 is 125000. The text shows five decimals
    // although only four are held.
    EXPECT_EQ(order.GetSummB(), Money::fromUnits(125000));
    EXPECT_EQ(order.GetInfoValues()[0], "ACCOUNT_STATUS=ok");
    // The whole list is compared, so a line too many or in the wrong place fails as well as a
    // wrong value.
    EXPECT_EQ(OrderLines(order.SaveToText()), (std::vector<std::string>{"4=2",
                                                                        std::string("5=МОСКВА"_w),
                                                                        "6=495",
                                                                        "7=1,2",
                                                                        "12=3",
                                                                        "16=x,y",
                                                                        "17.Count=3",
                                                                        "17.0=a",
                                                                        "17.2=c",
                                                                        "18=8495",
                                                                        "20=20261214123000",
                                                                        "22=125",
                                                                        "23=1.50000",
                                                                        "25=12.50000",
                                                                        "26=3",
                                                                        "27=NORTH",
                                                                        "30=9",
                                                                        "99.0=1",
                                                                        "99.-5=2",
                                                                        "99.-6=RUB",
                                                                        "F.Count=1",
                                                                        "F.0=ACCOUNT_STATUS=ok",
                                                                        "61=X",
                                                                        "62=5",
                                                                        "63=3"}));
}

TEST_F(CallOrderTextTest, OlderKeysAreReadOnlyWhenTheNewOnesHaveNoLine) {
    struct Case {
        std::string_view Text;
        std::string Service;
        std::int32_t Value, Flags;
    };
    // What decides is whether the new key has a line, not whether its value is good. In the second
    // case 63=abc is unreadable and gives 0, not the 1 of the older key; in the third an empty 61
    // still hides PriorService. The order of the lines does not matter.
    const Case cases[] = {
        {"PriorService=X\r\nPriorServValue=4\r\nServFlagsValue=1\r\n", "X", 4, 1},
        {"PriorService=X\r\n61=Y\r\nPriorServValue=4\r\n62=6\r\n63=abc\r\nServFlagsValue=1\r\n", "Y", 6, 0},
        {"61=\r\nPriorService=X\r\n", "", 0, 0},
    };
    for (const Case& c : cases) {
        StoredOrder order;
        order.LoadFromText(c.Text);
        EXPECT_EQ(order.GetPriorService(), c.Service) << c.Text;
        EXPECT_EQ(order.GetPriorServValue(), c.Value) << c.Text;
        EXPECT_EQ(order.GetServFlagsValue(), c.Flags) << c.Text;
        // After one load and save the older key is gone from the text.
        EXPECT_EQ(Line(order.SaveToText(), "PriorService"), "(none)");
    }
}

TEST_F(CallOrderTextTest, TheInformationTextIsReadAndNeverWritten) {
    StoredOrder order;
    order.LoadFromText("99.-7.Count=2\r\n99.-7.0=<b>\r\n99.-7.1=</b>\r\n");
    EXPECT_EQ(order.GetInfoHtml(), "<b>\r\n</b>\r\n");
    EXPECT_EQ(Line(order.SaveToText(), "99.-7.Count"), "(none)");
    // A load replaces the earlier state, so the information text from the first load must not
    // survive this one.
    order.LoadFromText("4=1");
    EXPECT_EQ(order.GetInfoHtml(), "") << "a text without the lists empties them";
    EXPECT_EQ(order.GetNotes(), "");
    EXPECT_TRUE(order.GetInfoValues().empty());
}

// Damaged stored texts: the damaged value takes its default, every other
// field is kept.
TEST_F(CallOrderTextTest, BadValuesFallBackAndKeepTheOtherFields) {
    struct Case {
        std::string_view Line;
        std::string_view Key;
        std::string Saved; // the key's line after loading, "(none)" when absent
    };
    // Sums are held to four decimals: 0.00004 is less than half a unit and vanishes, while 0.00005
    // is exactly half and becomes 0.00010. An overflowing key 4 gives 0, not the -1 of a fresh
    // order, whereas 26 and 99.-5 do return to -1. For 99.0, 300 less 256 leaves 44 in one byte.
    const Case cases[] = {
        {"23=abc", "23", "(none)"},
        {"24=1e30", "24", "(none)"}, // does not fit
        {"25=99999999999999999999", "25", "(none)"},
        {"25=-3", "25", "(none)"},          // never written unless positive
        {"25=0.00004", "25", "(none)"},     // rounds to 0
        {"25=0.00005", "25", "25=0.00010"}, // rounds half away from zero
        {"4=2147483648", "4", "4=0"},
        {"26=x", "26", "26=-1"},
        {"99.-5=", "99.-5", "99.-5=-1"},
        {"20=20261340000000", "20", "(none)"},
        {"22=-5", "22", "(none)"},
        {"99.0=300", "99.0", "99.0=44"},            // one byte, top bit cleared
        {"17.Count=1000000", "17.Count", "(none)"}, // no lines behind the count
        {"17.Count=-4", "17.Count", "(none)"},
    };
    for (const Case& c : cases) {
        StoredOrder order;
        // Good values stand both before and after the damaged line, which shows that reading
        // neither stops at it nor disturbs what was already read.
        order.LoadFromText(std::string("5=PLACE\r\n") + std::string(c.Line) + "\r\n19=777\r\n63=2\r\n");
        const std::string saved = order.SaveToText();
        EXPECT_EQ(Line(saved, c.Key), c.Saved) << c.Line;
        EXPECT_EQ(order.GetDestPlace(), "PLACE") << c.Line;
        EXPECT_EQ(order.GetNumberB(), "777") << c.Line;
        EXPECT_EQ(order.GetServFlagsValue(), 2) << c.Line;
    }
}

TEST_F(CallOrderTextTest, HundredsOfPhonesAndNoteLinesLoadWhole) {
    std::string phones;
    std::string notes = "17.Count=600\r\n";
    // The phones run from 1000000 to 1000599. They are stored with a blank after each comma, which
    // loading removes.
    for (int i = 0; i < 600; ++i) {
        phones += (i ? ", " : "") + std::to_string(1000000 + i);
        notes += "17." + std::to_string(i) + "=n" + std::to_string(i) + "\r\n";
    }
    StoredOrder order;
    order.LoadFromText("7=" + phones + "\r\n12=" + phones + "\r\n" + notes);
    StringList loaded;
    loaded.setCommaText(order.GetDestPhones());
    ASSERT_EQ(loaded.count(), 600u);
    EXPECT_EQ(loaded[599], "1000599");
    // Both phone lists got the same 600 items, so comparing them checks the second one without
    // parsing it.
    EXPECT_EQ(order.GetLocPhones(), order.GetDestPhones());
    StringList notesRead;
    notesRead.setText(order.GetNotes());
    ASSERT_EQ(notesRead.count(), 600u);
    EXPECT_EQ(notesRead[599], "n599");
}

TEST_F(CallOrderTextTest, ReadingNormalisesStoredPhoneAndItemLists) {
    StoredOrder order;
    // In 7 and 12 blanks separate items just as commas do, and runs of blanks count once. A quoted
    // item keeps its quotes when it needs them. In 15 the empty middle item stays, and the pair of
    // quotes in 16 is a list with one empty item, which differs from an empty list.
    order.LoadFromText("7= 1  2 ,3\r\n12=\"a\"\"b\" c\r\n15=x,,y\r\n16=\"\"\r\n");
    EXPECT_EQ(order.GetDestPhones(), "1,2,3");
    EXPECT_EQ(order.GetLocPhones(), "\"a\"\"b\",c");
    EXPECT_EQ(order.GetSLNotes(), "x,,y");
    EXPECT_EQ(order.GetServices(), "\"\"");
}

TEST_F(CallOrderTextTest, BuffersCarryTheTextOrReportItsSize) {
    StoredOrder order;
    order.SetDestPlace(std::string(300, 'x'));
    const std::string text = order.SaveToText();
    // Filled with a byte that the text does not contain, so even a partial write into the short
    // buffer would show.
    std::vector<char> area(10, '\1');
    std::int32_t length = 10, result = -1;
    // A buffer that is too small is left untouched, and the length is changed from 10 to the size
    // needed.
    EXPECT_FALSE(order.SaveToBuffer(area, length, result));
    EXPECT_EQ(length, static_cast<std::int32_t>(text.size()));
    EXPECT_EQ(area, std::vector<char>(10, '\1'));
    // The length already holds the right size from the call before, yet an area with no room is
    // still refused.
    EXPECT_FALSE(order.SaveToBuffer({}, length, result));
    area.assign(text.size(), '\0');
    EXPECT_TRUE(order.SaveToBuffer(area, length, result));
    EXPECT_EQ(std::string(area.begin(), area.end()), text);
    EXPECT_EQ(result, 0);

    StoredOrder other;
    // A null buffer or a zero size counts as success and loads nothing.
    EXPECT_TRUE(other.LoadFromBuffer(nullptr, 5));
    EXPECT_TRUE(other.LoadFromBuffer(area.data(), 0));
    EXPECT_EQ(other.GetDestPlace(), "");
    EXPECT_TRUE(other.LoadFromBuffer(area.data(), static_cast<std::int32_t>(area.size())));
    EXPECT_EQ(other.GetDestPlace(), std::string(300, 'x'));
}

// Random values of every stored field, each one a value its key keeps:
// saved, loaded and saved again, the fields and the text are the same.
TEST_F(CallOrderTextTest, SavedOrdersReadBackToTheSameFieldsAndText) {
    // A fixed seed makes a failing iteration repeat on the next run.
    std::mt19937 random(20261214);
    std::uniform_int_distribution<std::int32_t> anyInt(std::numeric_limits<std::int32_t>::min(),
                                                       std::numeric_limits<std::int32_t>::max());
    // Starts at 1 because a sum is written only when it is positive; zero sums are mixed in
    // separately below.
    std::uniform_int_distribution<std::int64_t> anyUnits(1, std::int64_t{1} << 60);
    std::uniform_int_distribution<int> printable(0x21, 0xFF);
    // Makes a text of up to nine characters without control characters. With inner set it may
    // contain blanks, but those at the ends are trimmed, since loading would trim them and the
    // comparison would fail.
    const auto text = [&](bool inner) {
        std::string value(random() % 10, ' ');
        for (char& c : value)
            c = inner && random() % 4 == 0 ? ' ' : static_cast<char>(printable(random));
        return value.empty() ? value : std::string(kv::trimBlanks(value));
    };
    const auto stamp = [&] {
        // Three times in four a moment within 100000 days of 1900, otherwise 0 for an unset time.
        // It goes through the stamp text and back so that it holds no fraction the stored form
        // would lose.
        return random() % 4 ? kv::stampToDateTime(
                                  kv::dateTimeToStamp(At(1900, 1, 1, 0, 0, 0) +
                                                      static_cast<double>(random() % 100000000) / 1000),
                                  0)
                            : 0.0;
    };
    for (int iteration = 0; iteration < 300; ++iteration) {
        StoredOrder order;
        // The status, the processing time and a history line are set by hand, so the lines they
        // produce take part in the round trip too.
        order.SetStatus(anyInt(random));
        order.SetProcTime(stamp());
        order.GetHistory().Add(text(true), Now);
        // Walks the order's own field table, so a stored field added there is tested without a
        // change here. The visitor picks a generator by the member's type.
        for (const tCallOrderField& field : tCustomMTF5::Fields()) {
            std::visit(
                [&](auto member) {
                    auto& value = order.*member;
                    using Value = std::decay_t<decltype(value)>;
                    // A text that is not written cannot come back from a load, so such fields are
                    // left empty.
                    const bool keeps = field.When != tWriteWhen::Never;
                    // Fields written only when positive get no negative numbers, because those
                    // would be dropped and read back as 0. The one-byte fields below stay under
                    // 128, as saving clears the top bit.
                    if constexpr (std::is_same_v<Value, std::int32_t>)
                        value =
                            field.When == tWriteWhen::Positive ? std::max(0, anyInt(random)) : anyInt(random);
                    else if constexpr (std::is_same_v<Value, std::uint8_t>)
                        value = static_cast<std::uint8_t>(random() % 128);
                    else if constexpr (std::is_same_v<Value, double>)
                        value = stamp();
                    else if constexpr (std::is_same_v<Value, Money>)
                        value = random() % 3 ? Money::fromUnits(anyUnits(random)) : Money();
                    else if constexpr (std::is_same_v<Value, kv::callorder::tInfoValues>)
                        for (int n = static_cast<int>(random() % 4); n > 0; --n)
                            value.Add(text(false) + "=" + text(true));
                    else if (!keeps)
                        value.clear();
                    else if (field.Kind == tValueKind::CommaList) {
                        // The list builds the comma text itself, so quoting and separators are
                        // already in the form that loading leaves behind.
                        StringList items;
                        for (int n = static_cast<int>(random() % 4); n > 0; --n)
                            items.add(text(true));
                        value = items.commaText();
                    } else if (field.Kind == tValueKind::Lines)
                        value = random() % 2 ? text(true) + "\r\n\r\n" + text(true) + "x\r\n" : "";
                    else
                        value = text(true);
                },
                field.Field);
        }
        const std::string saved = order.SaveToText();
        StoredOrder fresh;
        fresh.LoadFromText(saved);
        for (const tCallOrderField& field : tCustomMTF5::Fields())
            std::visit(
                [&](auto member) {
                    // The fields are compared before the texts, so a failure names the member. A
                    // failed assertion here leaves only the lambda, and the remaining fields are
                    // still compared.
                    ASSERT_TRUE(Same(fresh.*member, order.*member)) << field.Member << '\n' << saved;
                },
                field.Field);
        ASSERT_EQ(fresh.GetStatus(), order.GetStatus());
        // Equal fields are not enough: the second save must also give the same bytes.
        ASSERT_EQ(fresh.SaveToText(), saved);
    }
}

// Texts put together from the call-order keys and values a damaged or hostile
// store may hold: whatever loads saves to a text that reads back to itself.
TEST_F(CallOrderTextTest, HostileTextsSettleAfterOneLoad) {
    // Single values, lists, counts without their lines, lines without their count and an older key
    // are all included, so they meet in random combinations.
    const std::array<std::string_view, 16> names = {
        "4",  "7",  "12",   "15",    "16",      "17.Count", "17.0",         "17.1",
        "23", "25", "99.0", "99.-6", "F.Count", "F.0",      "PriorService", "62"};
    const std::array<std::string_view, 12> values = {
        "",        "abc",        "\"a\"\"b\" c", ",,",
        " x , y ", "1e400",      "-0.00005",     "99999999999999999999",
        "\"",      "2147483648", "N=V",          "12.345675"};
    // A lone carriage return or line feed tests how lines are split. The equals sign ends no line
    // at all, so the next key runs on into the value.
    const std::array<std::string_view, 4> ends = {"\r\n", "\r", "\n", "="};
    std::mt19937 random(9);
    for (int iteration = 0; iteration < 2000; ++iteration) {
        std::string text;
        for (int n = static_cast<int>(random() % 12); n > 0; --n) {
            text += names[random() % names.size()];
            text += '=';
            // One value in four is a plain random number, which may exceed the range of a 32-bit
            // signed field.
            text += random() % 4 ? values[random() % values.size()] : std::to_string(random());
            text += ends[random() % ends.size()];
        }
        StoredOrder order;
        order.LoadFromText(text);
        // The saved text may differ from the input, since damaged values are replaced. What must
        // hold is that a second load and save changes nothing more.
        const std::string saved = order.SaveToText();
        StoredOrder again;
        again.LoadFromText(saved);
        ASSERT_EQ(again.SaveToText(), saved) << text;
    }
}

// A description line: the sides padded to 40 characters, " |", the type part.
std::string Row(std::string sides, const std::string& type) {
    // Taking the larger size matters because resize would otherwise cut sides longer than 40
    // characters.
    sides.resize(std::max<std::size_t>(sides.size(), 40), ' ');
    return sides + " |" + type;
}

// A class of plain call orders: the enquiry classes built on it describe
// their blanks otherwise.
class OrderClass : public kv::callorder::tCustomMTF5Class {
public:
    std::int32_t GetPaymentType() const override { return 10; }
    const char* GetTypeName() const override { return kTypeName.data(); }
    kv::plugin::ObjectRef Create(std::uint32_t reference, std::uint32_t session, std::int32_t high,
                                 std::int32_t low) const override {
        // Creates the plain order type itself, so the description under test is the one of
        // tCustomMTF5.
        return Make<tCustomMTF5>(reference, session, high, low);
    }
    static constexpr std::string_view kTypeName = "Заказ"_w;
};

class DescribeTest : public CallOrderTextTest {
protected:
    std::string Describe(std::string_view text) const {
        return Class.DescribeBlankText(text.data(), static_cast<std::int32_t>(text.size()));
    }
    // Declared before the host, which is given its address and is therefore destroyed first.
    OrderClass Class;
    kv::testing::SimulatedHost Sim{&Class};
};

TEST_F(DescribeTest, DescribesTheSidesTheTypeAndTheMainService) {
    const std::string type(OrderClass::kTypeName);
    struct Case {
        std::string Text, Line;
    };
    // In the second case 8495123456 starts with the prefix 8 and the code 495, so 123456 remains
    // behind the place. In the third there is no key 18, so side A falls back to its first phone,
    // and 123456 lacks the code and stands alone. In the fourth the code is empty, so the number
    // stays whole. The last shows that a long phone and place widen the line instead of being cut,
    // and that a missing phone leaves empty brackets.
    const Case cases[] = {
        // Open: the first phones; closed: the numbers used, the place's code shown as the place.
        {"99.-1=2\r\n12=111,222\r\n18=999\r\n5=PLACE\r\n7=333,444\r\n19=8495123456\r\n",
         "111      -> PLACE (333)" + std::string(18, ' ') + "|" + type},
        {std::string("99.-1=5\r\n12=111\r\n18=999\r\n5=МОСКВА\r\n6=495\r\n7=333\r\n19=8495123456\r\n"_w),
         Row(std::string("999      -> МОСКВА (123456)"_w), type)},
        {std::string("99.-1=6\r\n12=111\r\n6=495\r\n19=123456\r\n61=ЭКСПРЕСС\r\n"_w),
         Row("111      -> 123456", type + "-" + std::string("ЭКСПРЕСС"_w))},
        {"99.-1=5\r\n12=111\r\n5=P\r\n7=3\r\n6=\r\n19=8495\r\n4=3\r\n", Row("111      -> 8495", type)},
        {"12=123456789012\r\n5=" + std::string(40, 'P') + "\r\n",
         "123456789012 -> " + std::string(40, 'P') + " () |" + type},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(c.Text), c.Line) << c.Text;
}

TEST_F(DescribeTest, TheHostsPrefixDecidesWhatIsThePlacesCode) {
    // With prefix 0 the place's code is 0495, so 0495777 shows as the place with 777. The second
    // number starts with 8495, no longer matches and is shown whole without the place.
    Sim.Office().TextParams[111] = "0";
    EXPECT_EQ(Describe("99.-1=5\r\n5=P\r\n6=495\r\n19=0495777\r\n12=1\r\n"),
              Row("1        -> P (777)", std::string(OrderClass::kTypeName)));
    EXPECT_EQ(Describe("99.-1=5\r\n5=P\r\n6=495\r\n19=8495777\r\n12=1\r\n"),
              Row("1        -> 8495777", std::string(OrderClass::kTypeName)));
}

TEST_F(DescribeTest, NothingOrAnUnloadableTextDescribesAsEmpty) {
    // The length of 10 must not be relied on when there is no text behind it.
    EXPECT_EQ(Class.DescribeBlankText(nullptr, 10), "");
    EXPECT_EQ(Describe(""), "");
    // Unlike the damaged field values above, which take defaults, this line makes the whole load
    // fail, and the description is then empty rather than partial.
    EXPECT_EQ(Describe("H.Count=1\r\nH.0=H2017060299\r\n"), "") << "an hour that does not exist";
}

} // namespace
