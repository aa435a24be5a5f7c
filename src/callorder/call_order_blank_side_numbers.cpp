// The side numbers and channels in their plain form: the number a side's
// own call dials, else the order's first phone of that side. Number
// translation, the special numbers of a place and the information template
// refine them.
#include "callorder/call_order_blank.h"
#include "callorder/comma_list.h"
#include "plugin/rmt_proxies.h"

namespace kv::callorder {

namespace {

// The number dialled on a side's own outgoing call; empty otherwise.
std::string OutgoingNumber(const blank::CallRef& call) {
    return call && !call->IsIncoming() ? call->GetNumber() : std::string();
}

} // namespace

std::string tCustomMTF5::GetDialNumberA() {
    const std::string dialled = OutgoingNumber(GetCall(blank::kSideA));
    return dialled.empty() ? FirstItem(LocPhones) : dialled;
}

std::string tCustomMTF5::GetDialNumberB() {
    const std::string dialled = OutgoingNumber(GetCall(blank::kSideB));
    if (!dialled.empty()) return dialled;
    const std::string phone = FirstItem(DestPhones);
    return phone.empty() ? phone : DestCode + phone;
}

std::string tCustomMTF5::GetTarNumberA() { return GetDialNumberA(); }

std::string tCustomMTF5::GetTarNumberB() { return GetDialNumberB(); }

std::int32_t tCustomMTF5::GetChannelA() {
    const blank::CallRef call = GetCall(blank::kSideA);
    return call && !call->IsIncoming() ? call->GetChannel() : -1;
}

std::int32_t tCustomMTF5::GetChannelB() {
    const blank::CallRef call = GetCall(blank::kSideB);
    return call ? call->GetChannel() : -1;
}

std::string tCustomMTF5::BuildInfoText() { return InfoText; }

} // namespace kv::callorder
