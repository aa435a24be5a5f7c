/*
 * Checks what a call order reports about its two sides: the dial lists, the numbers to dial and to
 * charge, the side texts, and the caches behind number lookups. The fixture pairs a simulated host
 * with one order that shares its host reference. A test changes the office's records or the
 * order's fields and then asks the order again, so most answers come from both sources together.
 * Cache tests count the service requests the host has seen before and after a repeated question.
 * The last test swaps in a tariff session that can move the blank to another zone.
 */
#include "blank/blank_tar_session.h"
#include "blank/tariff_office.h"
#include "callorder/call_order_blank.h"
#include "plugin/module_fixture.h"
#include "rtl/cp1251.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using kv::callorder::tCustomMTF5;
using kv::host::RequestCode;
using kv::plugin::tDialAddress;
using kv::plugin::tRMTDialAddressList;
using namespace kv::literals;

namespace {

constexpr std::uint32_t kHostRef = 0x501;
constexpr std::uint32_t kCallA = 0x701;
constexpr std::uint32_t kCallB = 0x702;

// Opens protected members of the order to the tests and replaces the allowed duration, so the side
// texts can be checked without any account or tariff behind them.
class SideOrder : public tCustomMTF5 {
public:
    SideOrder() : tCustomMTF5(kHostRef, 0, 0, 1) {}

    std::int32_t GetMaxDuration(std::int32_t& error) override {
        error = 0;
        return MaxDuration;
    }
    void PutSpecials(std::string time, std::string info) {
        // All four kinds of number are set in one call, so the technical and chief phones are
        // handed back as they stand and only the first two change.
        SetPlaceNumbers({std::move(time), std::move(info), GetPlaceTechPhones(), GetPlaceChiefPhones()});
    }
    // Assigns the two fields themselves instead of going through setters, so a test can have a
    // place code without a matching place or directory entry.
    void PutCodes(std::string dest, std::string phones) {
        DestCode = std::move(dest);
        DestPhones = std::move(phones);
    }
    void UseSession(std::shared_ptr<kv::blank::tBlankTarSession> session) { TarSession = std::move(session); }
    void Identify(std::string_view number) { IdentifyByNumber(number); }
    // The caches are handed out writable so that a test can plant damaged lines in them.
    kv::StringList& Numbers() { return NumberCache; }
    kv::StringList& Lookups() { return LookupCache; }

    std::int32_t MaxDuration = 0;
};

class Sides : public ::testing::Test {
protected:
    Sides() {
        // This prefix goes in front of a place code when dialling: 8, 495 and 1234567 give
        // 84951234567.
        Office().TextParams[111] = "8";
        Office().Blanks[kHostRef].InputZone = 7;
    }
    kv::host::Office& Office() { return S.Office(); }
    // Returns the office's own record of the call. A test goes on changing it after attaching, and
    // the order sees each change at its next question.
    kv::host::Call& AttachCall(char side, std::uint32_t handle) {
        Office().Blanks[kHostRef].Calls[side] = handle;
        return Office().Calls[handle];
    }
    // Copies the entries out, so a test can keep them while it changes the order and asks for the
    // list again.
    std::vector<tDialAddress> Entries(char side) {
        const tRMTDialAddressList& list = Order->GetDialList(side);
        std::vector<tDialAddress> entries;
        for (std::int32_t i = 0; i < list.Count(); ++i)
            entries.push_back(*list.Get(i));
        return entries;
    }
    std::size_t ServiceRequests() const { return S.Host.RequestsOf(RequestCode::rqService).size(); }

    // The host is declared before the order, so it is created first and destroyed last. The order
    // already exists when the constructor body sets the prefix and the zone.
    kv::testing::SimulatedHost S;
    std::shared_ptr<SideOrder> Order = std::make_shared<SideOrder>();
};

TEST_F(Sides, SideAListsThePhonesUpToTheFirstEmptyOne) {
    Order->SetLocName("Petrov");
    // The empty second item ends the list, so 222 is not offered although it is a phone.
    Order->SetLocPhones("111,,222");
    const auto entries = Entries('A');
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Number(), "111");
    EXPECT_EQ(entries[0].DisplayText(), "111");
    EXPECT_EQ(entries[0].ShortText(), "111");
    EXPECT_EQ(entries[0].Name(), "Petrov");
    EXPECT_EQ(entries[0].Channel(), -1);
    EXPECT_EQ(entries[0].DialParam1(), -2);
    EXPECT_FALSE(entries[0].Special());
    // A letter that is neither side gives an empty list, not an error.
    EXPECT_TRUE(Entries('C').empty());
}

