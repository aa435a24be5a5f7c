#include "plugin/shared_directories.h"

#include <algorithm>

namespace kv::plugin {

const SharedList& EmptySharedList() {
    static const SharedList kEmpty = std::make_shared<const StringList>();
    return kEmpty;
}

SharedList tSharedDirectories::Held(const Key& key) const {
    const auto found = Lists.find(key);
    return found != Lists.end() ? found->second.lock() : nullptr;
}

void tSharedDirectories::Keep(const Key& key, const SharedList& list) {
    if (Lists.size() >= SweepAt) {
        std::erase_if(Lists, [](const auto& entry) { return entry.second.expired(); });
        SweepAt = std::max(kFirstSweep, 2 * Lists.size());
    }
    Lists.insert_or_assign(key, list);
}

} // namespace kv::plugin
