// How a call order follows the host's calls: which side may take a call and
// hanging one up.
#include "blank/blank_tar_service.h"
#include "callorder/call_order_blank.h"
#include "plugin/rmt_proxies.h"

namespace kv::callorder {

bool tCustomMTF5::CanUseSide(char side) {
    if (!tRMTBlank::CanUseSide(side)) return false;
    if (side == blank::kSideB) return SummB == Money{} && TalkDuration <= 0;
    if (side == blank::kSideA) return SummA == Money{} && TalkDuration <= 0;
    return true;
}

std::int32_t tCustomMTF5::HangUpCall(const blank::CallRef& call, blank::tBlankTarService* service) {
    const std::int32_t channel = call->GetChannel();
    if (channel < 0) return channel;
    if (call->GetLineState() == 0) return 0;
    if (service) service->StampCloseTime();
    return call->HangUp() ? 1 : 0;
}

} // namespace kv::callorder
