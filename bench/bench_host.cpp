/*
 * Starts and stops the module for the benchmarks, plays the host's side of its messages and builds
 * the stored order texts fed to it. Start registers the blank class and initializes the module
 * with one of two callbacks, through which the module's own requests come back here. Messages to
 * the module go the other way, through Send, which creating, freeing, macro and saving calls
 * share. A Module object holds no state, so whatever sends a message needs a Start before it and a
 * Stop after it.
 */
#include "bench_host.h"

#include "blank/tariff_request.h"
#include "credit/credit_enquiry_blank.h"
#include "plugin/descriptor.h"
#include "plugin/directory_lookups.h"
#include "plugin/headless_form.h"
#include "plugin/host_request_records.h"
#include "plugin/host_requests.h"
#include "plugin/plugin_entry.h"
#include "plugin/service_request.h"
#include "rtl/byte_view.h"
#include "rtl/cp1251.h"

#include <cstring>
#include <stdexcept>

namespace kv::bench {
namespace {

using namespace kv::literals;

std::int32_t SilentHost(std::int32_t, std::uint32_t, std::uint32_t, void*, std::int32_t* result) {
    if (result) *result = 0;
    return 0;
}

// Where a directory's count and entries are, and what an entry holds.
struct DirectoryAnswer {
    std::int32_t Service;
    std::size_t Count, First, EntrySize, NameCapacity;
};
// Offsets count from the start of the inner record. Two 45-byte currency entries from offset 56
// need 56 + 2 * 45 = 146 bytes, and a shorter record gets no answer.
constexpr DirectoryAnswer kDirectories[] = {
    {plugin::svCurrencies, 48, 56, 45, 33},
    {plugin::svInputZones, 48, 56, 269, 257},
    {blank::tsAccountGroups, 52, 60, 145, 128},
};

// Answers service requests for the listed directories by unwrapping the inner record and filling
// it in place with two entries, their count and the status, then returning 1. Other requests get
// 0, as from SilentHost.
std::int32_t DirectoryHost(std::int32_t, std::uint32_t, std::uint32_t code, void* record,
                           std::int32_t* result) {
    if (result) *result = 0;
    using namespace plugin::ServiceEnvelopeRecord;
    if (code != plugin::ToCode(plugin::RequestCode::rqService) || !record) return 0;
    std::uint32_t size;
    // The record begins with its own size, which is needed before a bounded view can be made;
    // memcpy reads it whatever the alignment.
    std::memcpy(&size, record, sizeof size);
    const ByteView outer(record, size);
    if (!outer.fits(kInnerSize, sizeof(std::int32_t))) return 0;
    const ByteView inner = outer.sub(kInner, static_cast<std::size_t>(outer.get<std::int32_t>(kInnerSize)));
    for (const DirectoryAnswer& d : kDirectories) {
        // The room check comes first, so the service number is not read from a record that is too
        // short.
        if (!inner.fits(d.First, 2 * d.EntrySize) ||
            inner.get<std::int32_t>(plugin::ServiceHeaderRecord::kNumber) != d.Service)
            continue;
        for (std::int32_t n = 0; n < 2; ++n) {
            const ByteView entry =
                inner.sub(d.First + static_cast<std::size_t>(n) * d.EntrySize, d.EntrySize);
            entry.put<std::int32_t>(4, 10 + n);
            entry.putText(8, d.NameCapacity, n == 0 ? "ПЕРВЫЙ"_w : "ВТОРОЙ"_w);
        }
        inner.put<std::int32_t>(d.Count, 2);
        inner.put<std::int32_t>(plugin::ServiceHeaderRecord::kStatus, plugin::kServiceOk);
        return 1;
    }
    return 0;
}

// Lives at namespace scope because Start passes its address on and may be called with no Module
// object to own a form class.
const kv::plugin::tHeadlessFormClass kForms;

} // namespace

void Module::Start(const plugin::tFormClass* forms, tBenchHost host) {
    kv::plugin::RegisterPlugin(&kv::credit::tCreditSpravkaMTFClass::Class(), forms ? forms : &kForms, nullptr,
                               nullptr, nullptr);
    std::int32_t result;
    const auto callback = host == tBenchHost::Directories ? &DirectoryHost : &SilentHost;
    if (!kv::plugin::Initialize(1, nullptr, nullptr, callback, &result))
        throw std::runtime_error("the module did not start");
}

// Orders may still be live here: BM_FinalizeWithBlanksLeft times exactly that case.
void Module::Stop() {
    std::int32_t result;
    kv::plugin::Finalize(&result);
}

Module::Module(const plugin::tFormClass* forms) { Start(forms); }
Module::Module(tBenchHost host) { Start(nullptr, host); }
Module::~Module() { Stop(); }

bool Send(std::uint32_t key, std::uint32_t code, void* buffer) {
    std::int32_t result;
    return kv::plugin::ProcessMessage(key, code, buffer, &result);
}

std::uint32_t CreateBlank(std::uint32_t hostReference, std::string_view stored) {
    using namespace kv::plugin::CreateBlankRecord;
    // The stored text travels in the same buffer, right behind the fixed record. Without text,
    // length and offset keep the zeros Message starts with, which asks for a new order.
    Message create(kSize + stored.size());
    create.Put32(kHostReference, hostReference);
    // Every order gets the same number here, so that BM_CreateBlanksOfOneSession really creates
    // its orders in one tariff session.
    create.Put32(kTarSessionLow, 3);
    if (!stored.empty()) {
        create.Put32(kDataLength, static_cast<std::uint32_t>(stored.size()));
        create.Put32(kDataOffset, kSize);
        create.PutText(kSize, stored);
    }
    Send(0, 2, create.Data());
    return create.Get32(kHandle);
}

bool FreeObject(std::uint32_t key) { return Send(key, 1, nullptr); }

bool MacroValue(std::uint32_t blank, std::string_view name, Message& macro) {
    using namespace kv::plugin::MacroValueRecord;
    macro.Put32(kBlank, blank);
    macro.PutText(kName, name);
    // The explicit length matters, since a view made from the bare literal would be empty and no
    // terminator written. It ends the name even when a reused buffer held a longer one.
    macro.PutText(kName + name.size(), std::string_view("\0", 1));
    macro.Put32(kValueLength, kMacroRoom);
    macro.Put32(kValueOffset, kSize);
    macro.Put32(kTemplateId, 2000);
    return Send(0, 3, macro.Data());
}

// Each 60 entries share one hour line, and H.Count counts both kinds: 6000 entries give 100 hour
// lines and a count of 6100. Days wrap after 28 so that each date exists in any month; hour 999
// becomes H2026021415.
std::string StoredText(std::size_t entries) {
    std::string text("0=0\r\n1=12343\r\n2=20261214161500\r\n3=20261214161500\r\n50=18991230000000\r\n"
                     "99.-1=2\r\n99.-10=7\r\n99.-11=-1\r\n99.-12=18991230000000\r\n14=-1\r\n");
    std::vector<std::string> compact;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t hour = i / 60;
        if (i % 60 == 0) {
            const std::size_t day = 1 + hour / 24 % 28;
            const std::size_t month = 1 + hour / 24 / 28 % 12;
            char line[16];
            std::snprintf(line, sizeof line, "H2026%02zu%02zu%02zu", month, day, hour % 24);
            compact.emplace_back(line);
        }
        char item[8];
        std::snprintf(item, sizeof item, "I%02zu00", i % 60);
        compact.push_back(
            std::string(item).append(i % 2 ? "Присоединен вызов [Канал=3]"_w : "Взят оператором 7"_w));
    }
    if (compact.empty()) return text;
    text.append("H.Count=").append(std::to_string(compact.size())).append("\r\n");
    for (std::size_t i = 0; i < compact.size(); ++i)
        text.append("H.").append(std::to_string(i)).append("=").append(compact[i]).append("\r\n");
    return text;
}

