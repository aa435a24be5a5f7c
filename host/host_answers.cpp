// The simulator's answers to the host-wide, session, call, blank and
// connection requests, written from the request catalogue's layouts.
#include "host/exchange.h"
#include "host/host_simulator.h"
#include "plugin/host_request_records.h"

#include <algorithm>

namespace kv::host {
namespace {

using enum RequestCode;
using namespace plugin;

// The one value of the many single-value records (a time too).
constexpr std::size_t kField = ValueRecord::kValue;
// The single-value cases read and write at kField whether the value is an integer, a byte or a
// time, so the two layouts must keep the same offset; if they drift apart, the build stops here.
static_assert(kField == TimeRecord::kValue);

// The texts the host answers: zero-terminated within `capacity` bytes.
void PutText(const ByteView& record, std::size_t offset, std::size_t capacity, std::string_view text) {
    record.putText(offset, capacity, text);
}

// The text the module sent in an array that runs to `end`.
std::string GetText(const ByteView& record, std::size_t offset, std::size_t end) {
    // The callers pass where the array ends, while getText wants its length: kTitle and kTitle +
    // kTitleCapacity come out as kTitleCapacity bytes.
    return record.getText(offset, end - offset);
}

// rqCallNumber, rqCallIdentText, rqCallAni.
void PutCallText(const ByteView& record, std::string_view text) {
    using namespace CallTextRecord;
    // The module states how many characters it has room for, not counting the zero. The host reads
    // this number before it writes the text, and a negative one counts as no room.
    const auto capacity = record.get<std::int32_t>(kCapacity);
    // The text may exceed neither the stated capacity nor the bytes left in the record, with one
    // byte kept back for the zero. With a capacity of 20 and 11 bytes from kText to the end, room
    // is 10, and PutText gets 11 bytes to work in.
    const std::size_t room = std::min<std::size_t>(capacity > 0 ? static_cast<std::size_t>(capacity) : 0,
                                                   record.size() - kText - 1);
    PutText(record, kText, room + 1, text);
}

} // namespace

bool HostSimulator::AnswerHostWide(std::uint32_t key, RequestCode code, const ByteView& record) {
    Office& o = FOffice;
    switch (code) {
    case rqHostKey: {
        const auto it = o.Keys.find(record.get<std::uint16_t>(HostKeyRecord::kKey));
        if (it != o.Keys.end()) {
            record.put<std::uint16_t>(HostKeyRecord::kKey, it->second.Key);
            record.put<std::uint8_t>(HostKeyRecord::kHandled, it->second.Handled ? 1 : 0);
        }
        return true;
    }
    case rqHostBusy:
        record.put<std::int32_t>(kField, o.Busy);
        return true;
    case rqCurrentSession:
        record.put<std::uint32_t>(kField, o.CurrentSession);
        return true;
    case rqChannelInfo: {
        using namespace ChannelInfoRecord;
        const auto it =
            o.ChannelInfo.find({record.get<std::int32_t>(kChannel), record.get<std::int32_t>(kProperty)});
        if (it == o.ChannelInfo.end()) return false;
        PutText(record, kText, record.size() - kText, it->second);
        return true;
    }
    case rqHostParam: {
        using namespace HostParamRecord;
        const auto number = record.get<std::int32_t>(kNumber);
        if (record.get<std::int32_t>(kCapacity) == kNumberCapacity) {
            const auto it = o.NumberParams.find(number);
            if (it == o.NumberParams.end()) return false;
            record.put<std::int32_t>(kAnswer, it->second);
            return true;
        }
        const auto it = o.TextParams.find(number);
        if (it == o.TextParams.end()) return false;
        PutText(record, kAnswer, record.size() - kAnswer, it->second);
        return true;
    }
    case rqFormShown:
        ++o.FormShown;
        return true;
    case rqFormHidden:
        ++o.FormHidden;
        return true;
    case rqBlankPrint:
    case rqBlankPrintAs:
        o.Prints.push_back({plugin::ToCode(code), key, record.get<std::uint32_t>(PrintRecord::kBlankHandle),
                            record.get<std::int32_t>(PrintRecord::kValue)});
        return true;
    case rqShowReference: {
        using namespace ShowReferenceRecord;
        Reference reference{key,
                            GetText(record, kTitle, kTitle + kTitleCapacity),
                            GetText(record, kDocument, kDocument + kDocumentCapacity),
                            {}};
        const auto length = record.get<std::int32_t>(kBodyLength);
        const auto offset = record.get<std::int32_t>(kBodyOffset);
        if (length > 0 && offset > 0 &&
            record.fits(static_cast<std::size_t>(offset), static_cast<std::size_t>(length)))
            reference.Body =
                record.getText(static_cast<std::size_t>(offset), static_cast<std::size_t>(length));
        o.References.push_back(std::move(reference));
        return o.AcceptReference;
    }
    case rqFindCode: {
        using namespace FindCodeRecord;
        const auto it = o.FindCodes.find(GetText(record, kText, kText + kTextCapacity));
        record.put<std::int32_t>(kAnswer, it == o.FindCodes.end() ? -1 : it->second);
        return true;
    }
    case rqErrorText: {
        using namespace ErrorTextRecord;
        const auto it =
            o.ErrorTexts.find({record.get<std::int32_t>(kBaseIndex), record.get<std::int32_t>(kErrorCode)});
        if (it == o.ErrorTexts.end()) return false;
        PutText(record, kText, kZeroTail - kText, it->second);
        return true;
    }
    default:
        return false;
    }
}

// Answer has already found the session by its key, so false here means the code is not a session
// request. Release, lock, unlock, cancel and keep-connection are just counted: the simulator
// enforces no pairing or order between them.
bool HostSimulator::AnswerSession(Session& session, RequestCode code, const ByteView& record) {
    switch (code) {
    case rqSessionRelease:
        ++session.Releases;
        return true;
    case rqSessionCall:
        record.put<std::uint32_t>(kField, session.Call);
        return true;
    case rqSessionSetCall:
        // rqSessionCall gives this value back afterwards. ActiveCall is a separate value and does
        // not follow it.
        session.Call = record.get<std::uint32_t>(kField);
        return true;
    case rqSessionLock:
        ++session.Locks;
        return true;
    case rqSessionUnlock:
        ++session.Unlocks;
        return true;
    case rqSessionCancel:
        ++session.Cancels;
        return true;
    case rqSessionAttachCall:
        // There is one slot for each side character, so attaching again to the same side replaces
        // the call that was there.
        session.Attached[record.get<char>(SideCallRecord::kSide)] =
            record.get<std::uint32_t>(SideCallRecord::kCall);
        return true;
    case rqSessionKeepConnection:
        ++session.KeepConnections;
        return true;
    case rqSessionActiveCall:
        record.put<std::uint32_t>(kField, session.ActiveCall);
        return true;
    default:
        return false;
    }
}

bool HostSimulator::AnswerCall(Call& call, RequestCode code, const ByteView& record) {
    switch (code) {
    case rqCallState:
        record.put<std::int32_t>(kField, call.State);
        return true;
    case rqCallLineState:
        record.put<std::uint8_t>(kField, call.LineState);
        return true;
    case rqCallMode:
        record.put<std::uint8_t>(kField, call.Mode);
        return true;
    case rqCallSide:
        record.put<char>(kField, call.Side);
        return true;
    case rqCallIdentKind:
        record.put<std::int32_t>(kField, call.IdentKind);
        return true;
    case rqCallTime:
        record.put<double>(kField, call.Time);
        return true;
    case rqCallChannel:
        record.put<std::int32_t>(kField, call.Channel);
        return true;
    case rqCallNumber:
        PutCallText(record, call.Number);
        return true;
    case rqCallDialParam1:
        record.put<std::int32_t>(kField, call.DialParam1);
        return true;
    case rqCallDialParam2:
        record.put<std::int32_t>(kField, call.DialParam2);
        return true;
    case rqCallGetParam:
        record.put<std::int32_t>(kField, call.Param);
        return true;
    case rqCallSetParam:
        call.Param = record.get<std::int32_t>(kField);
        return true;
    case rqCallGetDialAddress:
        record.put<std::uint8_t>(CallDialAddressRecord::kFlag, call.DialAddress ? 0 : 1);
        if (call.DialAddress)
            record.copyFrom(CallDialAddressRecord::kRecord, call.DialAddress->Raw().data(),
                            DialAddressRecord::kSize);
        return true;
    case rqCallSetDialAddress:
        if (record.get<std::uint8_t>(CallDialAddressRecord::kFlag) == 1) {
            call.DialAddress.reset();
        } else {
            plugin::tDialAddress address;
            record.copyTo(CallDialAddressRecord::kRecord, address.Raw().data(), DialAddressRecord::kSize);
            call.DialAddress = address;
        }
        return true;
    case rqCallSetOption:
        call.Option = record.get<std::int32_t>(kField);
        return true;
    case rqCallIncoming:
        record.put<std::uint8_t>(kField, call.Incoming ? 1 : 0);
        return true;
    case rqCallSetState:
        if (call.AcceptState) call.State = record.get<std::int32_t>(kField);
        return call.AcceptState;
    case rqCallSetFlag:
        call.Flag = record.get<std::int32_t>(kField);
        return true;
    case rqCallHangUp:
        ++call.HangUps;
        Exchange::ModuleHungUpCall(FOffice, call);
        return true;
    case rqCallRelease:
        ++call.Releases;
        Exchange::ModuleReleasedCall(FOffice, call);
        return true;
    case rqCallIdentText:
        PutCallText(record, call.IdentText);
        return true;
    case rqCallIdentCode:
        record.put<std::int32_t>(kField, call.IdentCode);
        return true;
    case rqCallAni:
        PutCallText(record, call.Ani);
        return true;
    case rqCallTarData:
        record.put<std::int32_t>(TarDataRecord::kA, call.TarData.A);
        record.put<std::int32_t>(TarDataRecord::kB, call.TarData.B);
        record.put<std::int64_t>(TarDataRecord::kC, call.TarData.C);
        record.put<double>(TarDataRecord::kD, call.TarData.D);
        return true;
    case rqCallInfo: {
        using namespace CallInfoRecord;
        const std::size_t length = std::min(call.Info.size(), record.size() - kText);
        record.put<std::int32_t>(kLength, static_cast<std::int32_t>(length));
        record.copyFrom(kText, call.Info.data(), length);
        return true;
    }
    default:
        return false;
    }
}

// Works on the blank that Answer found by key. Commands and messages are collected in the blank
// for a test to look at; the other cases report its fields.
bool HostSimulator::AnswerBlank(Blank& blank, RequestCode code, const ByteView& record) {
    switch (code) {
    case rqBlankOrderNo:
        record.put<std::int32_t>(kField, blank.OrderNo);
        return true;
    case rqBlankOrderTime:
        record.put<double>(kField, blank.OrderTime);
        return true;
    case rqBlankNotify:
    case rqBlankArchive:
    case rqBlankAnnul:
    case rqBlankPostpone:
    case rqBlankExecute:
        // The command is recorded in order of arrival even if the blank then refuses it through
        // Accept.
        blank.Commands.push_back(plugin::ToCode(code));
        return blank.Accept;
    case rqBlankData: {
        using namespace BlankDataRecord;
        // Longer data is cut to kMaxData, the layout's limit, and kLength gives the cut length.
        const std::size_t length = std::min<std::size_t>(blank.Data.size(), kMaxData);
        record.put<std::int32_t>(kLength, static_cast<std::int32_t>(length));
        record.copyFrom(kData, blank.Data.data(), length);
        return true;
    }
    case rqShowMessage:
        // One byte more than the longest text, for its zero.
        blank.Messages.push_back(record.getText(ShowMessageRecord::kText, ShowMessageRecord::kMaxText + 1));
        return true;
    case rqBlankCall: {
        const auto it = blank.Calls.find(record.get<char>(SideCallRecord::kSide));
        // A side without a call is answered true with handle 0, not refused.
        record.put<std::uint32_t>(SideCallRecord::kCall, it == blank.Calls.end() ? 0 : it->second);
        return true;
    }
    case rqBlankConnection:
        record.put<std::uint32_t>(kField, blank.Connection);
        return true;
    case rqBlankDuplicate:
        record.put<std::uint32_t>(kField, blank.Duplicate);
        return true;
    case rqBlankReasonCode:
        // The tariff services change this value: after each of them NoteResult stores its result
        // code in the blanks of that tariff session, 0 when it succeeded.
        record.put<std::int32_t>(kField, blank.ReasonCode);
        return true;
    case rqBlankInputZone:
        record.put<std::int32_t>(kField, blank.InputZone);
        return true;
    case rqBlankNumberA: {
        using namespace NumberARecord;
        const auto capacity = record.get<std::int32_t>(kCapacity);
        // Here the layout's own limit bounds the text, whatever the module claims. A capacity of
        // -5 gives room 0, so PutText has one byte, enough for the zero; a huge one gives
        // kCapacityValue.
        const auto room = static_cast<std::size_t>(std::clamp<std::int32_t>(capacity, 0, kCapacityValue));
        PutText(record, kText, room + 1, blank.NumberA);
        return true;
    }
    case rqBlankHostTime:
        record.put<double>(kField, blank.HostTime);
        return true;
    case rqBlankTarSessionId:
        // The two halves form the key by which the tariff services find this blank again, so both
        // must reach the module unchanged.
        record.put<std::int32_t>(TarSessionIdRecord::kLow, blank.TarSession.Low);
        record.put<std::int32_t>(TarSessionIdRecord::kHigh, blank.TarSession.High);
        return true;
    default:
        return false;
    }
}

bool HostSimulator::AnswerConnection(Connection& connection, RequestCode code, const ByteView& record) {
    switch (code) {
    case rqConnState:
        record.put<std::int32_t>(kField, connection.State);
        return true;
    case rqConnWarn:
        // Overwrites the earlier value: the last warning is kept, not their number.
        connection.Warned = record.get<std::int32_t>(kField);
        return true;
    case rqConnRelease:
        // Counted first, then handed to Exchange, in the same order as for calls.
        ++connection.Releases;
        Exchange::ModuleReleasedConnection(connection);
        return true;
    default:
        return false;
    }
}

} // namespace kv::host
