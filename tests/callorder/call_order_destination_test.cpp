// The called place changed while the order is filled in: call B let go and
// given the new destination, the code directory asked for the new place.
#include "order_office.h"
#include "plugin/object_manager.h"

namespace kv::testing {
namespace {

class Destination : public OrderOffice {
protected:
    host::Call& CallB() { return S.Office().Calls[kCallB]; }
    // Call B dialled by the blank on channel 5 (a free line, an ordinary
    // dial address).
    host::Call& DialledCallB() {
        // The helper attaches the call and then replaces its dial address, so the address a test
        // starts from is the template plus this number, whatever the call carried before.
        AttachCall('B', kCallB, "88121234567", 5);
        plugin::tDialAddress address = plugin::tDialAddress::Template();
        address.SetNumber("88121234567");
        CallB().DialAddress = address;
        return CallB();
    }
};

TEST_F(Destination, CallBIsReleasedOnlyWhenTheBlankDialledItOnALineItMayLetGo) {
    // The rows marked as kept sit on channel 5 and do not ask for a channel, so their refusal can
    // only come from the direction, the special mark or the channel type. The rows with channel -1
    // show what NeedChannel adds: with true the call stays, with false it is released. Channel 0
    // is a real channel, so the test is for a negative number, not for zero.
    const struct {
        const char* What;
        bool Incoming;
        bool Special;
        bool NoAddress;
        std::int32_t Channel;
        const char* Type; // UTF-8 channel type; empty: the host says nothing
        bool NeedChannel;
        bool Released;
    } cases[] = {
        {"ordinary", false, false, false, 5, "", true, true},
        {"no dial address counts as ordinary", false, false, true, 5, "", true, true},
        {"incoming", true, false, false, 5, "", false, false},
        {"special number", false, true, false, 5, "", false, false},
        {"kept ПА", false, false, false, 5, "ПА", false, false},
        {"kept МГЛ", false, false, false, 5, "МГЛ", false, false},
        {"kept АДАСЭ(д)", false, false, false, 5, "АДАСЭ(д)", false, false},
        {"СЛМ is not kept", false, false, false, 5, "СЛМ", true, true},
        {"no channel, place", false, false, false, -1, "", true, false},
        {"no channel, code", false, false, false, -1, "", false, true},
        {"channel 0, place", false, false, false, 0, "", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // The dial address is built anew for each row; otherwise the reset or the special mark of
        // one row would carry over into the next.
        host::Call& call = DialledCallB();
        call.Channel = c.Channel;
        call.Incoming = c.Incoming;
        call.Releases = 0;
        if (c.NoAddress) call.DialAddress.reset();
        // A row must not set both NoAddress and Special, because the address emptied just above
        // would be dereferenced here.
        if (c.Special) call.DialAddress->SetSpecial(true);
        // Without this the type stored on channel 5 by one row would still answer for a later row
        // whose type is empty.
        S.Office().ChannelInfo.clear();
        if (*c.Type) S.Office().ChannelInfo[{c.Channel, 2}] = cp1251::fromUtf8(c.Type);
        EXPECT_EQ(Order->ReleaseCallBBeforeDestination(c.NeedChannel), c.Released);
        // The count is checked beside the result: a refusal must leave the call alone, and a
        // release must happen once.
        EXPECT_EQ(call.Releases, c.Released ? 1 : 0);
    }
    // The last row left an ordinary call that could be released, so the refusal now comes from the
    // missing link between the blank and call B.
    S.Office().Blanks[kHostRef].Calls.erase('B');
    EXPECT_FALSE(Order->ReleaseCallBBeforeDestination(false)) << "no call B, nothing to release";
}

TEST_F(Destination, CallBTakesTheFirstEntryOfSideBsDialList) {
    host::Call& call = DialledCallB();
    call.State = 11; // waiting: its dial address carries no channel
    Order->SetDestCode("812");
    Order->SetDestPhones("7654321,1111111");
    Order->GiveCallBDestination();
    ASSERT_TRUE(call.DialAddress);
    // The number is 8, then the code 812, then 7654321, the first phone of the list; 1111111 is
    // not used.
    EXPECT_EQ(call.DialAddress->Number(), "88127654321");
    EXPECT_EQ(call.DialAddress->Channel(), -1);
    EXPECT_EQ(call.Option, 0);

    // Emptied so that a write by the next GiveCallBDestination would show; the 0 from the first
    // one would hide it.
    call.Option.reset();
    Order->SetDestPhones("");
    Order->SetDestCode("");
    const plugin::tDialAddress before = *call.DialAddress;
    Order->GiveCallBDestination();
    EXPECT_EQ(*call.DialAddress, before) << "an empty dial list gives nothing";
    EXPECT_FALSE(call.Option);
}

TEST_F(Destination, ACodeLookUpKeepsThePlacesSpecialNumbersOrClearsThem) {
    // The directory lists 8495 while the order asks for 495, so the look-up puts the 8 in front.
    // The comma separates two names, and the four numbers are read as time, info, tech and chief.
    S.Office().Directory.Codes.push_back(
        {"8495", std::string("МОСКВА,МОСКВА-2"_w), {"100", "09", "108", "107"}, 0, 42});
    StringList names = Order->LookupDestCode("495");
    ASSERT_EQ(names.count(), 2u);
    EXPECT_EQ(names[0], "МОСКВА"_w);
    EXPECT_EQ(Order->GetPlaceTimePhones(), "100");
    EXPECT_EQ(Order->GetPlaceInfoPhones(), "09");
    EXPECT_EQ(Order->GetPlaceTechPhones(), "108");
    EXPECT_EQ(Order->GetPlaceChiefPhones(), "107");
    EXPECT_EQ(Order->GetPlaceZone(), 42);
    EXPECT_FALSE(Order->IsPlaceLookupPending());

    // A code the directory does not have must also clear the numbers of the place found before, or
    // the order would offer Moscow's 100 and 107 for another town.
    names = Order->LookupDestCode("812");
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(Order->GetPlaceTimePhones(), "");
    EXPECT_EQ(Order->GetPlaceChiefPhones(), "");
    EXPECT_TRUE(Order->IsPlaceLookupPending()) << "asked again when the code is known";

    // With the prefix set to 0, the code 812 is sought as 0812. The same code failed a moment ago,
    // so this also shows that a miss is not remembered.
    S.Office().TextParams[111] = "0";
    S.Office().Directory.Codes.push_back({"0812", std::string("ПИТЕР"_w), {"1", "2", "3", "4"}, 0, 7});
    names = Order->LookupDestCode("812");
    ASSERT_EQ(names.count(), 1u) << "the office's own long-distance prefix goes before the code";
    EXPECT_EQ(Order->GetPlaceTimePhones(), "1");
}

} // namespace
} // namespace kv::testing
