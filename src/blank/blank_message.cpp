// The blank message group and the property record of the base blank.
#include "blank/blank_message.h"

#include "blank/rmt_blank.h"
#include "plugin/frame.h"

namespace kv::blank {

// filled by the blank message group: every code is unknown until then.
bool BlankMessage(tRMTBlank&, std::uint32_t, void*, std::int32_t* result) {
    plugin::SetResult(result, plugin::rcUnknownCode);
    return false;
}

// filled by the blank message group: the property codes.
bool tRMTBlank::GetProperty(const plugin::ByteView&, std::int32_t& result) {
    result = plugin::rcProperty;
    return false;
}

// filled by the blank message group: the property codes.
bool tRMTBlank::SetProperty(const plugin::ByteView&, std::int32_t& result) {
    result = plugin::rcProperty;
    return false;
}

} // namespace kv::blank
