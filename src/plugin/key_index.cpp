#include "plugin/key_index.h"

namespace kv::plugin {
namespace {

constexpr std::size_t kSmallestTable = 16;

} // namespace

void tKeyIndex::Reserve(std::size_t keys) {
    std::size_t capacity = Slots.empty() ? kSmallestTable : Slots.size();
    while (capacity < 2 * keys)
        capacity *= 2;
    if (capacity != Slots.size()) Rehash(capacity);
}

void tKeyIndex::Rehash(std::size_t capacity) {
    std::vector<Slot> old(capacity);
    old.swap(Slots);
    Mask = capacity - 1;
    Shift = ShiftFor(capacity);
    for (const Slot& slot : old)
        if (slot.Key != 0) SlotAt(Probe(slot.Key)) = slot;
}

void tKeyIndex::Set(std::uint32_t key, tKeySide side, std::uint32_t position) {
    if (key == 0) return;
    Reserve(Used + 1);
    Slot& slot = SlotAt(Probe(key));
    if (slot.Key == 0) {
        slot.Key = key;
        ++Used;
    }
    slot.Positions[side] = position;
}

void tKeyIndex::Move(std::uint32_t key, tKeySide side, std::uint32_t from, std::uint32_t to) {
    if (key == 0 || Used == 0) return;
    const std::size_t found = Probe(key);
    Slot& slot = SlotAt(found);
    if (slot.Key != key || slot.At(side) != from) return;
    slot.Positions[side] = to;
    if (!slot.Holds(ksBlank) && !slot.Holds(ksProxy)) Vacate(found);
}

// Each key after the hole, up to the next free slot, moves back into it
// unless its probe starts after the hole (it would no longer be found), and
// the slot it leaves is the next hole.
void tKeyIndex::Vacate(std::size_t hole) {
    for (std::size_t slot = hole + 1; SlotAt(slot).Key != 0; ++slot) {
        const std::size_t home = HomeAt(SlotAt(slot).Key, Shift);
        if (((slot - home) & Mask) >= ((slot - hole) & Mask)) {
            SlotAt(hole) = SlotAt(slot);
            hole = slot;
        }
    }
    SlotAt(hole) = Slot{};
    --Used;
}

void tKeyIndex::Clear() {
    for (Slot& slot : Slots)
        slot = Slot{};
    Used = 0;
}

} // namespace kv::plugin
