// The called place changing while an order is filled in: the call already
// made to the old destination, and the directory's knowledge of the new one.
#include "callorder/call_order_blank.h"
#include "plugin/directory_lookups.h"
#include "plugin/rmt_proxies.h"

#include <algorithm>

namespace kv::callorder {

namespace {

// What the form gives call B once its destination is set.
constexpr std::int32_t kDestinationOption = 0;

} // namespace

// Drops the outgoing call to the old destination and returns true only if it was released. An
// incoming call and one to a special address stay up. With needChannel set, a call whose channel
// is still negative is left alone too.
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
    // SetDialAddress takes a pointer to a mutable entry, so it gets a local copy and the order's
    // dial list stays out of its reach.
    plugin::tDialAddress entry = *first;
    call->SetDialAddress(&entry);
    call->SetOption(kDestinationOption);
}

StringList tCustomMTF5::LookupDestCode(std::string_view code) {
    // Set before the directory is asked, and cleared only when names come back, so an empty answer
    // leaves the lookup pending.
    PlaceLookupPending = true;
    StringList names;
    plugin::tCodeLookup info;
    if (plugin::LookupCode(GetTariffBase(), plugin::LongDistancePrefix() + std::string(code), names, info) ==
        0) {
        SetPlaceNumbers(info.Numbers);
        PlaceZone = info.Zone;
    }
    // No names also discards numbers stored just above, while PlaceZone keeps what a successful
    // lookup wrote.
    if (names.empty())
        ClearPlaceNumbers();
    else
        PlaceLookupPending = false;
    return names;
}

void tCustomMTF5::ClearPlaceNumbers() { PlaceNumbers.reset(); }

const std::string& tCustomMTF5::PlaceNumber(std::size_t which) const {
    static const std::string kNone;
    return PlaceNumbers ? PlaceNumbers->at(which) : kNone;
}

// A set of empty strings is held as a null pointer, so PlaceNumber answers both cases with its
// empty string.
void tCustomMTF5::SetPlaceNumbers(const tPlaceNumbers& numbers) {
    if (std::all_of(numbers.begin(), numbers.end(), [](const std::string& n) { return n.empty(); }))
        PlaceNumbers.reset();
    else if (PlaceNumbers)
        *PlaceNumbers = numbers;
    else
        PlaceNumbers = std::make_unique<tPlaceNumbers>(numbers);
}

} // namespace kv::callorder
