// The module's only way to reach the host: one synchronous call of the host's
// callback.
#pragma once

#include <cstdint>

namespace kv::plugin {

// True when the host answered. The result is preset to 10 (no host); a fault
// inside the module or the callback gives 1 and false.
bool HostRequest(std::uint32_t key, std::uint32_t code, void* record, std::int32_t* result);

} // namespace kv::plugin
