#include "host/request_names.h"

#include "plugin/host_requests.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

namespace kv::host {
namespace {

using enum plugin::RequestCode;

constexpr std::pair<plugin::RequestCode, std::string_view> kNames[] = {
    {rqHostKey, "rqHostKey"},
    {rqHostBusy, "rqHostBusy"},
    {rqCurrentSession, "rqCurrentSession"},
    {rqChannelInfo, "rqChannelInfo"},
    {rqHostParam, "rqHostParam"},
    {rqFormShown, "rqFormShown"},
    {rqFormHidden, "rqFormHidden"},
    {rqBlankPrint, "rqBlankPrint"},
    {rqShowReference, "rqShowReference"},
    {rqBlankPrintAs, "rqBlankPrintAs"},
    {rqFindCode, "rqFindCode"},
    {rqSessionRelease, "rqSessionRelease"},
    {rqSessionCall, "rqSessionCall"},
    {rqSessionSetCall, "rqSessionSetCall"},
    {rqSessionLock, "rqSessionLock"},
    {rqSessionUnlock, "rqSessionUnlock"},
    {rqSessionCancel, "rqSessionCancel"},
    {rqSessionAttachCall, "rqSessionAttachCall"},
    {rqSessionKeepConnection, "rqSessionKeepConnection"},
    {rqSessionActiveCall, "rqSessionActiveCall"},
    {rqCallState, "rqCallState"},
    {rqCallLineState, "rqCallLineState"},
    {rqCallMode, "rqCallMode"},
    {rqCallSide, "rqCallSide"},
    {rqCallIdentKind, "rqCallIdentKind"},
    {rqCallTime, "rqCallTime"},
    {rqCallChannel, "rqCallChannel"},
    {rqCallNumber, "rqCallNumber"},
    {rqCallGetParam, "rqCallGetParam"},
    {rqCallSetParam, "rqCallSetParam"},
    {rqCallGetDialAddress, "rqCallGetDialAddress"},
    {rqCallSetDialAddress, "rqCallSetDialAddress"},
    {rqCallSetOption, "rqCallSetOption"},
    {rqCallIncoming, "rqCallIncoming"},
    {rqCallSetState, "rqCallSetState"},
    {rqCallSetFlag, "rqCallSetFlag"},
    {rqCallHangUp, "rqCallHangUp"},
    {rqCallRelease, "rqCallRelease"},
    {rqCallIdentText, "rqCallIdentText"},
    {rqCallIdentCode, "rqCallIdentCode"},
    {rqCallAni, "rqCallAni"},
    {rqCallTarData, "rqCallTarData"},
    {rqCallInfo, "rqCallInfo"},
    {rqBlankOrderNo, "rqBlankOrderNo"},
    {rqBlankOrderTime, "rqBlankOrderTime"},
    {rqBlankNotify, "rqBlankNotify"},
    {rqBlankData, "rqBlankData"},
    {rqShowMessage, "rqShowMessage"},
    {rqBlankCall, "rqBlankCall"},
    {rqBlankConnection, "rqBlankConnection"},
    {rqBlankArchive, "rqBlankArchive"},
    {rqBlankAnnul, "rqBlankAnnul"},
    {rqBlankPostpone, "rqBlankPostpone"},
    {rqBlankDuplicate, "rqBlankDuplicate"},
    {rqBlankExecute, "rqBlankExecute"},
    {rqBlankReasonCode, "rqBlankReasonCode"},
    {rqBlankInputZone, "rqBlankInputZone"},
    {rqBlankNumberA, "rqBlankNumberA"},
    {rqBlankHostTime, "rqBlankHostTime"},
    {rqBlankTarSessionId, "rqBlankTarSessionId"},
    {rqConnState, "rqConnState"},
    {rqConnWarn, "rqConnWarn"},
    {rqConnRelease, "rqConnRelease"},
    {rqService, "rqService"},
    {rqErrorText, "rqErrorText"},
};

} // namespace

std::string RequestName(std::uint32_t code) {
    for (const auto& [known, name] : kNames)
        if (plugin::ToCode(known) == code) return std::string(name);
    std::array<char, 16> hex{};
    std::snprintf(hex.data(), hex.size(), "0x%X", code);
    return hex.data();
}

} // namespace kv::host
