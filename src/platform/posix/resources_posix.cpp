#include "platform/os.h"
#include "platform/posix/embedded_resources.h"
#include "rtl/cp1251.h"

namespace kv::platform {

// A binary built without resource lists carries no resources; a generated
// table replaces this one.
[[gnu::weak]] std::span<const EmbeddedResource> embeddedResources() { return {}; }

namespace os {

std::optional<std::string_view> findModuleResource(std::string_view name, std::string_view type) {
    for (const EmbeddedResource& resource : embeddedResources()) {
        if (cp1251::sameText(resource.name, name) && cp1251::sameText(resource.type, type))
            return resource.data;
    }
    return std::nullopt;
}

} // namespace os
} // namespace kv::platform
