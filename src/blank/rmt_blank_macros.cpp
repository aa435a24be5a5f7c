// Print macros and templates of the base blank.
#include "blank/rmt_blank.h"

#include <algorithm>

namespace kv::blank {

namespace {
constexpr std::size_t kKind = 0;
constexpr std::size_t kCount = 1;
constexpr std::size_t kValue = 3;
} // namespace

void SetMacroValue(const plugin::ByteView* record, tMacroValueKind kind, const void* data,
                   std::size_t length) {
    if (!record) return;
    record->put<std::uint8_t>(kKind, kind);
    const std::size_t room = record->get<std::uint16_t>(kCount);
    const std::size_t n = data ? std::min(room, length) : 0;
    record->copyFrom(kValue, data, n);
    record->put<std::uint16_t>(kCount, static_cast<std::uint16_t>(n));
}

// filled by the print macros: the default print template.
std::string tRMTBlank::GetPrintTemplate() { return {}; }

// filled by the print macros: the base macros. Until then every macro is an
// empty text.
std::string tRMTBlank::ExpandMacro(std::int32_t, std::string_view, const plugin::ByteView* valueRecord,
                                   std::optional<std::string_view>) {
    SetMacroValue(valueRecord, mvText, nullptr, 0);
    return {};
}

std::int32_t tRMTBlankClass::GetTemplateIds(std::span<std::int32_t> ids) const {
    if (!ids.empty()) ids[0] = PrintTemplateId();
    return 1;
}

// filled by the print macros: the base help text.
std::string tRMTBlankClass::GetMacroHelp(std::int32_t) const { return {}; }

} // namespace kv::blank
