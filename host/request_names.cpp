#include "host/request_names.h"

#include "host/host_simulator.h"
#include "plugin/host_requests.h"
#include "rtl/byte_view.h"
#include "rtl/date_time.h"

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

namespace {

// One field of a request record: read from what the module sent (In) or from
// what the host left (Out).
enum class FieldKind { In32, Out32, OutTime };
struct RequestField {
    plugin::RequestCode Code;
    FieldKind Kind;
    std::size_t Offset;
    std::string_view Label;
};

constexpr RequestField kFields[] = {
    {rqHostParam, FieldKind::In32, 9, "param"},     {rqHostParam, FieldKind::Out32, 17, "->"},
    {rqChannelInfo, FieldKind::In32, 9, "channel"}, {rqChannelInfo, FieldKind::In32, 13, "property"},
    {rqBlankOrderNo, FieldKind::Out32, 9, "->"},    {rqBlankOrderTime, FieldKind::OutTime, 9, "->"},
    {rqBlankHostTime, FieldKind::OutTime, 9, "->"}, {rqBlankReasonCode, FieldKind::Out32, 9, "->"},
    {rqBlankInputZone, FieldKind::Out32, 9, "->"},  {rqCallState, FieldKind::Out32, 9, "->"},
    {rqCallChannel, FieldKind::Out32, 9, "->"},     {rqCallTime, FieldKind::OutTime, 9, "->"},
    {rqSessionSetCall, FieldKind::In32, 9, "call"}, {rqErrorText, FieldKind::In32, 9, "base"},
    {rqErrorText, FieldKind::In32, 13, "code"},
};

std::string FieldText(const RecordedRequest& request, const RequestField& field) {
    const bool in = field.Kind == FieldKind::In32;
    std::vector<std::uint8_t> bytes = in ? request.Sent : request.Answered;
    const std::size_t size = field.Kind == FieldKind::OutTime ? 8 : 4;
    if (bytes.size() < field.Offset + size || (!in && !request.Answer)) return {};
    const ByteView view{bytes.data(), bytes.size()};
    std::string value;
    if (field.Kind == FieldKind::OutTime) {
        try {
            value = formatDateTime("DD.MM.YYYY HH:NN:SS", view.get<double>(field.Offset));
        } catch (const DateTimeError&) {
            value = "(no date-time)";
        }
    } else {
        value = std::to_string(view.get<std::int32_t>(field.Offset));
    }
    return std::string(field.Label) + " " + value;
}

} // namespace

std::string RequestFields(const RecordedRequest& request) {
    // The number and the text forms of rqHostParam differ in size: only the
    // number form answers at +17 a number.
    constexpr std::size_t kNumberParamSize = 21;
    std::string text;
    for (const RequestField& field : kFields) {
        if (!request.Is(field.Code)) continue;
        if (field.Code == rqHostParam && field.Kind == FieldKind::Out32 &&
            request.Sent.size() != kNumberParamSize)
            continue;
        const std::string part = FieldText(request, field);
        if (!part.empty()) text += (text.empty() ? "" : " ") + part;
    }
    return text;
}

} // namespace kv::host
