// Top-level dispatch of host messages by the upper 16 bits of their code.
#pragma once

#include <cstdint>

namespace kv::plugin {

bool RouteMessage(std::uint32_t key, std::uint32_t code, void* buffer, std::int32_t* result);

// The message groups.
bool ManagerMessage(std::uint32_t key, std::uint32_t code, void* buffer, std::int32_t* result);
bool BlankMessage(std::uint32_t key, std::uint32_t code, void* buffer, std::int32_t* result);
bool WindowMessage(std::uint32_t key, std::uint32_t code, void* buffer, std::int32_t* result);

} // namespace kv::plugin
