#include "blank/key_value_text.h"
#include "blank/key_value_writer.h"
#include "rtl/cp1251.h"

#include <gtest/gtest.h>
#include <string>
#include <string_view>

using namespace kv::literals;
using kv::Money;
using kv::StringList;
using kv::blank::IntegerKey;
using kv::blank::KeyValueText;
using kv::blank::KeyValueWriter;
using kv::blank::LinesKey;
using kv::blank::ListKey;
using kv::blank::MoneyKey;
using kv::blank::StampDefault;
using kv::blank::StampKey;
using kv::blank::TextKey;

namespace {

StringList Items(std::initializer_list<std::string_view> items) {
    StringList list;
    for (const std::string_view item : items)
        list.add(std::string(item));
    return list;
}

// The writer a blank saves through must write what the editable text writes
// for the same keys put once each into a fresh text: the formats live in two
// places, and stored texts must not change with the one that wrote them.
TEST(KeyValueWriter, WritesWhatAFreshEditableTextWritesForEachKind) {
    const auto both = [](const auto& put) {
        KeyValueText text;
        KeyValueWriter writer(4); // a room too small: the buffer grows on the way
        put(text);
        put(writer);
        return std::pair{text.Text(), std::string(writer.Text())};
    };
    const auto check = [&](std::string_view what, const auto& put) {
        const auto [expected, written] = both(put);
        EXPECT_EQ(written, expected) << what;
    };
    check("integers", [](auto& t) {
        t.Put(IntegerKey{"0", 0}, 0);
        t.Put(IntegerKey{"99.-10", 0}, -2147483647 - 1);
    });
    check("stamps", [](auto& t) {
        t.Put(StampKey{"2", StampDefault::ReadTime}, 46005.6875);
        t.Put(StampKey{"50", StampDefault::Zero}, 0.0);
        t.Put(StampKey{"51", StampDefault::Zero}, -0.0);
        t.Put(StampKey{"52", StampDefault::Zero}, -1.25);  // before the zero: the fraction runs the other way
        t.Put(StampKey{"bad", StampDefault::Zero}, 1e300); // no stamp: no line
    });
    check("money", [](auto& t) {
        t.Put(MoneyKey{"23", Money()}, Money::fromUnits(125000));
        t.Put(MoneyKey{"24", Money()}, Money::fromUnits(-1));
    });
    // Values are copied eight bytes a step, the last step overlapping: a
    // break at every place in and around those steps, each of the three.
    for (const char brk : {'\r', '\n', '\0'})
        for (std::size_t length = 1; length <= 19; ++length)
            for (std::size_t at = 0; at <= length; ++at) {
                std::string value(length, 'v');
                if (at < length) value[at] = brk;
                check("break " + std::to_string(int{brk}) + " at " + std::to_string(at) + " of " +
                          std::to_string(length),
                      [&](auto& t) { t.Put(TextKey{"k"}, value); });
            }
    check("texts", [](auto& t) {
        t.Put(TextKey{"8"}, "Иванов Иван Иванович, дом 12 = квартира 7"_w);
        t.Put(TextKey{"empty"}, "");
        t.Put(TextKey{"cr"}, "ab\rcd");
        t.Put(TextKey{"lf"}, std::string_view("abcdefghijklmnop\nq"));
        t.Put(TextKey{"nul"}, std::string_view("abcdefgh\0ijk", 12));
        t.Put(TextKey{"lead"}, "\r\nafter");
        t.Put(TextKey{"high"}, "\x0E\x1F\x7F\x80\xFF\x0E\x0E\x0E\x0E");
    });
    check("lists", [](auto& t) {
        t.Put(ListKey{"F"}, Items({"ACCOUNT_STATUS=Активен"_w, "", "x\r\n1=999", "last"}));
        t.Put(ListKey{"none"}, StringList());
        t.Put(LinesKey{"17"}, "first\r\n\r\nthird\nfourth");
    });
    check("items from pieces", [](auto& t) {
        typename std::decay_t<decltype(t)>::ListWriter list(t, ListKey{"H"}, 4);
        list.Add({"H", "2026121416"});
        list.Add({"I", "0000", "Взят оператором 7"_w});
        list.Add({"I", "", ""});
        list.Add({"I", "01\n00", "after the break"});
    });
}

TEST(KeyValueWriter, MoreItemsThanCountedIsTheCallersFault) {
    KeyValueWriter writer;
    KeyValueWriter::ListWriter list(writer, ListKey{"H"}, 1);
    list.Add({"a"});
    EXPECT_THROW(list.Add({"b"}), std::logic_error);
    EXPECT_EQ(std::move(writer).TakeText(), "H.Count=1\r\nH.0=a\r\n");
}

} // namespace
