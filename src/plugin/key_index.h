// The registry's index: each key to the positions of its blank and its proxy
// among the registry's entries.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kv::plugin {

// Which of a key's two entries a position names.
enum tKeySide : std::uint8_t { ksBlank = 0, ksProxy = 1 };

// One flat table, open addressing with linear probing, kept at most half
// full: a look-up, found or not, reads a slot or two of one cache line
// whatever the number of keys, and a key costs no heap block of its own.
// Removing a key moves the keys probing past it back into its slot, so the
// table never fills with marks of removed keys and a miss stays as short as
// a hit however many keys came and went. Key 0 marks a free slot: it names
// nothing.
class tKeyIndex {
public:
    static constexpr std::uint32_t kNoPosition = 0xFFFFFFFFu;

    struct Slot {
        std::uint32_t Key = 0;
        std::uint32_t Positions[2] = {kNoPosition, kNoPosition};

        std::uint32_t At(tKeySide side) const { return Positions[side]; }
        bool Holds(tKeySide side) const { return Positions[side] != kNoPosition; }
    };

    // The positions under `key`; null when it has none. Valid until the
    // index next changes.
    const Slot* Find(std::uint32_t key) const {
        if (key == 0 || Used == 0) return nullptr;
        const Slot& slot = SlotAt(Probe(key));
        return slot.Key == key ? &slot : nullptr;
    }
    std::size_t Count() const { return Used; }

    // Room for `keys` keys, so that adding up to that many allocates nothing.
    void Reserve(std::size_t keys);
    // The key's entry of `side` is at `position` (the key is added when new).
    void Set(std::uint32_t key, tKeySide side, std::uint32_t position);
    // Where the key's entry of `side` is at `from`, it is now at `to`, or
    // (with kNoPosition) gone, and the key with it once it has neither. An
    // entry the index no longer names (it was cleared, or the key names a
    // newer entry) is left alone.
    void Move(std::uint32_t key, tKeySide side, std::uint32_t from, std::uint32_t to);
    // Forgets every key, keeping the table.
    void Clear();

    // The slot a key's probe starts from in a table of `capacity` slots (a
    // power of two). The high bits of a multiplicative hash choose it, so
    // keys that share it in a table share it in every smaller one.
    static std::size_t HomeOf(std::uint32_t key, std::size_t capacity) {
        return HomeAt(key, ShiftFor(capacity));
    }

private:
    // 2^32 divided by the golden ratio: consecutive keys (blank handles are
    // handed out in steps of two) land far apart.
    static constexpr std::uint32_t kSpread = 0x9E3779B9u;

    static int ShiftFor(std::size_t capacity) { return capacity == 0 ? 32 : 32 - std::countr_zero(capacity); }
    static std::size_t HomeAt(std::uint32_t key, int shift) {
        return static_cast<std::size_t>(std::uint64_t{key * kSpread} >> shift);
    }
    // The key's slot, or the free slot where it would go.
    std::size_t Probe(std::uint32_t key) const {
        std::size_t slot = HomeAt(key, Shift);
        while (SlotAt(slot).Key != 0 && SlotAt(slot).Key != key)
            ++slot;
        return slot & Mask;
    }
    void Rehash(std::size_t capacity);
    void Vacate(std::size_t hole);
    // Every slot is reached through these, which wrap round the table.
    Slot& SlotAt(std::size_t slot) { return Slots[slot & Mask]; }
    const Slot& SlotAt(std::size_t slot) const { return Slots[slot & Mask]; }

    std::vector<Slot> Slots; // empty, or a power of two at least twice Used
    std::size_t Mask = 0;    // the table's size less one
    int Shift = 32;          // what leaves a hash the bits of a slot
    std::size_t Used = 0;
};

} // namespace kv::plugin
