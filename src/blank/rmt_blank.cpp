#include "blank/rmt_blank.h"

#include "plugin/frame.h"

namespace kv::blank {

tRMTBlank::tRMTBlank(std::uint32_t hostHandle, std::uint32_t sessionHandle, std::int32_t tarSessionHigh,
                     std::int32_t tarSessionLow)
    : tInternalClass(hostHandle), SessionHandle(sessionHandle), TarSessionId{tarSessionLow, tarSessionHigh} {}

bool tRMTBlank::LoadFromBuffer(const char*, std::int32_t) { return true; }

void tRMTBlank::AfterCreate(bool) {}

std::int32_t tRMTBlankClass::GetTemplateIds(std::span<std::int32_t> ids) const {
    if (!ids.empty()) ids[0] = 1000 + 100 * GetPaymentType();
    return 1;
}

std::string tRMTBlankClass::GetMacroHelp(std::int32_t) const { return {}; }

bool tRMTBlankClass::LoadFromBuffer(plugin::tInternalClass& blank, const char* data,
                                    std::int32_t length) const {
    return AsBlank(blank).LoadFromBuffer(data, length);
}

void tRMTBlankClass::AfterCreate(plugin::tInternalClass& blank, bool fromData) const {
    AsBlank(blank).AfterCreate(fromData);
}

void tRMTBlankClass::ForgetTarSessionId(plugin::tInternalClass& blank) const {
    AsBlank(blank).ForgetTarSessionId();
}

void tRMTBlankClass::ExpandMacro(plugin::tInternalClass&, std::int32_t, std::string_view,
                                 const plugin::ByteView& valueArea) const {
    // An empty text value until the print macros exist.
    valueArea.put<std::uint8_t>(0, 1);
    valueArea.put<std::uint16_t>(1, 0);
}

bool tRMTBlankClass::BlankMessage(plugin::tInternalClass&, std::uint32_t, void*, std::int32_t* result) const {
    plugin::SetResult(result, plugin::rcUnknownCode);
    return false;
}

} // namespace kv::blank
