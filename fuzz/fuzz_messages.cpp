// Every message group with hostile buffers: any size field, any areas, any
// keys, against a module whose registry holds a few blanks and proxies.
#include "credit/credit_enquiry_blank.h"
#include "fuzz_input.h"
#include "plugin/descriptor.h"
#include "plugin/headless_form.h"
#include "plugin/plugin_entry.h"

#include <cstring>
#include <iterator>
#include <vector>

namespace {

constexpr std::uint32_t kCodes[] = {0,       1,       2,       3,       4,       5,       6,
                                    7,       0x30001, 0x30002, 0x30010, 0x30018, 0x30019, 0x30042,
                                    0x50001, 0x50002, 0x50003, 0x50004, 0x50005, 0x20003, 0xFFFFFFFF};

const kv::plugin::tHeadlessFormClass kForms;

bool Started = [] {
    kv::plugin::RegisterPlugin(&kv::credit::tCreditSpravkaMTFClass::Class(), &kForms, nullptr, nullptr,
                               nullptr);
    std::int32_t result;
    return kv::plugin::Initialize(1, nullptr, nullptr, nullptr, &result);
}();

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kv::fuzz::FuzzInput in(data, size);
    const std::uint32_t code = kCodes[in.Take<std::uint8_t>() % std::size(kCodes)];
    std::uint32_t key = in.Take<std::uint32_t>();
    const auto* manager = kv::plugin::ObjectManager();
    if (manager && manager->Count() > 0 && (key & 1))
        key = std::next(manager->Entries().begin(), static_cast<std::ptrdiff_t>(key % manager->Count()))->Key;
    const std::uint32_t sizeField = in.Take<std::uint32_t>();
    const std::string_view body = in.Rest();
    // A host never claims more bytes than its buffer has; anything up to that is fair.
    std::vector<std::uint8_t> buffer(body.begin(), body.end());
    if (buffer.size() >= 4) {
        const auto claimed = static_cast<std::uint32_t>(sizeField % (buffer.size() + 1));
        std::memcpy(buffer.data(), &claimed, sizeof claimed);
    }
    std::int32_t result = 0;
    kv::plugin::ProcessMessage(key, code, buffer.size() >= 4 ? buffer.data() : nullptr, &result);
    if (manager && manager->Count() > 64)
        kv::plugin::ObjectManager()->FreeObject(manager->Entries().front().Key);
    return 0;
}