std::string CreditOrderText() {
    std::string text = StoredText(42);
    // StoredText ends with CR LF, so further keys can follow directly. 17.Count and F.Count must
    // match the indexed lines after them, here 2 and 6.
    text.append("4=-1\r\n5=МОСКВА\r\n6=495\r\n7=1234567,7654321\r\n8=Иванов Иван Иванович\r\n"
                "9=ул. Тверская, д. 7, кв. 12\r\n12=84531234567\r\n13=Петров Петр Петрович\r\n"
                "15=1001,1002\r\n16=16,17,18\r\n17.Count=2\r\n17.0=Перезвонить после 18 часов\r\n"
                "17.1=Абонент просил справку о балансе\r\n18=84531234567\r\n19=84951234567\r\n"
                "20=20261214162000\r\n21=20261214162730\r\n22=450\r\n23=147.50000\r\n"
                "24=147.50000\r\n26=2\r\n27=Город\r\n30=1\r\n99.0=1\r\n99.-5=1\r\n"
                "99.-6=руб.\r\nF.Count=6\r\nF.0=ACCOUNT_STATUS=Активен\r\nF.1=ACCOUNT_TYPE=Кредит\r\n"
                "F.2=ACCOUNT_SUMM=1250.0000\r\nF.3=ACCOUNT_CURRENCY=руб.\r\nF.4=ACCOUNT_ID=4531234567\r\n"
                "F.5=ACCOUNT_FIO=Петров Петр Петрович\r\n61=Справка о балансе\r\n62=3\r\n63=1\r\n"
                "99.1=84531234567\r\n99.2=секрет\r\n10=0\r\n"_w);
    return text;
}

// Needs a started module. The order is created only for this call and freed before the text is
// returned.
std::string SavedText(std::string_view stored) {
    const std::uint32_t handle = CreateBlank(1000, stored);
    using namespace kv::blank::BlankTextRecord;
    // Asks twice: the zeroed probe offers no room and brings back the length needed in kRoom, then
    // the second message is sized to exactly that.
    Message probe(kSize);
    Send(handle, 0x30001, probe.Data());
    const std::uint32_t length = probe.Get32(kRoom);
    Message save(kText + length);
    save.Put32(kRoom, length);
    Send(handle, 0x30001, save.Data());
    std::string text(length, '\0');
    std::memcpy(text.data(), static_cast<const char*>(save.Data()) + kText, length);
    FreeObject(handle);
    return text;
}

} // namespace kv::bench
