// Resources of the binary this code is linked into: named, typed blocks of
// bytes listed in .rc files (resources/). On Windows they sit in the module's
// resource section; elsewhere the build embeds the same files in the binary
// (cmake/Resources.cmake), so one look-up serves both.
#pragma once

#include <optional>
#include <string_view>

namespace kv::platform {

// The bytes of the resource `name` of type `type`, both compared without
// regard to case; nothing when the binary has no such resource. Names and
// types are letters, digits and '_', not starting with a digit, at most 255
// characters: any other text names no resource. The bytes stay valid while
// the binary stays loaded.
[[nodiscard]] std::optional<std::string_view> findResource(std::string_view name, std::string_view type);

} // namespace kv::platform
