/*
 * Runs the directory look-ups against a simulated host and checks both what they return and the
 * bytes they send. The fixture fills the office's directory, a test calls a look-up, and the
 * answer arrives in a string list, a string or a small struct. LastInner and I32 then take the
 * last service request apart, which pins record sizes and field offsets as plain numbers. Later
 * tests silence the host, overstate its counts or fill its answers with garbage. The look-ups
 * return a status, 0 for success, except LookupNumberValue, which returns the value itself, or -1
 * when there is none.
 */
#include "module_fixture.h"
#include "plugin/directory_lookups.h"
#include "plugin/service_request.h"
#include "rtl/cp1251.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace kv::plugin {
namespace {

using namespace kv::literals;
using kv::testing::SimulatedHost;

// Copies the list into a vector, so one comparison covers count, order and empty entries together.
std::vector<std::string> Lines(const StringList& list) {
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < list.count(); ++i)
        lines.push_back(list[i]);
    return lines;
}

// Splits a result line back into its fields. Names such as НИЖНИЙ НОВГОРОД contain a space, and
// comparing fields keeps the expectations independent of how the line quotes them.
std::vector<std::string> Items(std::string_view commaText) {
    StringList items;
    items.setCommaText(commaText);
    return Lines(items);
}

// Gives a `_w` literal the type std::string, so it can stand beside plain strings in a braced
// list.
std::string W(std::string_view cp1251) { return std::string(cp1251); }