TEST_F(Sides, SideBDialsThePlaceCodeAndShowsThePhone) {
    Order->SetDestPlace("MOSCOW");
    Order->SetDestName("Ivanov");
    Order->PutCodes("495", "1234567");
    const auto entries = Entries('B');
    ASSERT_EQ(entries.size(), 1u);
    // The dialled number carries the prefix and the place code, while the display text stays the
    // phone as it was ordered.
    EXPECT_EQ(entries[0].Number(), "84951234567");
    EXPECT_EQ(entries[0].DisplayText(), "1234567");
    EXPECT_EQ(entries[0].Place(), "MOSCOW");
    EXPECT_EQ(entries[0].Name(), "Ivanov");
    EXPECT_EQ(Order->GetDisplayNumberB(), "84951234567");
    EXPECT_EQ(Order->GetDialNumberB(), "84951234567");
}

TEST_F(Sides, SpecialNumbersOfThePlaceComeFromTheCodeDirectoryOnce) {
    // The directory is searched by prefix and place code together, hence 8495 for the code 495.
    // The entry supplies the information phones and the zone 42.
    Office().Directory.Codes.push_back({"8495", "MOSCOW", {"", "09,100", "", ""}, 0, 42});
    Order->PutCodes("495", "");
    Order->LookupPlaceNumbers();
    EXPECT_EQ(Order->GetPlaceInfoPhones(), "09,100");
    EXPECT_EQ(Order->GetPlaceZone(), 42);
    // An unchanged count after the second lookup proves that the order kept the first answer.
    const std::size_t asked = ServiceRequests();
    Order->LookupPlaceNumbers();
    EXPECT_EQ(ServiceRequests(), asked);

    const auto entries = Entries('B');
    // No phone was ordered, so the list holds just the two information phones, numbered in their
    // display texts.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].DisplayText(), "(СПР1) 09"_w);
    EXPECT_EQ(entries[1].DisplayText(), "(СПР2) 100"_w);
    EXPECT_EQ(entries[0].Number(), "09");
    EXPECT_EQ(entries[1].Number(), "100");
    EXPECT_TRUE(entries[0].Special());
    // Without an ordered phone side B dials the place's code.
    EXPECT_EQ(Order->GetDialNumberB(), "8495");
}

TEST_F(Sides, TheListKeepsTenEntriesAndCutsLongTexts) {
    std::string phones;
    for (int i = 0; i < 300; ++i)
        phones += (i ? "," : "") + std::to_string(1000 + i);
    Order->PutCodes("", phones);
    Order->PutSpecials("01,02", "");
    auto entries = Entries('B');
    ASSERT_EQ(entries.size(), 10u);
    // The ordered phones start at 1000, so the tenth and last entry is 1009. They fill the list
    // before the special numbers get a place.
    EXPECT_EQ(entries[9].Number(), "1009");

    const std::string longNumber(40, '7');
    Order->PutCodes("", longNumber);
    Order->SetDestPlace(std::string(80, 'P'));
    entries = Entries('B');
    // One ordered phone and the two special numbers 01 and 02.
    ASSERT_EQ(entries.size(), 3u);
    // Each text has its own limit: the number is cut to 32 characters and the place to 50, while
    // the display text keeps all 40 digits.
    EXPECT_EQ(entries[0].Number(), std::string(32, '7'));
    EXPECT_EQ(entries[0].DisplayText(), longNumber);
    EXPECT_EQ(entries[0].Place(), std::string(50, 'P'));
    // The special entry's short text names the ordered phones, cut to its field.
    EXPECT_EQ(entries[1].ShortText(), (std::string("(ВРМ1) "_w) + longNumber).substr(0, 50));
}

