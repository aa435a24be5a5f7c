// Every message of every group with hostile buffers: any size field, any areas, any
// keys, against a module whose registry holds a few blanks and proxies. Beyond
// surviving, every answer keeps the interface's promises: a result code of the
// table, the header telling what the call answered, and a registry that holds
// exactly the blanks the host created and did not free.
#include "credit/credit_enquiry_blank.h"
#include "fuzz_input.h"
#include "plugin/descriptor.h"
#include "plugin/frame.h"
#include "plugin/headless_form.h"
#include "plugin/manager_records.h"
#include "plugin/plugin_entry.h"
#include "rtl/byte_view.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <vector>

namespace {

// Every message of the catalogues, and codes no group knows: beside each
// group's range, inside it, and a host request sent the wrong way.
constexpr std::uint32_t kCodes[] = {
#define KV_MANAGER_MESSAGE(Name, Code, Record, Failures, Help) Code,
#include "plugin/manager_messages.def"
#define KV_WINDOW_MESSAGE(Name, Code, Record, Failures, Help) Code,
#include "plugin/window_messages.def"
#define KV_BLANK_MESSAGE(Name, Code, Record, Operation, Reply) Code,
#include "blank/blank_messages.def"
    0, 7, 0x30000, 0x30004, 0x50005, 0x20003, 0xFFFFFFFF,
};
constexpr std::uint32_t kFreeObject = kv::plugin::mmFreeObject;
constexpr std::uint32_t kCreateBlank = kv::plugin::mmCreateBlank;

const kv::plugin::tHeadlessFormClass kForms;

bool started = [] {
    kv::plugin::RegisterPlugin(&kv::credit::tCreditSpravkaMTFClass::Class(), &kForms, nullptr, nullptr,
                               nullptr);
    std::int32_t result;
    return kv::plugin::Initialize(1, nullptr, nullptr, nullptr, &result);
}();

// The blanks the host made and has not freed, by handle: what the registry
// must hold, across inputs.
std::set<std::uint32_t>& HostBlanks() {
    static std::set<std::uint32_t> blanks;
    return blanks;
}

[[noreturn]] void Broken(const char* promise) {
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

void CheckRegistry() {
    const auto* manager = kv::plugin::ObjectManager();
    std::size_t blanks = 0;
    for (const kv::plugin::tObjectManagerItem& entry : manager->Entries()) {
        if (entry.Kind != kv::plugin::okBlank) continue;
        ++blanks;
        if (!HostBlanks().contains(entry.Key)) Broken("the registry holds a blank the host never created");
    }
    if (blanks != HostBlanks().size()) Broken("a blank the host created and did not free is gone");
}

// What the answer of one call says about the registry.
void Account(std::uint32_t key, std::uint32_t code, bool success, std::vector<std::uint8_t>& buffer,
             std::uint32_t claimed) {
    using namespace kv::plugin::CreateBlankRecord;
    if (!success) return;
    if (code == kFreeObject) HostBlanks().erase(key);
    if (code == kCreateBlank && claimed >= kSize) {
        const auto handle = kv::ByteView(buffer.data(), buffer.size()).get<std::uint32_t>(kHandle);
        if (handle != 0) HostBlanks().insert(handle);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!started) Broken("the module starts");
    kv::fuzz::FuzzInput in(data, size);
    const std::uint32_t code = kCodes[in.Take<std::uint8_t>() % std::size(kCodes)];
    std::uint32_t key = in.Take<std::uint32_t>();
    const auto* manager = kv::plugin::ObjectManager();
    if (manager && manager->Count() > 0 && (key & 1)) key = manager->Entries().At(key % manager->Count()).Key;
    const std::uint32_t sizeField = in.Take<std::uint32_t>();
    const std::string_view body = in.Rest();
    // A host never claims more bytes than its buffer has; anything up to that is fair.
    std::vector<std::uint8_t> buffer(body.begin(), body.end());
    std::uint32_t claimed = 0;
    if (buffer.size() >= 4) {
        claimed = static_cast<std::uint32_t>(sizeField % (buffer.size() + 1));
        std::memcpy(buffer.data(), &claimed, sizeof claimed);
    }
    void* const message = buffer.size() >= 4 ? buffer.data() : nullptr;
    std::int32_t result = -1;
    const bool success = (kv::plugin::ProcessMessage(key, code, message, &result) & 0xFF) == 1;

    if (!kv::plugin::IsResultCode(result)) Broken("every result code is one of the table");
    if (success && result != kv::plugin::rcOk) Broken("a call that succeeded answers 0");
    if (message && claimed >= kv::plugin::kHeaderSize) {
        const kv::ByteView header(buffer.data(), kv::plugin::kHeaderSize);
        if (header.get<std::int32_t>(kv::plugin::kResultField) != result)
            Broken("the header carries the result answered");
        if (header.get<std::uint8_t>(kv::plugin::kSuccessField) != (success ? 1 : 0))
            Broken("the header carries the success answered");
    }
    Account(key, code, success, buffer, claimed);
    if (manager && manager->Count() > 64) {
        const std::uint32_t oldest = manager->Entries().Front().Key;
        kv::plugin::ObjectManager()->FreeObject(oldest);
        HostBlanks().erase(oldest);
    }
    CheckRegistry();
    return 0;
}
