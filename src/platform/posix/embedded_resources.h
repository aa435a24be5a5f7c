// The resource table of a binary on systems without a resource section.
// cmake/Resources.cmake generates one for each binary from its resource lists.
#pragma once

#include <span>
#include <string_view>

namespace kv::platform {

struct EmbeddedResource {
    std::string_view name; // upper case, as the resource compiler stores it
    std::string_view type; // upper case
    std::string_view data;
};

// Hidden, so that a loaded module and its host each find their own table.
[[gnu::visibility("hidden")]] std::span<const EmbeddedResource> embeddedResources();

} // namespace kv::platform
