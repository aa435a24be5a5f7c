#include "plugin/headless_form.h"

#include <cstring>

namespace kv::plugin {

void tHeadlessForm::ShowBlankText(const char* data, std::int32_t length) {
    // The text ends at its terminating zero or at the length, whichever comes first.
    Text.clear();
    if (data && length > 0) {
        const auto n = static_cast<std::size_t>(length);
        const void* zero = std::memchr(data, 0, n);
        Text.assign(data, zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - data) : n);
    }
    Shown = true;
}

} // namespace kv::plugin