TEST_F(Sides, AnIncomingCallAGivesSideBItsDialParameters) {
    kv::host::Call& a = AttachCall('A', kCallA);
    a.Incoming = true;
    a.DialParam1 = 5;
    a.DialParam2 = 6;
    // A real channel is set so that the -1 expected below can only come from the call being
    // incoming.
    a.Channel = 3;
    Order->PutCodes("", "1234567");
    const auto entries = Entries('B');
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].DialParam1(), 5);
    EXPECT_EQ(entries[0].DialParam2(), 6);
    // The subscriber called in: side A has no channel of the order's own.
    EXPECT_EQ(Order->GetChannelA(), -1);
}

TEST_F(Sides, AnOutgoingCallDialsItsOwnNumberUnlessItsAddressIsSpecial) {
    kv::host::Call& b = AttachCall('B', kCallB);
    b.Number = "2223344";
    b.Channel = 9;
    tDialAddress address = tDialAddress::Template();
    address.SetShortText("short B");
    b.DialAddress = address;
    Order->PutCodes("", "1234567");
    // The attached call's own number wins over the ordered phone 1234567.
    EXPECT_EQ(Order->GetDialNumberB(), "2223344");
    EXPECT_EQ(Order->GetChannelB(), 9);
    EXPECT_EQ(Order->GetSideText('B', 1), "short B");

    // The tariff needs the place's code before a number the host knows as local.
    Order->PutCodes("495", "1234567");
    // The office has no entry for this number yet, so it is charged as it stands. Once the entry
    // is 1, prefix and code are added: 8, 495, 2223344.
    EXPECT_EQ(Order->GetTarNumberB(), "2223344");
    Office().FindCodes["2223344"] = 1;
    EXPECT_EQ(Order->GetTarNumberB(), "84952223344");

    address.SetSpecial(true);
    // The call holds its own copy of the address, so the changed one has to be assigned again. A
    // special address makes both numbers fall back to the ordered phone.
    b.DialAddress = address;
    EXPECT_EQ(Order->GetDialNumberB(), "84951234567");
    EXPECT_EQ(Order->GetTarNumberB(), "84951234567");
}

TEST_F(Sides, SideANumberTextIsTheHostsForAnIncomingCall) {
    Office().Blanks[kHostRef].NumberA = "4950001122";
    kv::host::Call& a = AttachCall('A', kCallA);
    tDialAddress address = tDialAddress::Template();
    address.SetNumber("123");
    a.DialAddress = address;
    a.Incoming = true;
    // An incoming call shows the host's number, an outgoing one the number of its address, and an
    // outgoing one without an address the host's number again.
    EXPECT_EQ(Order->GetSideText('A', 1), "4950001122");
    a.Incoming = false;
    EXPECT_EQ(Order->GetSideText('A', 1), "123");
    a.DialAddress.reset();
    EXPECT_EQ(Order->GetSideText('A', 1), "4950001122");
}

TEST_F(Sides, SideTexts) {
    Order->SetOrderDuration(300);
    Order->MaxDuration = 200;
    EXPECT_EQ(Order->GetSideText('A', 0), ""); // no call on side A yet
    AttachCall('A', kCallA);
    // 300 seconds ordered and 200 allowed, each as minutes and seconds.
    EXPECT_EQ(Order->GetSideText('A', 0), "5:00/3:20");
    // With this allowed duration the part after the slash stays empty instead of showing a huge
    // time.
    Order->MaxDuration = 2147483645;
    EXPECT_EQ(Order->GetSideText('A', 0), "5:00/");

    Order->SetDestPlace("MOSCOW");
    Order->PutCodes("495", "");
    EXPECT_EQ(Order->GetSideText('B', 0), "(495) MOSCOW");
    Order->SetLocName("Petrov");
    Order->SetDestName("Ivanov");
    EXPECT_EQ(Order->GetSideText('A', 2), "Petrov");
    EXPECT_EQ(Order->GetSideText('B', 2), "Ivanov");
    EXPECT_EQ(Order->GetSideText('B', 1), ""); // no call B
    // An unknown text index or side gives three zero bytes, not an empty text. The expected value
    // is built by length because a literal would end at its first zero.
    EXPECT_EQ(Order->GetSideText('A', 3), std::string(3, '\0'));
    EXPECT_EQ(Order->GetSideText('X', 0), std::string(3, '\0'));
}

