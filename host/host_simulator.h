// Plays the host application for the module: answers every request of the
// catalogue from an Office, records every request, and lets a test make the
// host silent, hostile or reentrant.
//
// The module reaches the host through a plain function pointer that carries
// no context, so Callback routes to the one simulator that currently exists:
// at most one HostSimulator may live at a time (constructing a second one
// throws std::logic_error), and Callback answers false while none lives.
#pragma once

#include "host/office.h"
#include "plugin/host_requests.h"
#include "plugin/pt_api.h"
#include "rtl/byte_view.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kv::host {

using plugin::RequestCode;

// One request as the host received it.
struct RecordedRequest {
    std::int32_t PaymentType = 0;
    std::uint32_t Key = 0;
    std::uint32_t Code = 0;
    bool HasRecord = false;
    std::vector<std::uint8_t> Sent;     // the record as the module sent it
    std::vector<std::uint8_t> Answered; // the record as the host left it
    bool Answer = false;
    // Why the simulator could not answer (a record too short for its layout).
    std::string Error;

    bool Is(RequestCode code) const { return Code == plugin::ToCode(code); }
    // The inner record's service number, for the service channel; else -1.
    std::int32_t Service() const;
};

// What a hook sees: it runs inside the request, after the simulator answered,
// and may change the record, the answer, or call back into the module.
struct HookContext {
    std::uint32_t Key;
    std::uint32_t Code;
    ByteView Record;
    bool& Answer;
    // The result code the host hands back; unset: 0 when it answered.
    std::optional<std::int32_t> Result = std::nullopt;

    bool Is(RequestCode code) const { return Code == plugin::ToCode(code); }
};

using RequestHook = std::function<void(HookContext&)>;

// The inner record of a service-channel record (empty when it has none).
ByteView ServiceInner(const ByteView& outer);

class HostSimulator {
public:
    HostSimulator();
    ~HostSimulator();
    HostSimulator(const HostSimulator&) = delete;
    HostSimulator& operator=(const HostSimulator&) = delete;

    // The tHostCallback the module is given.
    static std::int32_t KV_STDCALL Callback(std::int32_t paymentType, std::uint32_t key, std::uint32_t code,
                                            void* record, std::int32_t* result);
    static HostSimulator* Current();

    Office& GetOffice() { return FOffice; }
    const Office& GetOffice() const { return FOffice; }

    // Answers false to these codes (or to every code) without touching the record.
    void AnswerFalse(RequestCode code) { FalseCodes.insert(plugin::ToCode(code)); }
    void AnswerFalseToAll(bool on = true) { FalseToAll = on; }
    // Answers true having filled the record from offset 9 to its end with
    // `fill`: texts without their zero, huge counts and lengths.
    void AnswerGarbage(RequestCode code, std::uint8_t fill = 0x41) {
        GarbageCodes[plugin::ToCode(code)] = fill;
    }
    void AnswerGarbageToAll(std::uint8_t fill = 0x41) { GarbageToAll = fill; }
    void SetHook(RequestHook hook) { Hook = std::move(hook); }
    // Back to answering everything from the office, with no hook.
    void ResetBehaviour();

    const std::vector<RecordedRequest>& Requests() const { return Log; }
    void ClearRequests() { Log.clear(); }
    // Takes the requests from `index` on out of the log, for a caller that
    // sums up many alike (the talk's seconds).
    std::vector<RecordedRequest> TakeRequestsFrom(std::size_t index);
    // The requests of one code, in order.
    std::vector<RecordedRequest> RequestsOf(RequestCode code) const;
    const RecordedRequest* LastOf(RequestCode code) const;

private:
    bool Handle(std::uint32_t key, std::uint32_t code, void* record, std::int32_t* result,
                RecordedRequest& entry);
    bool Answer(std::uint32_t key, std::uint32_t code, const ByteView& record);
    bool AnswerHostWide(std::uint32_t key, RequestCode code, const ByteView& record);
    bool AnswerSession(Session& session, RequestCode code, const ByteView& record);
    bool AnswerCall(Call& call, RequestCode code, const ByteView& record);
    bool AnswerBlank(Blank& blank, RequestCode code, const ByteView& record);
    bool AnswerConnection(Connection& connection, RequestCode code, const ByteView& record);
    bool AnswerService(const ByteView& record);
    // The tariff services; false when `service` is none of them.
    bool AnswerTariff(std::int32_t service, const ByteView& inner);
    std::optional<std::uint8_t> GarbageFor(std::uint32_t code) const;
    void Store(std::size_t index, RecordedRequest entry);
    void StoreFailure(std::size_t index, std::uint32_t key, std::uint32_t code, std::string error);

    Office FOffice;
    std::vector<RecordedRequest> Log;
    std::set<std::uint32_t> FalseCodes;
    bool FalseToAll = false;
    std::map<std::uint32_t, std::uint8_t> GarbageCodes;
    std::optional<std::uint8_t> GarbageToAll;
    RequestHook Hook;
};

} // namespace kv::host
