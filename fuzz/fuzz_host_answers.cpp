// Every host request of the catalogue (plugin/host_requests.def), directory
// look-up and tariff question against a host that answers with whatever the
// input says: any bytes in every answer field, any lengths and counts, true
// or false. Service answers may instead keep the
// record and succeed with a few fields overwritten, so deep answer fields
// (counts, sums, seconds, texts without their zero) are reached by short
// inputs.
#include "blank/blank_tar_service.h"
#include "blank/blank_tar_session.h"
#include "credit/credit_enquiry_blank.h"
#include "fuzz_input.h"
#include "plugin/descriptor.h"
#include "plugin/directory_lookups.h"
#include "plugin/host_requests.h"
#include "plugin/object_manager.h"
#include "rtl/string_list.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>

using namespace kv::plugin;

namespace {

kv::fuzz::FuzzInput* Answers = nullptr;
// The request codes the module sent while one input ran.
std::set<std::uint32_t>* Asked = nullptr;

// The room a record really has: its size field, except for the one record
// that declares less than it holds.
std::size_t RoomOf(std::uint32_t code, const std::uint8_t* record) {
    std::uint32_t size;
    std::memcpy(&size, record, sizeof size);
    if (code == ToCode(RequestCode::rqCallInfo)) {
        std::int32_t whole;
        std::memcpy(&whole, record + 9, sizeof whole);
        return static_cast<std::size_t>(whole);
    }
    return size;
}

// A successful service answer with up to 15 fields of the inner record
// overwritten, each with up to 8 bytes.
void PatchServiceAnswer(std::uint8_t* outer) {
    std::int32_t innerSize;
    std::memcpy(&innerSize, outer + 9, sizeof innerSize);
    if (innerSize < 48) return;
    std::uint8_t* inner = outer + 13;
    const auto size = static_cast<std::size_t>(innerSize);
    std::memset(inner + 28, 0, sizeof(std::int32_t));
    for (int n = Answers->Take<std::uint8_t>() % 16; n > 0; --n) {
        const std::size_t offset = Answers->Take<std::uint16_t>() % size;
        const auto value = Answers->Take<std::uint64_t>();
        std::memcpy(inner + offset, &value, std::min(sizeof value, size - offset));
    }
}

std::int32_t KV_STDCALL HostileHost(std::int32_t, std::uint32_t, std::uint32_t code, void* record,
                                    std::int32_t*) {
    Asked->insert(code);
    const auto answer = Answers->Take<std::uint8_t>();
    if (record && code == ToCode(RequestCode::rqService) && (answer & 2)) {
        PatchServiceAnswer(static_cast<std::uint8_t*>(record));
        return 1;
    }
    if (record) {
        auto* bytes = static_cast<std::uint8_t*>(record);
        const std::size_t room = RoomOf(code, bytes);
        const std::string_view fill = Answers->TakeText(room);
        // Answer fields start after the header; the host writes only inside the record.
        const std::size_t n = std::min(fill.size(), room > 9 ? room - 9 : 0);
        std::memcpy(bytes + 9, fill.data(), n);
    }
    return answer & 1;
}

void AskHostWide() {
    std::uint16_t virtualKey = 13;
    (void)rqHostKey(virtualKey, 1);
    rqHostBusy();
    rqCurrentSession();
    rqChannelInfo(1, 2);
    rqHostParam(1, -1);
    rqHostParam(111, "8");
    rqFormShown();
    rqFormHidden();
    rqBlankPrint(1, 1, 2000);
    (void)rqShowReference(1, "title", "document", "body");
    rqBlankPrintAs(1, 1, 3);
    rqFindCode("495");
    rqErrorText(1, 2);
}

void AskSession(std::uint32_t key) {
    rqSessionRelease(key);
    rqSessionCall(key);
    rqSessionSetCall(key, 2);
    rqSessionLock(key);
    rqSessionUnlock(key);
    rqSessionCancel(key);
    rqSessionAttachCall(key, 'A', 2);
    rqSessionKeepConnection(key);
    rqSessionActiveCall(key);
}

void AskCall(std::uint32_t key) {
    rqCallState(key);
    rqCallLineState(key);
    rqCallMode(key);
    rqCallSide(key);
    rqCallIdentKind(key);
    rqCallTime(key);
    rqCallChannel(key);
    rqCallNumber(key);
    rqCallDialParam1(key);
    rqCallDialParam2(key);
    rqCallGetParam(key);
    rqCallSetParam(key, -1);
    const std::optional<tDialAddress> address = rqCallGetDialAddress(key);
    rqCallSetDialAddress(key, address ? &*address : nullptr);
    rqCallSetOption(key, 0);
    rqCallIncoming(key);
    (void)rqCallSetState(key, 4);
    rqCallSetFlag(key, 0);
    rqCallHangUp(key);
    rqCallRelease(key);
    rqCallIdentText(key);
    rqCallIdentCode(key);
    rqCallAni(key);
    rqCallInfo(key);
    tCallTarData tarData;
    (void)rqCallTarData(key, tarData);
}

void AskBlank(std::uint32_t key) {
    rqBlankOrderNo(key);
    rqBlankOrderTime(key);
    rqBlankNotify(key);
    rqBlankData(key);
    rqShowMessage(key, "message");
    rqBlankCall(key, 'A');
    rqBlankConnection(key);
    rqBlankArchive(key);
    rqBlankAnnul(key);
    rqBlankPostpone(key);
    (void)rqBlankDuplicate(key);
    rqBlankExecute(key);
    rqBlankReasonCode(key);
    rqBlankInputZone(key);
    rqBlankNumberA(key);
    rqBlankHostTime(key);
    rqBlankTarSessionId(key);
    rqConnState(key);
    rqConnWarn(key, 1);
    rqConnRelease(key);
}

void AskLookups() {
    kv::StringList list;
    tCodeLookup code;
    LookupCode(1, "495", list, code);
    LookupPlaces(1, "%", list);
    LookupSubscribers(1, "A", list);
    LookupCurrencies(list);
    LookupInputZones(list);
    std::string text;
    LookupNumberValue("123", text);
    tNumberForms forms;
    LookupNumberForms(1, "8495123", forms);
}

void AskEverything(std::uint32_t key) {
    AskHostWide();
    AskSession(key);
    AskCall(key);
    AskBlank(key);
    AskLookups();
}

// The harness asks every request of the catalogue: a request added to it and
// not here stops the fuzzer (and the replay of its corpus among the tests).
void CheckEveryRequestAsked() {
    for (const auto& [code, name] : kRequestNames) {
        if (Asked->contains(ToCode(code))) continue;
        std::fprintf(stderr, "the host-answers fuzzer never asks %.*s\n", static_cast<int>(name.size()),
                     name.data());
        std::abort();
    }
}

class FuzzBlank : public kv::blank::tTarBlankLink {
public:
    tTarSessionId GetTarSessionId() override { return {7, 0}; }
    std::int32_t GetTariffBase() override { return 1; }
    std::int32_t GetHostReasonCode() override { return rqBlankReasonCode(1); }
    std::int32_t GetHostInputZone() override { return rqBlankInputZone(1); }
    std::string GetHostNumberA() override { return rqBlankNumberA(1); }
};

void AskTariffs() {
    using namespace kv::blank;
    FuzzBlank blank;
    tBlankTarSession session(blank);
    std::int32_t result = 0;
    (void)session.Identify(1, "123", 0, 2, 4, 5, "text", 0);
    std::uint8_t destination[120] = {};
    const kv::ByteView destinationView(destination, sizeof destination);
    destinationView.put<std::uint32_t>(0, sizeof destination);
    (void)session.QueryAccount(&destinationView);
    (void)session.QueryAccount(nullptr);
    kv::StringList items;
    (void)session.QueryAllowedItems(10, items);
    session.QueryServiceSeconds(12, "W1", result, skSideB, -1, "8812", 45000);
    session.QueryTalkSeconds(12, result, 45000, {"8812", "W1", skSideB, -1}, {"8495", "", skSideA, -1});
    (void)session.QueryCost(12, "W1", result, skSideB, 60, -1, "8812", 45000);
    (void)session.QueryServicesCost(12, "W1", skSideB, -1, "8812", 45000);
    session.GetInputZone();
    session.GetCallerNumber();
    session.GetErrorText();

    tBlankTarService service(blank, skSideA, 12, 45000, "8812", "555", "W1", 3);
    (void)service.Start(3, 0, false, "W1", "8812", 45000);
    (void)service.Update(10, false, false, 0, "W1");
    (void)service.Update(20, true, true, 0, "W1");
    (void)service.Finish(30, 8, 0, "W1");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kv::fuzz::FuzzInput in(data, size);
    Answers = &in;
    std::set<std::uint32_t> asked;
    Asked = &asked;
    tPluginDescriptor& d = Descriptor();
    d.BlankClass = &kv::credit::tCreditSpravkaMTFClass::Class();
    d.HostCallback = &HostileHost;
    ObjectManagerSlot() = std::make_shared<tObjectManager>();
    AskEverything(in.Take<std::uint8_t>() % 4);
    AskTariffs();
    CheckEveryRequestAsked();
    ObjectManagerSlot().reset();
    d.HostCallback = nullptr;
    return 0;
}
