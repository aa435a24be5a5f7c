// The few OS calls the shared platform code is built on. Each OS implements
// them in its own folder; only files of this layer include this header.
#pragma once

#include "platform/platform.h"

#include <optional>
#include <string>
#include <string_view>

namespace kv::platform::os {

// Creates one folder whose parent exists; false when it could not.
bool createDirectory(const std::string& path);

// The primary screen as the OS reports it; nothing where there is no screen
// to ask.
std::optional<ScreenMetrics> systemScreenMetrics();

// The resource of the binary this code is linked into. Name and type are
// already known to be resource identifiers (see resources.cpp).
std::optional<std::string_view> findModuleResource(std::string_view name, std::string_view type);

} // namespace kv::platform::os
