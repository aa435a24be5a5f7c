/*
 * Checks the call order's own rules through a probe subclass: defaults, names, phone lists,
 * priority key, durations and the tariff moment. The probe writes the inherited fields directly,
 * replaces the money limit with a plain number and records identifications instead of sending
 * them. Tests that need the host's zone or the registered class build a simulated host before the
 * order; the others run without one. The session id given to the constructor decides whether the
 * order has directories and a tariff cache, so tests that touch these pass 0 and 1.
 */
#include "blank/time_points.h"
#include "callorder/call_order_blank.h"
#include "credit/credit_enquiry_blank.h"
#include "platform/clock.h"
#include "plugin/module_fixture.h"
#include "rtl/cp1251.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using kv::Money;
using kv::callorder::tCustomMTF5;
using kv::testing::At;

namespace {

// A call order whose money limit the test decides (the tariff session is
// not there to say) and which records whom it identified.
class ProbeOrder : public tCustomMTF5 {
public:
    // Both halves default to -1, which makes a scratch blank without directories, allowed items or
    // tariff cache.
    explicit ProbeOrder(std::int32_t tarHigh = -1, std::int32_t tarLow = -1, std::uint32_t hostRef = 0)
        : tCustomMTF5(hostRef, 0, tarHigh, tarLow) {}

    // The error is cleared on each call, so the callers under test see nothing but the number a
    // test put in MaxDuration.
    std::int32_t GetMaxDuration(std::int32_t& error) override {
        error = 0;
        return MaxDuration;
    }
    void IdentifyByNumber(std::string_view number) override { Identified.emplace_back(number); }

    void Put(std::int32_t categ, std::int32_t priorServ, std::int32_t flags) {
        CategType = categ;
        PriorServValue = priorServ;
        ServFlagsValue = flags;
    }
    void PutTarTime(double value) { TarTime = value; }
    void PutZone(std::int32_t id, std::string name) {
        InputZoneId = id;
        InputZoneName = std::move(name);
    }
    void PutCurrency(std::int32_t id, std::string name) {
        CurrencyId = id;
        CurrencyName = std::move(name);
    }
    void PutDirectories(kv::StringList currencies, kv::StringList zones) {
        // Swaps in a new list instead of editing the old one, because the lists are const once
        // shared.
        Currencies = std::make_shared<const kv::StringList>(std::move(currencies));
        InputZones = std::make_shared<const kv::StringList>(std::move(zones));
    }

