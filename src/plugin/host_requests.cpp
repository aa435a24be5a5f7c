#include "plugin/host_requests.h"

#include "platform/clock.h"
#include "plugin/descriptor.h"
#include "plugin/frame.h"
#include "plugin/host_callout.h"
#include "plugin/host_request_records.h"
#include "plugin/rmt_proxies.h"

#include <algorithm>

namespace kv::plugin {
namespace {

// A text answer that runs from `offset` to the zeroed tail of its record. The
// tail is zeroed after the host wrote, so a text without its zero still ends
// inside the record.
std::string ReadTextBefore(const ByteView& record, std::size_t offset, std::size_t tail) {
    // Clearing must come before the read: with a tail at 40 in a 44-byte record, bytes 40 to 43
    // become zero, and a text starting at 8 is read from at most 32 bytes.
    record.fill(tail, record.size() - tail, 0);
    return record.getText(offset, tail - offset);
}

// T sets how many bytes are read at kValue, so it must match what the host writes for that code.
// The default stands for silence only. If the host answers but leaves the field alone, the
// zero-filled record yields 0, even where the default is -1.
template <typename T>
T AskValue(std::uint32_t key, RequestCode code, T defaultValue) {
    ByteRecord record(ValueRecord::kSize);
    if (!SendRecord(key, code, record)) return defaultValue;
    return record.view().get<T>(ValueRecord::kValue);
}

// T is usually deduced from the argument, so the argument's type decides how many bytes go into
// the record. Changing a parameter's type in a caller therefore changes what the host receives.
// Whether the host answered is dropped, so callers cannot learn of a failure.
template <typename T>
void TellValue(std::uint32_t key, RequestCode code, T value) {
    ByteRecord record(ValueRecord::kSize);
    record.view().put<T>(ValueRecord::kValue, value);
    (void)SendRecord(key, code, record);
}

// Nothing when the host does not answer: a caller whose default is the
// clock reads it only then.
std::optional<double> AskTime(std::uint32_t key, RequestCode code) {
    ByteRecord record(TimeRecord::kSize);
    if (!SendRecord(key, code, record)) return std::nullopt;
    return record.view().get<double>(TimeRecord::kValue);
}

// The capacity has to be in the record before it is sent, as it tells the host how much room the
// text has. Silence and an empty text both come back as an empty string.
std::string AskCallText(std::uint32_t key, RequestCode code) {
    using namespace CallTextRecord;
    ByteRecord record(kSize);
    record.view().put<std::int32_t>(kCapacity, kCapacityValue);
    if (!SendRecord(key, code, record)) return {};
    return ReadTextBefore(record.view(), kText, kZeroTail);
}

void Tell(std::uint32_t key, RequestCode code) { (void)SendBare(key, code); }

// Turning answered handles into proxies asks the registry as it is after the
// answer: the host may have changed it (or ended the module) meanwhile.
std::shared_ptr<tRMTCall> CallOf(std::uint32_t handle) {
    // The manager can be absent, so the pointer is checked on each use and not kept across
    // requests.
    tObjectManager* manager = ObjectManager();
    return manager ? manager->CallFor(handle) : nullptr;
}

// A null result has several causes: no answer, no manager any more, or no proxy from the registry
// for the handle. A handle of 0 is not filtered here but goes to the registry like any other.
std::shared_ptr<tRMTCall> AskCall(std::uint32_t key, RequestCode code) {
    ByteRecord record(ValueRecord::kSize);
    if (!SendRecord(key, code, record)) return nullptr;
    return CallOf(record.view().get<std::uint32_t>(ValueRecord::kValue));
}

// Lengths written by the host are signed and may be out of range, so they are clamped before
// callers cast them to size_t. With a maximum of 100, -5 gives 0 and 250 gives 100; casting -5
// directly would give a huge size.
std::int32_t ClampedLength(std::int32_t length, std::size_t maximum) {
    return std::clamp<std::int32_t>(length, 0, static_cast<std::int32_t>(maximum));
}

} // namespace

// The host writes its answer into the caller's record, so a view taken before the call reads the
// answer afterwards. The separate result value HostRequest fills is discarded; callers see only
// whether there was an answer.
bool SendRecord(std::uint32_t key, RequestCode code, ByteRecord& record) {
    std::int32_t scratch = 0;
    return HostRequest(key, ToCode(code), record.data(), &scratch);
}

// With a null record there is no place for answer fields, so the return value is all a caller can
// learn.
bool SendBare(std::uint32_t key, RequestCode code) {
    std::int32_t scratch = 0;
    return HostRequest(key, ToCode(code), nullptr, &scratch);
}

// Host-wide requests.

bool rqHostKey(std::uint16_t& key, std::uint32_t shiftState) {
    using namespace HostKeyRecord;
    ByteRecord record(kSize);
    const ByteView v = record.view();
    v.put<std::uint16_t>(kKey, key);
    v.put<std::uint32_t>(kShiftState, shiftState);
    // Leaving here keeps the caller's key as it was. After an answer the key is replaced even when
    // the handled byte is 0, so callers must not assume an unhandled key is unchanged.
    if (!SendRecord(0, RequestCode::rqHostKey, record)) return false;
    key = v.get<std::uint16_t>(kKey);
    return v.get<std::uint8_t>(kHandled) != 0;
}

std::int32_t rqHostBusy() { return AskValue<std::int32_t>(0, RequestCode::rqHostBusy, 0); }

std::shared_ptr<tRMTSession> rqCurrentSession() {
    ByteRecord record(ValueRecord::kSize);
    if (!SendRecord(0, RequestCode::rqCurrentSession, record)) return nullptr;
    // Fetched after the request, because the host may have ended the module while it was
    // answering.
    tObjectManager* manager = ObjectManager();
    return manager ? manager->SessionFor(record.view().get<std::uint32_t>(ValueRecord::kValue)) : nullptr;
}

std::optional<std::string> rqChannelInfo(std::int32_t channel, std::int32_t property) {
    using namespace ChannelInfoRecord;
    ByteRecord record(kSize);
    const ByteView v = record.view();
    v.put<std::int32_t>(kChannel, channel);
    v.put<std::int32_t>(kProperty, property);
    v.put<std::int32_t>(kCapacity, kCapacityValue);
    // No value means the host was silent, whereas an empty string is an answer without text.
    // Callers can tell the two apart.
    if (!SendRecord(0, RequestCode::rqChannelInfo, record)) return std::nullopt;
    return ReadTextBefore(v, kText, kZeroTail);
}

std::int32_t rqHostParam(std::int32_t number, std::int32_t defaultValue) {
    using namespace HostParamRecord;
    // Both overloads send the same request code and read at kAnswer. The record size and the
    // capacity differ, so size, capacity and the way the answer is read must be changed together.
    ByteRecord record(kNumberSize);
    const ByteView v = record.view();
    v.put<std::int32_t>(kNumber, number);
    v.put<std::int32_t>(kCapacity, kNumberCapacity);
    if (!SendRecord(0, RequestCode::rqHostParam, record)) return defaultValue;
    return v.get<std::int32_t>(kAnswer);
}

std::string rqHostParam(std::int32_t number, std::string_view defaultValue) {
    using namespace HostParamRecord;
    ByteRecord record(kTextSize);
    const ByteView v = record.view();
    v.put<std::int32_t>(kNumber, number);
    v.put<std::int32_t>(kCapacity, kTextCapacity);
    // The default replaces silence only; an empty text from the host is returned as empty.
    if (!SendRecord(0, RequestCode::rqHostParam, record)) return std::string(defaultValue);
    return ReadTextBefore(v, kAnswer, kZeroTail);
}

void rqFormShown() { Tell(0, RequestCode::rqFormShown); }
void rqFormHidden() { Tell(0, RequestCode::rqFormHidden); }

// The key addressed by the request and the blank handle inside the record are separate values, and
// neither is derived from the other here.
void rqBlankPrint(std::uint32_t key, std::uint32_t blankHandle, std::int32_t templateId) {
    ByteRecord record(PrintRecord::kSize);
    record.view().put<std::uint32_t>(PrintRecord::kBlankHandle, blankHandle);
    record.view().put<std::int32_t>(PrintRecord::kValue, templateId);
    (void)SendRecord(key, RequestCode::rqBlankPrint, record);
}

bool rqShowReference(std::uint32_t key, std::string_view title, std::string_view document,
                     std::string_view body) {
    using namespace ShowReferenceRecord;
    ByteRecord record(kSize);
    const ByteView v = record.view();
    v.putText(kTitle, kTitleCapacity, title);
    v.put<std::int32_t>(kAlwaysOne, 1);
    // The area is everything from kAreaStart to the end of the record, so its length follows kSize
    // if the layout grows.
    v.put<std::int32_t>(kAreaLength, static_cast<std::int32_t>(kSize) - kAreaStart);
    v.put<std::int32_t>(kAreaOffset, kAreaStart);
    v.putText(kDocument, kDocumentCapacity, document);
    // Without a body, the length and offset fields keep the zeros the record was created with.
    if (!body.empty()) {
        v.putText(kBody, kBodyCapacity, body);
        // The announced length must match what was stored, with one byte of the capacity left for
        // the closing zero. With a capacity of 100, a body of 250 bytes is announced as 99 and one
        // of 20 as 20.
        const auto stored = std::min(body.size(), kBodyCapacity - 1);
        v.put<std::int32_t>(kBodyLength, static_cast<std::int32_t>(stored));
        v.put<std::int32_t>(kBodyOffset, static_cast<std::int32_t>(kBody));
    }
    // The key travels inside the record as well as in the call itself.
    v.put<std::uint32_t>(kKey, key);
    return SendRecord(key, RequestCode::rqShowReference, record);
}

void rqBlankPrintAs(std::uint32_t key, std::uint32_t blankHandle, std::int32_t value) {
    ByteRecord record(PrintRecord::kSize);
    record.view().put<std::uint32_t>(PrintRecord::kBlankHandle, blankHandle);
    record.view().put<std::int32_t>(PrintRecord::kValue, value);
    (void)SendRecord(key, RequestCode::rqBlankPrintAs, record);
}

std::int32_t rqFindCode(std::string_view text) {
    using namespace FindCodeRecord;
    ByteRecord record(kSize);
    record.view().putText(kText, kTextCapacity, text);
    // Silence gives -1, which keeps it apart from the non-negative answers for a known code.
    if (!SendRecord(0, RequestCode::rqFindCode, record)) return -1;
    return record.view().get<std::int32_t>(kAnswer);
}

// Session requests.

void rqSessionRelease(std::uint32_t key) { Tell(key, RequestCode::rqSessionRelease); }
std::shared_ptr<tRMTCall> rqSessionCall(std::uint32_t key) {
    return AskCall(key, RequestCode::rqSessionCall);
}
void rqSessionSetCall(std::uint32_t key, std::uint32_t callHandle) {
    TellValue(key, RequestCode::rqSessionSetCall, callHandle);
}
void rqSessionLock(std::uint32_t key) { Tell(key, RequestCode::rqSessionLock); }
void rqSessionUnlock(std::uint32_t key) { Tell(key, RequestCode::rqSessionUnlock); }
void rqSessionCancel(std::uint32_t key) { Tell(key, RequestCode::rqSessionCancel); }

// Uses the same record as rqBlankCall, but here both fields are input, while there the call handle
// is the answer.
void rqSessionAttachCall(std::uint32_t key, char side, std::uint32_t callHandle) {
    ByteRecord record(SideCallRecord::kSize);
    record.view().put<char>(SideCallRecord::kSide, side);
    record.view().put<std::uint32_t>(SideCallRecord::kCall, callHandle);
    (void)SendRecord(key, RequestCode::rqSessionAttachCall, record);
}

void rqSessionKeepConnection(std::uint32_t key) { Tell(key, RequestCode::rqSessionKeepConnection); }
std::shared_ptr<tRMTCall> rqSessionActiveCall(std::uint32_t key) {
    return AskCall(key, RequestCode::rqSessionActiveCall);
}

// Call requests.

std::int32_t rqCallState(std::uint32_t key) {
    return AskValue<std::int32_t>(key, RequestCode::rqCallState, 0);
}
std::uint8_t rqCallLineState(std::uint32_t key) {
    return AskValue<std::uint8_t>(key, RequestCode::rqCallLineState, kOffLine);
}
std::uint8_t rqCallMode(std::uint32_t key) { return AskValue<std::uint8_t>(key, RequestCode::rqCallMode, 0); }
char rqCallSide(std::uint32_t key) { return AskValue<char>(key, RequestCode::rqCallSide, ' '); }
std::int32_t rqCallIdentKind(std::uint32_t key) {
    return AskValue<std::int32_t>(key, RequestCode::rqCallIdentKind, -1);
}
double rqCallTime(std::uint32_t key) { return AskTime(key, RequestCode::rqCallTime).value_or(-1); }
std::int32_t rqCallChannel(std::uint32_t key) {
    return AskValue<std::int32_t>(key, RequestCode::rqCallChannel, -1);
}
std::string rqCallNumber(std::uint32_t key) { return AskCallText(key, RequestCode::rqCallNumber); }
std::int32_t rqCallDialParam1(std::uint32_t key) {
    return AskValue<std::int32_t>(key, RequestCode::rqCallDialParam1, -1);
}
std::int32_t rqCallDialParam2(std::uint32_t key) {
    return AskValue<std::int32_t>(key, RequestCode::rqCallDialParam2, -1);
}
std::int32_t rqCallGetParam(std::uint32_t key) {
    return AskValue<std::int32_t>(key, RequestCode::rqCallGetParam, -1);
}
void rqCallSetParam(std::uint32_t key, std::int32_t value) {
    TellValue(key, RequestCode::rqCallSetParam, value);
}

std::optional<tDialAddress> rqCallGetDialAddress(std::uint32_t key) {
    using namespace CallDialAddressRecord;
    ByteRecord record(kSize);
    if (!SendRecord(key, RequestCode::rqCallGetDialAddress, record)) return std::nullopt;
    const ByteView v = record.view();
    // A nonzero flag means there is no address, so the bytes at kRecord are not read.
    if (v.get<std::uint8_t>(kFlag) != 0) return std::nullopt;
    tDialAddress answer;
    v.copyTo(kRecord, answer.Raw().data(), DialAddressRecord::kSize);
    return answer;
}

void rqCallSetDialAddress(std::uint32_t key, const tDialAddress* record) {
    using namespace CallDialAddressRecord;
    ByteRecord request(kSize);
    const ByteView v = request.view();
    // The flag is inverted: 0 says an address follows, 1 says there is none. In the latter case
    // the address bytes stay zero.
    v.put<std::uint8_t>(kFlag, record ? 0 : 1);
    if (record) v.copyFrom(kRecord, record->Raw().data(), DialAddressRecord::kSize);
    (void)SendRecord(key, RequestCode::rqCallSetDialAddress, request);
}

void rqCallSetOption(std::uint32_t key, std::int32_t value) {
    TellValue(key, RequestCode::rqCallSetOption, value);
}
bool rqCallIncoming(std::uint32_t key) {
    // Only the exact value 1 counts as incoming; an answer of 2 would give false, as silence does.
    return AskValue<std::uint8_t>(key, RequestCode::rqCallIncoming, 0) == 1;
}

// Builds its record by hand because TellValue drops the send result, which callers need here.
bool rqCallSetState(std::uint32_t key, std::int32_t state) {
    ByteRecord record(ValueRecord::kSize);
    record.view().put<std::int32_t>(ValueRecord::kValue, state);
    return SendRecord(key, RequestCode::rqCallSetState, record);
}

void rqCallSetFlag(std::uint32_t key, std::int32_t value) {
    TellValue(key, RequestCode::rqCallSetFlag, value);
}
// True says that the host answered the request; no further outcome is read.
bool rqCallHangUp(std::uint32_t key) { return SendBare(key, RequestCode::rqCallHangUp); }
bool rqCallRelease(std::uint32_t key) { return SendBare(key, RequestCode::rqCallRelease); }
std::string rqCallIdentText(std::uint32_t key) { return AskCallText(key, RequestCode::rqCallIdentText); }
std::int32_t rqCallIdentCode(std::uint32_t key) {
    return AskValue<std::int32_t>(key, RequestCode::rqCallIdentCode, -1);
}
std::string rqCallAni(std::uint32_t key) { return AskCallText(key, RequestCode::rqCallAni); }

bool rqCallTarData(std::uint32_t key, tCallTarData& data) {
    using namespace TarDataRecord;
    // Cleared before sending, so values from an earlier call cannot survive a request that fails.
    data = {};
    ByteRecord record(kSize);
    if (!SendRecord(key, RequestCode::rqCallTarData, record)) return false;
    const ByteView v = record.view();
    data.A = v.get<std::int32_t>(kA);
    data.B = v.get<std::int32_t>(kB);
    data.C = v.get<std::int64_t>(kC);
    data.D = v.get<double>(kD);
    return true;
}

std::string rqCallInfo(std::uint32_t key) {
    using namespace CallInfoRecord;
    ByteRecord record(kSize, kDeclaredSize);
    const ByteView v = record.view();
    // This field has two meanings: it goes out holding the record size and is read back as the
    // text length. It must be read only after an answer, or the size would be taken for a length.
    v.put<std::int32_t>(kLength, static_cast<std::int32_t>(kSize));
    if (!SendRecord(key, RequestCode::rqCallInfo, record)) return {};
    const auto length = static_cast<std::size_t>(ClampedLength(v.get<std::int32_t>(kLength), kMaxText));
    return v.getText(kText, length);
}

// Blank requests.

std::int32_t rqBlankOrderNo(std::uint32_t key) {
    return AskValue<std::int32_t>(key, RequestCode::rqBlankOrderNo, -1);
}
double rqBlankOrderTime(std::uint32_t key) {
    const auto answer = AskTime(key, RequestCode::rqBlankOrderTime);
    return answer ? *answer : platform::now();
}
bool rqBlankNotify(std::uint32_t key) { return SendBare(key, RequestCode::rqBlankNotify); }

std::optional<std::string> rqBlankData(std::uint32_t key) {
    using namespace BlankDataRecord;
    ByteRecord record(kSize);
    const ByteView v = record.view();
    // Like rqCallInfo, this sends a preset in the length field and reads the data length back from
    // it.
    v.put<std::int32_t>(kLength, kLengthPreset);
    if (!SendRecord(key, RequestCode::rqBlankData, record)) return std::nullopt;
    const auto length = static_cast<std::size_t>(ClampedLength(v.get<std::int32_t>(kLength), kMaxData));
    // Bytes are copied by count, so zeros inside the data do not cut it short. An answered length
    // of 0 gives an empty string, which differs from no value.
    std::string data(length, '\0');
    v.copyTo(kData, data.data(), length);
    return data;
}

void rqShowMessage(std::uint32_t key, std::string_view text) {
    using namespace ShowMessageRecord;
    ByteRecord record(kSize);
    const ByteView v = record.view();
    const std::size_t length = text.size() <= kMaxText ? text.size() + 1 : kMaxText;
    v.put<std::int32_t>(kLength, static_cast<std::int32_t>(length));
    v.putText(kText, kMaxText + 1, text);
    (void)SendRecord(key, RequestCode::rqShowMessage, record);
}

std::shared_ptr<tRMTCall> rqBlankCall(std::uint32_t key, char side) {
    ByteRecord record(SideCallRecord::kSize);
    // The side must be set before sending, as it selects which call the host answers with.
    record.view().put<char>(SideCallRecord::kSide, side);
    if (!SendRecord(key, RequestCode::rqBlankCall, record)) return nullptr;
    return CallOf(record.view().get<std::uint32_t>(SideCallRecord::kCall));
}

std::shared_ptr<tRMTConn> rqBlankConnection(std::uint32_t key) {
    ByteRecord record(ValueRecord::kSize);
    if (!SendRecord(key, RequestCode::rqBlankConnection, record)) return nullptr;
    tObjectManager* manager = ObjectManager();
    return manager ? manager->ConnFor(record.view().get<std::uint32_t>(ValueRecord::kValue)) : nullptr;
}

bool rqBlankArchive(std::uint32_t key) { return SendBare(key, RequestCode::rqBlankArchive); }
bool rqBlankAnnul(std::uint32_t key) { return SendBare(key, RequestCode::rqBlankAnnul); }
bool rqBlankPostpone(std::uint32_t key) { return SendBare(key, RequestCode::rqBlankPostpone); }

ObjectRef rqBlankDuplicate(std::uint32_t key) {
    ByteRecord record(ValueRecord::kSize);
    if (!SendRecord(key, RequestCode::rqBlankDuplicate, record)) return nullptr;
    tObjectManager* manager = ObjectManager();
    // The handle is looked up among the module's own blanks, so a handle the registry does not
    // know gives no object.
    return manager ? manager->FindBlank(record.view().get<std::uint32_t>(ValueRecord::kValue)) : nullptr;
}

bool rqBlankExecute(std::uint32_t key) { return SendBare(key, RequestCode::rqBlankExecute); }
std::int32_t rqBlankReasonCode(std::uint32_t key) {
    return AskValue<std::int32_t>(key, RequestCode::rqBlankReasonCode, 0);
}
std::int32_t rqBlankInputZone(std::uint32_t key) {
    return AskValue<std::int32_t>(key, RequestCode::rqBlankInputZone, -1);
}

std::string rqBlankNumberA(std::uint32_t key) {
    using namespace NumberARecord;
    ByteRecord record(kSize); // the text's first byte starts zero with the record
    record.view().put<std::int32_t>(kCapacity, kCapacityValue);
    if (!SendRecord(key, RequestCode::rqBlankNumberA, record)) return {};
    return ReadTextBefore(record.view(), kText, kZeroTail);
}

double rqBlankHostTime(std::uint32_t key) {
    const auto answer = AskTime(key, RequestCode::rqBlankHostTime);
    return answer ? *answer : platform::now();
}

tTarSessionId rqBlankTarSessionId(std::uint32_t key) {
    using namespace TarSessionIdRecord;
    ByteRecord record(kSize);
    const ByteView v = record.view();
    v.put<std::int32_t>(kCapacity, kCapacityValue);
    // Both words start at -1, so a host that answers without filling them still yields an id whose
    // None() is true. Silence gives the same through the type's defaults. None() needs both words:
    // low 5 with high -1 is a real id.
    v.put<std::int32_t>(kLow, -1);
    v.put<std::int32_t>(kHigh, -1);
    if (!SendRecord(key, RequestCode::rqBlankTarSessionId, record)) return {};
    return {v.get<std::int32_t>(kLow), v.get<std::int32_t>(kHigh)};
}

// Connection requests.

std::int32_t rqConnState(std::uint32_t key) {
    return AskValue<std::int32_t>(key, RequestCode::rqConnState, csUnknown);
}
void rqConnWarn(std::uint32_t key, std::uint8_t flag) {
    TellValue<std::int32_t>(key, RequestCode::rqConnWarn, flag);
}
void rqConnRelease(std::uint32_t key) { Tell(key, RequestCode::rqConnRelease); }

// Service requests.

std::string rqErrorText(std::int32_t baseIndex, std::int32_t errorCode) {
    using namespace ErrorTextRecord;
    ByteRecord record(kSize); // text start and tail start zero with the record
    const ByteView v = record.view();
    // The request goes out under key 0, so the base is identified only by this index in the
    // record.
    v.put<std::int32_t>(kBaseIndex, baseIndex);
    v.put<std::int32_t>(kErrorCode, errorCode);
    if (!SendRecord(0, RequestCode::rqErrorText, record)) return {};
    // The length limit ends a text that fills its field without a closing zero, so the read never
    // goes past kZeroTail.
    return v.getText(kText, kZeroTail - kText);
}

} // namespace kv::plugin
