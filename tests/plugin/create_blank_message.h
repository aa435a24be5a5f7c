// A new blank as the host asks for one through the entry functions: manager
// message 2 with the host's order and session and no stored text.
#pragma once

#include "message_buffer.h"
#include "plugin/manager_records.h"
#include "plugin/plugin_entry.h"

#include <cstdint>

namespace kv::testing {

// The handle the module answers for the host's order `reference`, 0 when it
// refused the blank.
inline std::uint32_t CreateBlankThroughEntry(std::uint32_t reference) {
    using namespace plugin::CreateBlankRecord;
    MessageBuffer msg(kSize);
    msg.put<std::uint32_t>(kHostReference, reference);
    msg.put<std::uint32_t>(kSession, 77);
    msg.put<std::int32_t>(kTarSessionLow, 5);
    msg.put<std::int32_t>(kTarSessionHigh, 0);
    std::int32_t result = -1;
    if (!plugin::ProcessMessage(0, 2, msg.data(), &result)) return 0;
    return msg.get<std::uint32_t>(kHandle);
}

} // namespace kv::testing
