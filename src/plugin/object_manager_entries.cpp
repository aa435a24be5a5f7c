#include "plugin/object_manager_entries.h"

#include <stdexcept>

namespace kv::plugin {

tObjectManagerEntries::Iterator& tObjectManagerEntries::Iterator::operator++() {
    do
        ++At;
    while (At != End && !At->IsLive());
    return *this;
}

const tObjectManagerItem& tObjectManagerEntries::At(std::size_t position) const {
    if (position >= Count()) throw std::out_of_range("no registry entry at this position");
    if (Freed == 0) return Items[position];
    auto entry = begin();
    for (; position > 0; --position)
        ++entry;
    return *entry;
}

std::size_t tObjectManagerEntries::PositionOf(const tObjectManagerItem& item) const {
    const auto offset = static_cast<std::size_t>(&item - Items.data());
    if (Freed == 0) return offset;
    std::size_t position = 0;
    for (auto entry = begin(); entry != end() && &*entry != &item; ++entry)
        ++position;
    return position;
}

} // namespace kv::plugin