    std::int32_t MaxDuration = 0;
    std::vector<std::string> Identified;
};

TEST(CallOrderBlank, StartsFromItsDefaults) {
    ProbeOrder order(0, 1);
    EXPECT_EQ(order.GetCategType(), -1);
    EXPECT_EQ(order.GetDestPhones(), "");
    EXPECT_EQ(order.GetAccountFixed(), 0);
    EXPECT_EQ(order.GetTalkStart(), 0);
    EXPECT_EQ(order.GetTalkDuration(), 0);
    EXPECT_EQ(order.GetFullSumm(), Money());
    EXPECT_EQ(order.GetCurrencyId(), -1);
    EXPECT_EQ(order.GetServiceType(), 12);
    EXPECT_EQ(order.GetPriorServValue(), 0);
    EXPECT_TRUE(order.Spare204());
    EXPECT_TRUE(order.Spare206());
}

TEST(CallOrderBlank, OnlyABlankWithATariffSessionHasTheTariffsListsAndCache) {
    // Only the pair -1, -1 is scratch; a single -1 in either half still counts as a tariff
    // session.
    for (const auto& [high, low, scratch] : std::vector<std::tuple<int, int, bool>>{
             {-1, -1, true}, {0, -1, false}, {-1, 0, false}, {5, 3, false}}) {
        ProbeOrder order(high, low);
        EXPECT_EQ(order.IsScratch(), scratch) << high << ' ' << low;
        EXPECT_EQ(order.GetCurrencies() == nullptr, scratch);
        EXPECT_EQ(order.GetInputZones() == nullptr, scratch);
        EXPECT_EQ(order.GetAllowedItems() == nullptr, scratch);
        EXPECT_EQ(order.GetTarCache() == nullptr, scratch);
    }
}

TEST(CallOrderBlank, AScratchBlankKeepsItsLastKnownNamesAndClearsNoCache) {
    ProbeOrder order;
    order.PutCurrency(3, "RUB");
    order.PutZone(7, "ZONE");
    // The cache pointer is null on a scratch blank, so clearing has to cope with having nothing to
    // clear.
    order.ClearTarCache();
    EXPECT_EQ(order.GetCurrencyName(), "RUB");
    EXPECT_EQ(order.GetInputZoneId(), 7);
    EXPECT_EQ(order.GetInputZoneName(), "ZONE");
}

TEST(CallOrderBlank, NamesComeFromTheDirectoriesWhenTheyHaveLines) {
    kv::testing::SimulatedHost sim{&kv::credit::tCreditSpravkaMTFClass::Class()};
    // The host says zone 4 while the order is given 9 below, so the answer shows which of the two
    // was used.
    sim.Office().Blanks[0x501].InputZone = 4;
    ProbeOrder order(0, 1, 0x501);
    order.PutCurrency(2, "OLD");
    order.PutZone(9, "OLD ZONE");
    // Empty directories: the last names known stay.
    EXPECT_EQ(order.GetCurrencyName(), "OLD");
    kv::StringList currencies;
    currencies.add("RUB", 1);
    currencies.add("USD", 2);
    kv::StringList zones;
    zones.add("NORTH", 4);
    order.PutDirectories(std::move(currencies), std::move(zones));
    EXPECT_EQ(order.GetCurrencyName(), "USD");
    // The tariff session is known, so the zone is the host's.
    EXPECT_EQ(order.GetInputZoneId(), 4);
    EXPECT_EQ(order.GetInputZoneName(), "NORTH");
    order.PutCurrency(5, "USD");
    // Once the directory has lines it decides alone: a missing id gives an empty name, not the
    // stored USD.
    EXPECT_EQ(order.GetCurrencyName(), "") << "no line carries currency 5";
}

TEST(CallOrderBlank, PhoneListsAreNormalisedAndTheNewPhonesKept) {
    struct Case {
        std::string_view Old, Text, Stored, New;
    };
    const Case cases[] = {
        {"", "495 123 45", "495,123,45", "495,123,45"},
        {"", "123, 456", "123,456", "123,456"},
        {"123,456", "123,456,789", "123,456,789", "789"},
        {"abc", "ABC,x", "ABC,x", "x"},              // letter case aside
        {"", "\"a b\",c", "\"a b\",c", "\"a b\",c"}, // an item with a blank stays quoted
        {"a,b", "a,,b", "a,,b", "\"\""},             // one empty item new: written as quotes
        {"1,2", "", "", ""},
    };
    for (const Case& c : cases) {
        ProbeOrder order;
        // The first call sets the list to compare with, the second is the one under test. New
        // keeps the items the old list lacks: from 123,456 to 123,456,789 only 789 remains.
        order.SetDestPhones(c.Old);
        order.SetDestPhones(c.Text);
        EXPECT_EQ(order.GetDestPhones(), c.Stored) << c.Text;
        EXPECT_EQ(order.GetNewDestPhones(), c.New) << c.Text;
        order.SetLocPhones(c.Old);
        order.SetLocPhones(c.Text);
        EXPECT_EQ(order.GetLocPhones(), c.Stored) << c.Text;
        EXPECT_EQ(order.GetNewLocPhones(), c.New) << c.Text;
    }
}

TEST(CallOrderBlank, OnlyAChangedFirstLocalPhoneIdentifiesTheSubscriber) {
    ProbeOrder order;
    // The first phones in turn are 123, 123, 123, 555 and none. Blanks are trimmed before
    // comparing, so " 123 " is no change, while emptying the list is one and identifies by an
    // empty number.
    order.SetLocPhones("123, 456");
    order.SetLocPhones("123,456,789");
    order.SetLocPhones(" 123 ,999");
    order.SetLocPhones("555,123");
    order.SetLocPhones("");
    EXPECT_EQ(order.Identified, (std::vector<std::string>{"123", "555", ""}));
}

TEST(CallOrderBlank, ServicesAndNotesAreNormalisedAndTariffedTogether) {
    ProbeOrder order;
    EXPECT_TRUE(order.SetSLNotes(" a  b"));
    EXPECT_TRUE(order.SetServices("b,\"c d\""));
    // A run of blanks separates items just as a comma does, and quotes hold "c d" together as one
    // item.
    EXPECT_EQ(order.GetSLNotes(), "a,b");
    EXPECT_EQ(order.GetServices(), "b,\"c d\"");
    // Notes come before services, and an item present in both is kept twice, as b is here.
    EXPECT_EQ(order.GetTarItems(), "a,b,b,\"c d\"");
    order.SetSLNotes("");
    EXPECT_EQ(order.GetTarItems(), "b,\"c d\"");
}

TEST(CallOrderBlank, PriorityKeyCarriesTheCategoryAboveTheServicePriority) {
    struct Case {
        std::int32_t Categ, PriorServ, Key;
    };
    // The category sits 16 bits up: 2 * 65536 + 5 = 131077. Categories -1 and 0 add nothing. The
    // last case passes the int32 range and has to wrap, to -65537, which is why its expected value
    // is computed unsigned.
    for (const Case& c : {Case{2, 5, 131077}, Case{-1, 5, 5}, Case{0, 5, 5}, Case{1, 0, 65536},
                          Case{0x7FFF, 0x7FFFFFFF, static_cast<std::int32_t>(0x7FFF0000u + 0x7FFFFFFFu)}}) {
        ProbeOrder order;
        order.Put(c.Categ, c.PriorServ, 0);
        EXPECT_EQ(order.GetPriorityKey(), c.Key) << c.Categ << ' ' << c.PriorServ;
        order.SetPriorityKey(77);
        // Read past the override, since the set value lands in the base class's key.
        EXPECT_EQ(order.tRMTBlank::GetPriorityKey(), 77);
    }
}

TEST(CallOrderBlank, OrderedDurationIsClampedByTheMoneyAndTheRunningTalk) {
    struct Case {
        std::int32_t Max, Talk, Current, Asked, Stored;
    };
    // A positive money limit caps the request, 120 to 90; zero or less sets no cap. During a talk,
    // asking 60 against a current 300 keeps 300, which the limit may still cut to 250. Requests of
    // -1 and 0 are stored as they are.
    const Case cases[] = {
        {90, 0, -1, 120, 90},     {0, 0, -1, 120, 120},   {-5, 0, -1, 120, 120},
        {200, 0, -1, 120, 120},   {0, 100, 300, 60, 300}, {0, 100, -1, 60, 60},
        {250, 100, 300, 60, 250}, {90, 0, -1, -1, -1},    {0, 100, 300, 0, 0},
    };
    for (const Case& c : cases) {
        ProbeOrder order(0, 1);
        order.MaxDuration = c.Max;
        order.SetTalkDuration(c.Talk);
        // The base setter bypasses the clamp, so Current is in place exactly as the case gives it.
        order.tRMTBlank::SetOrderDuration(c.Current);
        // Puts a line in the cache so that finding it empty afterwards proves the setter cleared
        // it.
        order.GetTarCache()->add("cached=1");
        order.SetOrderDuration(c.Asked);
        EXPECT_EQ(order.GetOrderDuration(), c.Stored) << c.Max << ' ' << c.Talk << ' ' << c.Asked;
        EXPECT_TRUE(order.GetTarCache()->empty());
    }
}

TEST(CallOrderBlank, AllowedDurationIsTheSmallerOfOrderAndMoney) {
    struct Case {
        std::int32_t Max, Ordered, Allowed;
    };
    // An ordered -1 or 0 sets no limit, so the money's 90 stands. A money limit of 0 allows
    // nothing here, although SetOrderDuration takes the same 0 as no cap.
    for (const Case& c :
         {Case{90, 60, 60}, Case{90, 120, 90}, Case{90, -1, 90}, Case{0, 60, 0}, Case{90, 0, 90}}) {
        ProbeOrder order;
        order.MaxDuration = c.Max;
        order.tRMTBlank::SetOrderDuration(c.Ordered);
        EXPECT_EQ(order.GetAllowedDuration(), c.Allowed) << c.Max << ' ' << c.Ordered;
    }
}

TEST(CallOrderBlank, ServiceFlagIsBitZeroOfTheItemsFlags) {
    // -1 has every bit set and so gives 1, while 2 has only bit one and gives 0.
    for (const auto& [flags, flag] :
         std::vector<std::pair<int, int>>{{3, 1}, {2, 0}, {1, 1}, {0, 0}, {-1, 1}}) {
        ProbeOrder order;
        order.Put(0, 0, flags);
        EXPECT_EQ(order.GetServiceFlag(), flag) << flags;
    }
}

TEST(CallOrderBlank, TarTimeIsTheTalkThenTheFixedMomentThenTheLaterOfOrderAndNow) {
    const double now = At(2026, 12, 14, 12, 0, 0);
    // The clock is frozen so that the comparisons with now can be exact. The sources are then set
    // from weakest to strongest, each overriding the ones before without their being cleared.
    kv::platform::ScopedClockOverride clock{now};
    ProbeOrder order;
    order.SetProcTime(now + 1);
    EXPECT_EQ(order.GetTarTime(), now + 1);
    order.SetProcTime(now - 1);
    EXPECT_EQ(order.GetTarTime(), now);
    order.PutTarTime(now - 2);
    // The fixed moment wins although it is earlier than now; only the order's own time is raised
    // to the present.
    EXPECT_EQ(order.GetTarTime(), now - 2);
    order.SetTalkStart(now - 3);
    EXPECT_EQ(order.GetTarTime(), now - 3);
}

TEST(CallOrderBlank, TheRegisteredCreditClassIsACallOrder) {
    kv::testing::SimulatedHost sim{&kv::credit::tCreditSpravkaMTFClass::Class()};
    const auto object = kv::credit::tCreditSpravkaMTFClass::Class().Create(0x501, 0, 0, 1);
    auto* order = dynamic_cast<tCustomMTF5*>(object.get());
    ASSERT_NE(order, nullptr);
    EXPECT_FALSE(order->IsScratch());
    EXPECT_EQ(order->GetCategType(), -1);
}

} // namespace