TEST_F(Sides, TranslatedNumbersAreCachedAsThirdFirstSecond) {
    Office().Directory.NumberForms.push_back({7, "5551234", "111", "222", "333"});
    const kv::blank::tNumberForms forms = Order->TranslateNumber(" 5551234 ");
    EXPECT_EQ(forms.First, "111");
    EXPECT_EQ(forms.Second, "222");
    EXPECT_EQ(forms.Third, "333");
    // The key is the trimmed number, and the third form is stored first. Reading the line must
    // undo that order, which the cached answer below checks.
    EXPECT_EQ(Order->GetNumberCache().value("5551234"), "333,111,222");

    const std::size_t asked = ServiceRequests();
    const kv::blank::tNumberForms cached = Order->TranslateNumber("5551234");
    EXPECT_EQ(ServiceRequests(), asked);
    EXPECT_EQ(cached.First, "111");
    EXPECT_EQ(cached.Third, "333");

    // A line that does not read as three forms is asked again and replaced.
    Order->Numbers().clear();
    Order->Numbers().add("5551234=broken");
    EXPECT_EQ(Order->TranslateNumber("5551234").Second, "222");
    EXPECT_EQ(ServiceRequests(), asked + 1);
    EXPECT_EQ(Order->GetNumberCache().count(), 1u);
    EXPECT_EQ(Order->TranslateNumber("").First, "");
}

TEST_F(Sides, NumberValuesAreCachedWithTheirText) {
    Office().Directory.NumberValues["4951234"] = {17, ""};
    EXPECT_EQ(Order->LookupNumber("4951234"), 17);
    ASSERT_EQ(Order->GetLookupCache().count(), 1u);
    // An empty text is stored as one blank. The value 17 is not part of the line's text; it is
    // kept beside it, which is why a line planted as text alone counts as incomplete.
    EXPECT_EQ(Order->GetLookupCache()[0], "4951234= ");
    Office().Directory.NumberValues["4951234"] = {18, "x"};
    // The office now says 18, so 17 can only come from the cache.
    EXPECT_EQ(Order->LookupNumber("4951234"), 17);
    EXPECT_EQ(Order->LookupNumber("  "), 0);

    // A cached line without its value is dropped and asked again.
    Order->Lookups().clear();
    Order->Lookups().add("4951234=x");
    EXPECT_EQ(Order->LookupNumber("4951234"), 18);
    EXPECT_EQ(Order->GetLookupCache().count(), 1u);
}

// A session that records the identification and moves the blank's zone.
class IdentifyingSession : public kv::blank::tBlankTarSession {
public:
    IdentifyingSession(kv::blank::tTarBlankLink& link, kv::host::Office& office)
        : tBlankTarSession(link), Office(office) {}
    bool Identify(std::int32_t channel, std::string_view number, std::int32_t, std::int32_t,
                  std::int32_t hostParam4, std::int32_t, std::string_view, double) override {
        Calls.push_back(std::to_string(channel) + ":" + std::string(number) + ":" +
                        std::to_string(hostParam4));
        // The zone changes during the call, so the order has to compare the zone after
        // identification with the one from before.
        Office.Blanks[kHostRef].InputZone = NewZone;
        return true;
    }
    kv::host::Office& Office;
    // Equal to the fixture's zone, so an identification changes nothing until a test sets another
    // value.
    std::int32_t NewZone = 7;
    std::vector<std::string> Calls;
};

TEST_F(Sides, IdentifyingInAnotherZoneEmptiesTheCaches) {
    kv::testing::TarBlank link(kHostRef);
    auto session = std::make_shared<IdentifyingSession>(link, Office());
    Order->UseSession(session);
    Office().NumberParams[4] = 3;
    Order->Numbers().add("1=a,b,c");
    Order->GetTarCache()->add("x");

    Order->Identify("4951234");
    // No call is attached, so the channel is -1; the last part is the host's number parameter 4.
    EXPECT_EQ(session->Calls, std::vector<std::string>{"-1:4951234:3"});
    EXPECT_EQ(Order->GetNumberCache().count(), 1u);
    EXPECT_EQ(Order->GetTarCache()->count(), 1u);

    // Moving from zone 7 to 8 must empty both caches, whereas the first identification, staying in
    // 7, left them alone.
    session->NewZone = 8;
    Order->Identify("4951234");
    EXPECT_TRUE(Order->GetNumberCache().empty());
    EXPECT_TRUE(Order->GetTarCache()->empty());
}

} // namespace
