// The catalogue of questions the module asks the host: one typed wrapper per
// request code. Each builds its record, sends it through HostRequest, reads
// the answer only when the host answered, and otherwise answers the fixed
// default its row documents. Nothing here raises because the host is silent
// or answered with nonsense: every read stays inside the record.
#pragma once

#include "plugin/dial_address.h"
#include "plugin/internal_class.h"
#include "rtl/byte_view.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::plugin {

class tRMTCall;
class tRMTConn;
class tRMTSession;

// Upper 16 bits: 0 host-wide, 1 session, 2 call, 3 the host's view of a
// blank, 4 connection, 5 service channel. One row of plugin/host_requests.def
// each, in the order of the catalogue.
enum class RequestCode : std::uint32_t {
#define KV_HOST_REQUEST(Name, Code, Key, Record, Default, Help) Name = Code,
#include "plugin/host_requests.def"
};

constexpr std::uint32_t ToCode(RequestCode code) { return static_cast<std::uint32_t>(code); }

// Every request of the catalogue by its name, in the catalogue's order: what
// transcripts name and what a test or a fuzzer that must reach every request
// goes through.
struct tRequestName {
    RequestCode Code;
    std::string_view Name;
};
inline constexpr tRequestName kRequestNames[] = {
#define KV_HOST_REQUEST(Name, Code, Key, Record, Default, Help) {RequestCode::Name, #Name},
#include "plugin/host_requests.def"
};

// Sends a request record (zero-filled, its size in its first 32 bits, as
// ByteRecord makes it). True when the host answered; only then are answer
// fields worth reading.
[[nodiscard]] bool SendRecord(std::uint32_t key, RequestCode code, ByteRecord& record);

// A request that carries no record.
[[nodiscard]] bool SendBare(std::uint32_t key, RequestCode code);

// Answer of rqCallTarData, handed unchanged to the tariff service of the
// call's side: two 32-bit values, eight raw bytes and a date-time.
struct tCallTarData {
    std::int32_t A = 0;
    std::int32_t B = 0;
    std::int64_t C = 0;
    double D = 0;
};

// A blank's 64-bit tariff session id as two words; (-1, -1) is none.
struct tTarSessionId {
    std::int32_t Low = -1;
    std::int32_t High = -1;
    bool None() const { return Low == -1 && High == -1; }
    std::uint64_t Bits() const {
        return static_cast<std::uint64_t>(static_cast<std::uint32_t>(High)) << 32 |
               static_cast<std::uint32_t>(Low);
    }
};

// Host-wide requests (key 0 unless a blank's HostHandle is named).

// Offers a key to the host. When the host answers, its key code replaces
// `key`; the answer is whether the host handled the key.
[[nodiscard]] bool rqHostKey(std::uint16_t& key, std::uint32_t shiftState);
std::int32_t rqHostBusy();
std::shared_ptr<tRMTSession> rqCurrentSession();
// Property 2 is the channel's type, 3 its direction.
std::optional<std::string> rqChannelInfo(std::int32_t channel, std::int32_t property);
std::int32_t rqHostParam(std::int32_t number, std::int32_t defaultValue);
std::string rqHostParam(std::int32_t number, std::string_view defaultValue);
void rqFormShown();
void rqFormHidden();
void rqBlankPrint(std::uint32_t key, std::uint32_t blankHandle, std::int32_t templateId);
// An empty body sends none.
[[nodiscard]] bool rqShowReference(std::uint32_t key, std::string_view title, std::string_view document,
                                   std::string_view body);
void rqBlankPrintAs(std::uint32_t key, std::uint32_t blankHandle, std::int32_t value);
// >= 0 when the host knows the code.
std::int32_t rqFindCode(std::string_view text);

