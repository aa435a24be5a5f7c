// Every host request and directory look-up against a host that answers with
// whatever the input says: any bytes in every answer field, any lengths and
// counts, true or false.
#include "credit/mtfCreSpravka.h"
#include "fuzz_input.h"
#include "plugin/descriptor.h"
#include "plugin/directory_lookups.h"
#include "plugin/host_requests.h"
#include "plugin/object_manager.h"
#include "rtl/string_list.h"

#include <algorithm>
#include <cstring>

using namespace kv::plugin;

namespace {

kv::fuzz::FuzzInput* Answers = nullptr;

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

std::int32_t KV_STDCALL HostileHost(std::int32_t, std::uint32_t, std::uint32_t code, void* record,
                                    std::int32_t*) {
    const auto answer = Answers->take<std::uint8_t>();
    if (record) {
        auto* bytes = static_cast<std::uint8_t*>(record);
        const std::size_t room = RoomOf(code, bytes);
        const std::string_view fill = Answers->takeText(room);
        // Answer fields start after the header; the host writes only inside the record.
        const std::size_t n = std::min(fill.size(), room > 9 ? room - 9 : 0);
        std::memcpy(bytes + 9, fill.data(), n);
    }
    return answer & 1;
}

void AskEverything(std::uint32_t key) {
    std::uint16_t virtualKey = 13;
    (void)rqHostKey(virtualKey, 1);
    rqHostBusy();
    rqCurrentSession();
    rqChannelInfo(1, 2);
    rqHostParam(1, -1);
    rqHostParam(111, "8");
    rqFindCode("495");
    rqSessionCall(key);
    rqSessionActiveCall(key);
    rqCallState(key);
    rqCallLineState(key);
    rqCallSide(key);
    rqCallTime(key);
    rqCallNumber(key);
    rqCallGetDialAddress(key);
    rqCallIdentText(key);
    rqCallAni(key);
    rqCallInfo(key);
    tCallTarData tarData;
    (void)rqCallTarData(key, tarData);
    rqBlankOrderNo(key);
    rqBlankOrderTime(key);
    rqBlankData(key);
    rqBlankCall(key, 'A');
    rqBlankConnection(key);
    (void)rqBlankDuplicate(key);
    rqBlankNumberA(key);
    rqBlankTarSessionId(key);
    rqConnState(key);
    rqErrorText(1, 2);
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kv::fuzz::FuzzInput in(data, size);
    Answers = &in;
    tPluginDescriptor& d = Descriptor();
    d.BlankClass = &kv::credit::tCreditSpravkaMTFClass::Class();
    d.HostCallback = &HostileHost;
    ObjectManagerSlot() = std::make_shared<tObjectManager>();
    AskEverything(in.take<std::uint8_t>() % 4);
    ObjectManagerSlot().reset();
    d.HostCallback = nullptr;
    return 0;
}
