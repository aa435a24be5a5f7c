#include "plugin/rmt_proxies.h"

namespace kv::plugin {
namespace {

std::uint32_t HandleOf(const tInternalClass* object) { return object ? object->GetHostHandle() : 0; }

bool IdleState(std::int32_t state) { return state == 0 || state == 11 || state == 12; }

} // namespace

std::optional<tDialAddress> tRMTCall::GetDialAddress() {
    // Null when the call is not owned by a shared_ptr; its owner keeps it then.
    const auto keepAlive = weak_from_this().lock();
    std::optional<tDialAddress> answer = rqCallGetDialAddress(HostHandle);
    if (answer) DialAddress = *answer;
    return answer;
}

void tRMTCall::SetDialAddress(tDialAddress* record) {
    const auto keepAlive = weak_from_this().lock();
    if (record) {
        record->SetChannel(IdleState(GetState()) ? -1 : GetChannel());
        DialAddress = *record;
    }
    rqCallSetDialAddress(HostHandle, record);
}

tRMTSession::~tRMTSession() {
    if (HostHandle == 0) return;
    try {
        rqSessionRelease(HostHandle);
    } catch (...) {
        // A release the host cannot take must not keep the session alive.
    }
}

void tRMTSession::SetCall(const tRMTCall* call) { rqSessionSetCall(HostHandle, HandleOf(call)); }

void tRMTSession::AttachSessionCall(const tRMTCall* call, char side) const {
    rqSessionAttachCall(HostHandle, side, HandleOf(call));
}

} // namespace kv::plugin
