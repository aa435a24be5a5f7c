// The called place changing while an order is filled in: the call already
// made to the old destination, and the directory's knowledge of the new one.
#include "callorder/call_order_blank.h"
#include "plugin/directory_lookups.h"
#include "plugin/rmt_proxies.h"

namespace kv::callorder {

namespace {

// What the form gives call B once its destination is set.
constexpr std::int32_t kDestinationOption = 0;

} // namespace

bool tCustomMTF5::ReleaseCallBBeforeDestination(bool needChannel) {
    const blank::CallRef call = GetCall(blank::kSideB);
    if (!call || call->IsIncoming()) return false;
    const std::optional<plugin::tDialAddress> address = call->GetDialAddress();
    if (address && address->Special()) return false;
    const std::int32_t channel = call->GetChannel();
    if (needChannel && channel < 0) return false;
    if (IsKeptChannel(channel)) return false;
    call->Release();
    return true;
}

void tCustomMTF5::GiveCallBDestination() {
    const blank::CallRef call = GetCall(blank::kSideB);
    if (!call) return;
    const plugin::tRMTDialAddressList& list = GetDialList(blank::kSideB);
    const plugin::tDialAddress* first = list.Get(0);
    if (!first) return;
    plugin::tDialAddress entry = *first;
    call->SetDialAddress(&entry);
    call->SetOption(kDestinationOption);
}

StringList tCustomMTF5::LookupDestCode(std::string_view code) {
    PlaceLookupPending = true;
    StringList names;
    plugin::tCodeLookup info;
    if (plugin::LookupCode(GetTariffBase(), plugin::LongDistancePrefix() + std::string(code), names, info) ==
        0) {
        PlaceTimePhones = info.Numbers[0];
        PlaceInfoPhones = info.Numbers[1];
        PlaceTechPhones = info.Numbers[2];
        PlaceChiefPhones = info.Numbers[3];
        PlaceZone = info.Zone;
    }
    if (names.empty())
        ClearPlaceNumbers();
    else
        PlaceLookupPending = false;
    return names;
}

void tCustomMTF5::ClearPlaceNumbers() {
    for (std::string* list : {&PlaceTimePhones, &PlaceInfoPhones, &PlaceTechPhones, &PlaceChiefPhones})
        list->clear();
}

} // namespace kv::callorder
