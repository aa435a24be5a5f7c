// What the three exports do. The exported functions forward here unchanged.
#pragma once

#include "plugin/pt_api.h"

#include <cstdint>

namespace kv::plugin {

bool Initialize(std::uint32_t hostWindow, std::int32_t* paymentType, const char** typeName,
                tHostCallback callback, std::int32_t* result) noexcept;
bool Finalize(std::int32_t* result) noexcept;
bool ProcessMessage(std::uint32_t key, std::uint32_t code, void* buffer, std::int32_t* result) noexcept;

// The toolkit's application owner window: every window the module opens
// belongs to it. The host's main window while the module is initialized.
std::uint32_t ApplicationOwnerHandle() noexcept;

} // namespace kv::plugin
