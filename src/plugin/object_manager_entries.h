// The registry's entries as its callers see them: the live ones, in
// registration order.
#pragma once

#include "plugin/internal_class.h"

#include <cstdint>
#include <span>

namespace kv::plugin {

enum tObjectKind : std::int32_t { okCall = 1, okConn = 2, okBlank = 3, okSession = 4 };

// An entry whose object is gone was freed: the registry keeps it in its place
// until it compacts its entries.
struct tObjectManagerItem {
    tObjectKind Kind;
    std::uint32_t Key;
    ObjectRef Obj;

    bool IsLive() const { return Obj != nullptr; }
};

// A view of the registry's entries from its first live one on, skipping the
// freed ones among them. Valid until the registry next changes.
class tObjectManagerEntries {
public:
    class Iterator {
    public:
        Iterator(const tObjectManagerItem* at, const tObjectManagerItem* end) : At(at), End(end) {}
        const tObjectManagerItem& operator*() const { return *At; }
        const tObjectManagerItem* operator->() const { return At; }
        Iterator& operator++();
        bool operator==(const Iterator& other) const { return At == other.At; }

    private:
        const tObjectManagerItem* At;
        const tObjectManagerItem* End;
    };

    // `items` starts with a live entry (or is empty) and holds `freed` freed
    // ones after it.
    tObjectManagerEntries(std::span<const tObjectManagerItem> items, std::size_t freed)
        : Items(items), Freed(freed) {}

    // The names the range-for statement calls.
    Iterator begin() const { return {Items.data(), Items.data() + Items.size()}; }
    Iterator end() const { return {Items.data() + Items.size(), Items.data() + Items.size()}; }

    std::size_t Count() const { return Items.size() - Freed; }
    // The oldest entry; throws std::out_of_range when there is none.
    const tObjectManagerItem& Front() const { return At(0); }
    // The entry at `position` in registration order; throws std::out_of_range
    // from Count() on. Immediate while nothing was freed among the entries,
    // else a walk of those before it.
    const tObjectManagerItem& At(std::size_t position) const;
    // The position in registration order of a live entry of the view.
    std::size_t PositionOf(const tObjectManagerItem& item) const;

private:
    std::span<const tObjectManagerItem> Items;
    std::size_t Freed;
};

} // namespace kv::plugin