// Copies the bytes because offsets such as 181 and 193 are not multiples of four. The range is not
// checked: offset + 4 must not exceed the size of `bytes`.
std::int32_t I32(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    std::int32_t value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

class DirectoryLookups : public ::testing::Test {
protected:
    void SetUp() override {
        host::Directories& d = S.Office().Directory;
        // An entry is the code, its comma-separated names, four numbers, the value and the zone.
        // The last one mixes letter case and has an empty middle name, so upper-casing and the
        // keeping of empty names both show in the results.
        d.Codes = {
            {"8495", W("Москва,Зеленоград,Московский"_w), {"100", "109", "02", "03"}, 7, 2},
            {"8831", W("Нижний Новгород"_w), {"", "", "", ""}, 0, 4},
            {"84967", W("москворецк,,Мытищи"_w), {"1", "2", "3", "4"}, 0, 5},
        };
        d.Currencies = {{1, W("Рубль"_w)}, {2, W("Доллар"_w)}};
        // The 300 letters are longer than the name field of an input zone, which forces the cut
        // checked below.
        d.InputZones = {{3, W("Центр"_w)}, {4, std::string(300, 'z')}};
        d.NumberValues["4951234567"] = {5, W("Москва"_w)};
    }

    // The inner record of the last service request as the module sent it.
    std::vector<std::uint8_t> LastInner() const {
        // The outer record holds the inner length at offset 9 and the inner bytes from offset 13.
        // With no service request sent the result is empty, so an assertion on the size stops the
        // test before any offset is read.
        const auto* sent = S.Host.LastOf(RequestCode::rqService);
        if (!sent) return {};
        std::int32_t size;
        std::memcpy(&size, sent->Sent.data() + 9, sizeof size);
        return {sent->Sent.begin() + 13, sent->Sent.begin() + 13 + size};
    }

    SimulatedHost S;
};

TEST_F(DirectoryLookups, CodeGivesNamesNumbersAndZone) {
    StringList places;
    // A leftover line shows that the look-up clears the list before it fills it.
    places.add("stale");
    tCodeLookup info;
    // Of 0x13 just the low half goes out: 0x13 & 0x0F is 3, the value expected at offset 20.
    EXPECT_EQ(LookupCode(0x13, "84967", places, info), 0);
    EXPECT_EQ(Lines(places), (std::vector<std::string>{W("МОСКВОРЕЦК"_w), "", W("МЫТИЩИ"_w)}));
    EXPECT_EQ(info.Numbers, (std::array<std::string, 4>{"1", "2", "3", "4"}));
    EXPECT_EQ(info.Zone, 5);

    const auto inner = LastInner();
    // One entry is prepared: it starts at 193 and takes 506 bytes, and 193 + 506 = 699. Offset 185
    // holds the entry count and 189 the place where the entries start.
    ASSERT_EQ(inner.size(), 699u);
    EXPECT_EQ(I32(inner, 4), 300);
    EXPECT_EQ(I32(inner, 16), -1);
    EXPECT_EQ(I32(inner, 20), 3) << "the base index's low four bits";
    EXPECT_EQ(I32(inner, 181), 0);
    EXPECT_EQ(I32(inner, 185), 1);
    EXPECT_EQ(I32(inner, 189), 193);
    EXPECT_EQ(I32(inner, 193), 506) << "the entry carries its size";

    EXPECT_EQ(LookupCode(0, "8495", places, info), 0);
    EXPECT_EQ(info.Numbers[0], "100");
    EXPECT_EQ(info.Value, 7);
    EXPECT_EQ(info.Zone, 2);
    EXPECT_EQ(places.count(), 3u);
}

// A failed look-up leaves the struct as the caller set it, so the preset zone 9 must survive.
TEST_F(DirectoryLookups, UnknownCodeKeepsTheOutputs) {
    StringList places;
    tCodeLookup info;
    info.Zone = 9;
    EXPECT_NE(LookupCode(0, "999", places, info), 0);
    EXPECT_EQ(places.count(), 0u);
    EXPECT_EQ(info.Zone, 9);
}

TEST_F(DirectoryLookups, PlacesGiveOneLinePerMatchingName) {
    StringList lines;
    EXPECT_EQ(LookupPlaces(2, "МОС"_w, lines), 0);
    // A match on the entry's first name gives the code and that name. A match on a later name puts
    // the first name ahead of it, so МОСКОВСКИЙ comes after МОСКВА, while ЗЕЛЕНОГРАД does not
    // match and is left out. The code loses its leading 8.
    EXPECT_EQ(Lines(lines), (std::vector<std::string>{
                                W("495,МОСКВА"_w),
                                W("495,МОСКВА,МОСКОВСКИЙ"_w),
                                W("4967,МОСКВОРЕЦК"_w),
                            }));
    const auto inner = LastInner();
    // 193 bytes ahead of 101 entries of 158 bytes: 193 + 101 * 158 = 16151. Offset 181 is 1 here
    // and 0 for a look-up by code.
    ASSERT_EQ(inner.size(), 16151u);
    EXPECT_EQ(I32(inner, 181), 1);
    EXPECT_EQ(I32(inner, 189), 193);
    EXPECT_EQ(I32(inner, 193 + 100 * 158), 158) << "101 entries are prepared";

    EXPECT_EQ(LookupPlaces(2, "мос"_w, lines), 0);
    EXPECT_EQ(lines.count(), 3u) << "the search ignores letter case";
}

TEST_F(DirectoryLookups, PercentListsEveryNameOfEveryEntry) {
    StringList lines;
    EXPECT_EQ(LookupPlaces(0, "%", lines), 0);
    // The entries have 3, 1 and 3 names, the empty one counted, which makes 7 lines. Indexes 2, 3
    // and 6 are thus the last lines of the three entries, and the last line of an entry carries
    // all its names.
    ASSERT_EQ(lines.count(), 7u);
    EXPECT_EQ(Items(lines[2]),
              (std::vector<std::string>{"495", W("МОСКВА"_w), W("ЗЕЛЕНОГРАД"_w), W("МОСКОВСКИЙ"_w)}));
    EXPECT_EQ(Items(lines[3]), (std::vector<std::string>{"831", W("НИЖНИЙ НОВГОРОД"_w)}));
    EXPECT_EQ(Items(lines[6]), (std::vector<std::string>{"4967", W("МОСКВОРЕЦК"_w), "", W("МЫТИЩИ"_w)}));
}

TEST_F(DirectoryLookups, PlacesStripTheHostsLongDistancePrefix) {
    // The prefix comes from the host's text parameter 111. With 849 in it, 8831 does not begin
    // with the prefix and stays whole, while 8495 shrinks to 5.
    S.Office().TextParams[111] = "849";
    StringList lines;
    EXPECT_EQ(LookupPlaces(0, "Н"_w, lines), 0);
    EXPECT_EQ(Items(lines[0])[0], "8831");
    EXPECT_EQ(LookupPlaces(0, "МОСКВА"_w, lines), 0);
    EXPECT_EQ(Items(lines[0])[0], "5");
}

TEST_F(DirectoryLookups, SubscriberAddressVariants) {
    // The entries are surname, phone, street, house and flat. Each leaves out or pads something
    // different, to cover the ways an address line is put together.
    S.Office().Directory.Subscribers = {
        {W("Иванов"_w), " 1234567 ", W(" Ленина "_w), " 5 ", " 12 "},
        {W("Петров"_w), "2222222", W("Ленина"_w), "", "12"},
        {W("Сидоров"_w), "3333333", "", "5", "12"},
        {W("Орлов"_w), "4444444", W("Мира"_w), "7", ""},
        {W("Без телефона"_w), "  ", W("Мира"_w), "1", "1"},
        {W(" Пробелов "_w), "5555555", "", "", ""},
    };
    StringList lines;
    EXPECT_EQ(LookupSubscribers(1, "", lines), 0);
    // Six subscribers give five lines, because the one whose phone is just spaces is dropped.
    ASSERT_EQ(lines.count(), 5u);
    using V = std::vector<std::string>;
    // Phone, street, house and flat are trimmed. The flat follows "кв.", and a missing house or
    // flat leaves no gap. Without a street the address is empty, even when house and flat are
    // known, as for Сидоров.
    EXPECT_EQ(Items(lines[0]), (V{"1234567", W("Иванов"_w), W("Ленина 5 кв. 12"_w)}));
    EXPECT_EQ(Items(lines[1]), (V{"2222222", W("Петров"_w), W("Ленина кв. 12"_w)}));
    EXPECT_EQ(Items(lines[2]), (V{"3333333", W("Сидоров"_w), ""}));
    EXPECT_EQ(Items(lines[3]), (V{"4444444", W("Орлов"_w), W("Мира 7"_w)}));
    EXPECT_EQ(Items(lines[4]), (V{"5555555", W(" Пробелов "_w), ""})) << "the surname is not trimmed";

    const auto inner = LastInner();
    ASSERT_EQ(inner.size(), 53297u);
    EXPECT_EQ(I32(inner, 4), 305);
    EXPECT_EQ(I32(inner, 48), 1);
    // Offset 470 tells where the entries start. From 474 to the end there are 53297 - 474 = 52823
    // bytes, which is 101 * 523.
    EXPECT_EQ(I32(inner, 470), 474);
}

TEST_F(DirectoryLookups, CurrenciesAndInputZonesCarryTheirIds) {
    StringList list;
    EXPECT_EQ(LookupCurrencies(list), 0);
    ASSERT_EQ(list.count(), 2u);
    EXPECT_EQ(list[0], W("РУБЛЬ"_w));
    EXPECT_EQ(list.integer(0), 1);
    EXPECT_EQ(list[1], W("ДОЛЛАР"_w));
    EXPECT_EQ(list.integer(1), 2);
    // This size and the one for input zones below fit the same shape, 56 bytes ahead of 101
    // entries: 56 + 101 * 45 = 4601 and 56 + 101 * 269 = 27225.
    EXPECT_EQ(LastInner().size(), 4601u);
    EXPECT_EQ(I32(LastInner(), 20), 0);

    EXPECT_EQ(LookupInputZones(list), 0);
    ASSERT_EQ(list.count(), 2u);
    EXPECT_EQ(list[0], W("ЦЕНТР"_w));
    EXPECT_EQ(list.integer(0), 3);
    EXPECT_EQ(list[1], std::string(256, 'Z')) << "cut to the name's field";
    EXPECT_EQ(LastInner().size(), 27225u);
}

TEST_F(DirectoryLookups, NumberValue) {
    std::string text = "old";
    EXPECT_EQ(LookupNumberValue("4951234567", text), 5);
    EXPECT_EQ(text, W("Москва"_w));
    EXPECT_EQ(LastInner().size(), 226u);
    text = "old";
    // For an unknown number the caller's text must stay, so -1 is the sign that nothing was
    // written.
    EXPECT_EQ(LookupNumberValue("1", text), -1);
    EXPECT_EQ(text, "old");
}

TEST_F(DirectoryLookups, NumberFormsReplaceTheAnsweredPrefix) {
    // Written straight into the record, so the order of the three
    // replacements is checked against the layout, not against the simulator.
    S.Host.SetHook([](host::HookContext& c) {
        if (!c.Is(RequestCode::rqService)) return;
        // The four text fields are 69 bytes apart, at 125, 194, 263 and 332, and the next step,
        // 401, is the size of the record. The first holds the prefix to look for, the others its
        // replacements.
        const ByteView inner = host::ServiceInner(c.Record);
        inner.putText(125, 65, "8495");
        inner.putText(194, 65, "at194-");
        inner.putText(263, 65, "at263-");
        inner.putText(332, 65, "at332-");
    });
    tNumberForms forms;
    EXPECT_EQ(LookupNumberForms(3, "84951234567", forms), 0);
    // The prefix 8495 is taken off 84951234567 and each replacement is put before the remaining
    // 1234567. The order of the outputs differs from that of the fields: 263, 332, then 194.
    EXPECT_EQ(forms.First, "at263-1234567");
    EXPECT_EQ(forms.Second, "at332-1234567");
    EXPECT_EQ(forms.Third, "at194-1234567");
    const auto inner = LastInner();
    ASSERT_EQ(inner.size(), 401u);
    EXPECT_EQ(I32(inner, 4), 25);
    EXPECT_EQ(I32(inner, 48), 3);

    // The hook still answers with prefix 8495, which this number does not begin with.
    EXPECT_EQ(LookupNumberForms(3, "3431234567", forms), 0);
    EXPECT_EQ(forms.First, "3431234567") << "a number without the prefix stays as it is";
    EXPECT_EQ(forms.Second, "3431234567");
    EXPECT_EQ(forms.Third, "3431234567");
}

TEST_F(DirectoryLookups, NumberFormsFromTheOffice) {
    // The entry is the zone, the prefix, then the replacements for First, Second and Third.
    S.Office().Directory.NumberForms = {{3, "8495", "495", "+7495", "8495"}};
    tNumberForms forms;
    EXPECT_EQ(LookupNumberForms(3, "84951234567", forms), 0);
    EXPECT_EQ(forms.First, "4951234567");
    EXPECT_EQ(forms.Second, "+74951234567");
    EXPECT_EQ(forms.Third, "84951234567");
    EXPECT_EQ(LookupNumberForms(4, "84951234567", forms), 0);
    EXPECT_EQ(forms.First, "84951234567") << "another zone has no such prefix";
}

TEST_F(DirectoryLookups, SilentHostLeavesListsEmptyAndOutputsAlone) {
    S.Host.AnswerFalseToAll();
    StringList list;
    list.add("stale");
    tCodeLookup info;
    info.Zone = 9;
    EXPECT_EQ(LookupCode(0, "8495", list, info), 3);
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(info.Zone, 9);
    // The unary plus turns each lambda into a function pointer. Without it the lambdas would have
    // different types and could not share one braced list.
    for (auto lookup : {+[](StringList& l) { return LookupPlaces(0, "%", l); },
                        +[](StringList& l) { return LookupSubscribers(0, "", l); },
                        +[](StringList& l) { return LookupCurrencies(l); },
                        +[](StringList& l) { return LookupInputZones(l); }}) {
        // The list is refilled for each look-up, so each one has to do its own clearing.
        list.add("stale");
        EXPECT_EQ(lookup(list), 3);
        EXPECT_EQ(list.count(), 0u);
    }
    std::string text = "old";
    EXPECT_EQ(LookupNumberValue("4951234567", text), -1);
    EXPECT_EQ(text, "old");
    tNumberForms forms{"a", "b", "c"};
    EXPECT_EQ(LookupNumberForms(3, "84951234567", forms), 3);
    EXPECT_EQ(forms.First, "a");
}

// A host that claims more entries than the module made room for: only the
// room is read.
TEST_F(DirectoryLookups, CountsBeyondTheRoomAreCut) {
    S.Host.SetHook([](host::HookContext& c) {
        if (!c.Is(RequestCode::rqService)) return;
        const ByteView inner = host::ServiceInner(c.Record);
        const auto service = inner.get<std::int32_t>(4);
        // The counts lie at different offsets: 185 for service 300, 48 for 302 and 304, 466 for
        // 305. The last is set to 101, one more than the 100 entries the module reads.
        if (service == 300) inner.put<std::int32_t>(185, 1000000);
        if (service == 302 || service == 304) inner.put<std::int32_t>(48, 0x7FFFFFFF);
        if (service == 305) inner.put<std::int32_t>(466, 101);
    });
    StringList list;
    EXPECT_EQ(LookupCurrencies(list), 0);
    // 101 entries are prepared but at most 100 are read. Entries the host did not fill still count
    // here, as empty names.
    EXPECT_EQ(list.count(), 100u);
    EXPECT_EQ(LookupInputZones(list), 0);
    EXPECT_EQ(list.count(), 100u);
    EXPECT_EQ(LookupPlaces(0, "%", list), 0);
    EXPECT_EQ(list.count(), 7u) << "entries past the answer hold no names";
    S.Office().Directory.Subscribers = {{"A", "1", "", "", ""}};
    EXPECT_EQ(LookupSubscribers(0, "", list), 0);
    // Unfilled subscriber entries have no phone and are skipped, so the overstated count adds no
    // lines.
    EXPECT_EQ(list.count(), 1u);
}

// Garbage everywhere, then a status of 0: every text runs to the end of its
// field and every count is huge; the look-ups read their own room only.
TEST_F(DirectoryLookups, GarbageEntriesStayInsideTheirFields) {
    S.Host.AnswerGarbageToAll('Q');
    S.Host.SetHook([](host::HookContext& c) {
        // Offset 28 holds the status. Garbage there would count as a failure, so it is set to 0 to
        // let the look-ups go on and read the entries.
        if (c.Is(RequestCode::rqService)) host::ServiceInner(c.Record).put<std::int32_t>(28, 0);
    });
    StringList list;
    EXPECT_EQ(LookupPlaces(0, "%", list), 0);
    ASSERT_EQ(list.count(), 100u);
    // No terminator exists in the garbage, so each length is that of the whole field: 17 bytes for
    // the code and 129 for a name.
    EXPECT_EQ(Items(list[0]), (std::vector<std::string>{std::string(17, 'Q'), std::string(129, 'Q')}));
    EXPECT_EQ(LookupSubscribers(0, "", list), 0);
    ASSERT_EQ(list.count(), 100u);
    EXPECT_EQ(Items(list[99])[0], std::string(65, 'Q'));
    EXPECT_EQ(LookupCurrencies(list), 0);
    ASSERT_EQ(list.count(), 100u);
    EXPECT_EQ(list[0], std::string(33, 'Q'));
    tCodeLookup info;
    EXPECT_EQ(LookupCode(0, "1", list, info), 0);
    EXPECT_EQ(list.count(), 1u);
    EXPECT_EQ(info.Numbers[3], std::string(81, 'Q'));
    std::string text;
    // The letter Q is 0x51, so a 32-bit field full of it reads 0x51515151.
    EXPECT_EQ(LookupNumberValue("1", text), 0x51515151);
    EXPECT_EQ(text, std::string(101, 'Q'));
    tNumberForms forms;
    EXPECT_EQ(LookupNumberForms(0, "1", forms), 0);
    EXPECT_EQ(forms.First, "1") << "a prefix the number does not begin with";

    // Without the hook the status itself is garbage. It is returned as it stands and the list is
    // left empty.
    S.Host.SetHook(nullptr);
    EXPECT_EQ(LookupCurrencies(list), 0x51515151);
    EXPECT_EQ(list.count(), 0u);
}

} // namespace
} // namespace kv::plugin