// Session requests (key: the session's HostHandle).
void rqSessionRelease(std::uint32_t key);
std::shared_ptr<tRMTCall> rqSessionCall(std::uint32_t key);
void rqSessionSetCall(std::uint32_t key, std::uint32_t callHandle);
void rqSessionLock(std::uint32_t key);
void rqSessionUnlock(std::uint32_t key);
void rqSessionCancel(std::uint32_t key);
void rqSessionAttachCall(std::uint32_t key, char side, std::uint32_t callHandle);
void rqSessionKeepConnection(std::uint32_t key);
std::shared_ptr<tRMTCall> rqSessionActiveCall(std::uint32_t key);

// Call requests (key: the call's HostHandle).
std::int32_t rqCallState(std::uint32_t key);
std::uint8_t rqCallLineState(std::uint32_t key);
std::uint8_t rqCallMode(std::uint32_t key);
// 'A' or 'B'; a blank when the host does not say.
char rqCallSide(std::uint32_t key);
std::int32_t rqCallIdentKind(std::uint32_t key);
double rqCallTime(std::uint32_t key);
std::int32_t rqCallChannel(std::uint32_t key);
std::string rqCallNumber(std::uint32_t key);
std::int32_t rqCallDialParam1(std::uint32_t key);
std::int32_t rqCallDialParam2(std::uint32_t key);
std::int32_t rqCallGetParam(std::uint32_t key);
void rqCallSetParam(std::uint32_t key, std::int32_t value);
// None when the host does not answer or has no dial address for the call.
std::optional<tDialAddress> rqCallGetDialAddress(std::uint32_t key);
// No record clears the call's dial address.
void rqCallSetDialAddress(std::uint32_t key, const tDialAddress* record);
void rqCallSetOption(std::uint32_t key, std::int32_t value);
bool rqCallIncoming(std::uint32_t key);
[[nodiscard]] bool rqCallSetState(std::uint32_t key, std::int32_t state);
void rqCallSetFlag(std::uint32_t key, std::int32_t value);
bool rqCallHangUp(std::uint32_t key);
bool rqCallRelease(std::uint32_t key);
std::string rqCallIdentText(std::uint32_t key);
std::int32_t rqCallIdentCode(std::uint32_t key);
std::string rqCallAni(std::uint32_t key);
// False and all zero when the host does not answer.
[[nodiscard]] bool rqCallTarData(std::uint32_t key, tCallTarData& data);
std::string rqCallInfo(std::uint32_t key);

// Blank requests (key: the blank's HostHandle).
std::int32_t rqBlankOrderNo(std::uint32_t key);
double rqBlankOrderTime(std::uint32_t key);
bool rqBlankNotify(std::uint32_t key);
// The blank's stored key/value data; none when the host does not answer.
std::optional<std::string> rqBlankData(std::uint32_t key);
// Texts over 256 characters are cut.
void rqShowMessage(std::uint32_t key, std::string_view text);
std::shared_ptr<tRMTCall> rqBlankCall(std::uint32_t key, char side);
std::shared_ptr<tRMTConn> rqBlankConnection(std::uint32_t key);
bool rqBlankArchive(std::uint32_t key);
bool rqBlankAnnul(std::uint32_t key);
bool rqBlankPostpone(std::uint32_t key);
// One of the module's own objects, found by the handle the host answers.
ObjectRef rqBlankDuplicate(std::uint32_t key);
bool rqBlankExecute(std::uint32_t key);
std::int32_t rqBlankReasonCode(std::uint32_t key);
std::int32_t rqBlankInputZone(std::uint32_t key);
std::string rqBlankNumberA(std::uint32_t key);
double rqBlankHostTime(std::uint32_t key);
tTarSessionId rqBlankTarSessionId(std::uint32_t key);

// Connection requests (key: the connection's HostHandle).
std::int32_t rqConnState(std::uint32_t key);
void rqConnWarn(std::uint32_t key, std::uint8_t flag);
void rqConnRelease(std::uint32_t key);

// The host's wording of an error code of a tariff base.
std::string rqErrorText(std::int32_t baseIndex, std::int32_t errorCode);

} // namespace kv::plugin
