#include "bench_host.h"

#include "credit/credit_enquiry_blank.h"
#include "plugin/descriptor.h"
#include "plugin/headless_form.h"
#include "plugin/plugin_entry.h"
#include "rtl/cp1251.h"

#include <stdexcept>

namespace kv::bench {
namespace {

using namespace kv::literals;

std::int32_t SilentHost(std::int32_t, std::uint32_t, std::uint32_t, void*, std::int32_t* result) {
    if (result) *result = 0;
    return 0;
}

const kv::plugin::tHeadlessFormClass kForms;

} // namespace

void Module::Start(const plugin::tFormClass* forms) {
    kv::plugin::RegisterPlugin(&kv::credit::tCreditSpravkaMTFClass::Class(), forms ? forms : &kForms, nullptr,
                               nullptr, nullptr);
    std::int32_t result;
    if (!kv::plugin::Initialize(1, nullptr, nullptr, &SilentHost, &result))
        throw std::runtime_error("the module did not start");
}

void Module::Stop() {
    std::int32_t result;
    kv::plugin::Finalize(&result);
}

Module::Module(const plugin::tFormClass* forms) { Start(forms); }
Module::~Module() { Stop(); }

bool Send(std::uint32_t key, std::uint32_t code, void* buffer) {
    std::int32_t result;
    return kv::plugin::ProcessMessage(key, code, buffer, &result);
}

std::uint32_t CreateBlank(std::uint32_t hostReference, std::string_view stored) {
    using namespace kv::plugin::CreateBlankRecord;
    Message create(kSize + stored.size());
    create.Put32(kHostReference, hostReference);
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

std::string SavedText(std::string_view stored) {
    const std::uint32_t handle = CreateBlank(1000, stored);
    using namespace kv::blank::BlankTextRecord;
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
