// The registry of every object the host can name, in registration order.
#pragma once

#include "plugin/key_index.h"
#include "plugin/object_manager_entries.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kv::plugin {

class tBlankClass;
class tRMTCall;
class tRMTConn;
class tRMTSession;

// A workstation keeps every order of its office alive for a shift, and every
// host request a blank makes looks its key up here, so every operation is
// answered from an index in constant time, and an entry costs no heap block
// of its own: the entries stay in one array in registration order (the order
// they are freed in at the end), and the index maps each key to the
// positions of its blank and its proxy. A freed entry stays in its place
// until the freed ones outnumber the live; then the live ones close up, so
// freeing in any order costs constant time on average.
//
// A key holds at most one blank and one proxy: a proxy is found or created
// per host handle, and a blank's handle is never a key the registry already
// holds, so where both exist the blank was registered first and is the first
// entry of the key.
//
// An object's destructor may ask the host, which may call back into the
// module and find, free or create other objects: the registry keeps no
// reference into its arrays while an object goes.
class tObjectManager {
public:
    tObjectManager() = default;
    // Blank handles from `firstBlankHandle` on (rounded to the next value a
    // blank handle can take).
    explicit tObjectManager(std::uint32_t firstBlankHandle);
    // Frees what is left, in registration order; failures are swallowed.
    ~tObjectManager();
    tObjectManager(const tObjectManager&) = delete;
    tObjectManager& operator=(const tObjectManager&) = delete;

    // The first entry with the key, and its position in registration order
    // (-1 and null when none; the null key finds nothing). The position
    // costs a walk of the entries before it only while some of them were
    // freed and not yet closed up.
    const tObjectManagerItem* FindItem(std::uint32_t key, std::int32_t& index) const;
    ObjectRef FindObject(std::uint32_t key) const;
    // The blank registered under a handle the registry handed out.
    ObjectRef FindBlank(std::uint32_t handle) const;
    // The handle of a registered blank; 0 for anything else.
    std::uint32_t BlankKey(const tInternalClass* blank) const;

    // Find-or-create the proxy for a host handle; none for the null handle.
    std::shared_ptr<tRMTCall> CallFor(std::uint32_t hostHandle);
    std::shared_ptr<tRMTConn> ConnFor(std::uint32_t hostHandle);
    std::shared_ptr<tRMTSession> SessionFor(std::uint32_t hostHandle);

    // Constructs, loads and registers a blank of `blankClass`; answers its
    // handle, or 0 when the blank was refused (nothing is registered then).
    // A failure while loading propagates after the half-built blank is freed.
    std::uint32_t CreateBlank(const tBlankClass& blankClass, std::uint32_t hostReference,
                              std::uint32_t sessionHandle, std::int32_t tarSessionLow,
                              std::int32_t tarSessionHigh, const char* data, std::int32_t length);

    // Removes the entry and frees its object (at once, or when the operation
    // under way on it returns). Objects never unregister themselves: the
    // registry's reference keeps every registered object alive.
    bool FreeObject(std::uint32_t key);

    std::size_t Count() const { return Items.size() - Freed; }
    // Every live entry in registration order.
    tObjectManagerEntries Entries() const;

    // Blank handles are odd values in the upper half of the 32-bit range:
    // no host pointer (aligned) or system handle (a multiple of four, or a
    // small number) takes such a value, so a host handle of a call,
    // connection or session never equals a blank's handle by chance.
    static bool IsBlankHandle(std::uint32_t value) { return (value & 0x80000001u) == 0x80000001u; }

private:
    template <typename Proxy>
    std::shared_ptr<Proxy> ProxyFor(std::uint32_t hostHandle, tObjectKind kind);
    std::uint32_t NewBlankHandle();
    // The position of the key's entry of `side`, or of its first entry;
    // tKeyIndex::kNoPosition when none.
    std::uint32_t PositionOf(std::uint32_t key, tKeySide side) const;
    std::uint32_t FirstPosition(std::uint32_t key) const;
    const tObjectManagerItem* ItemAt(std::uint32_t position) const;
    void Register(tObjectKind kind, std::uint32_t key, ObjectRef object);
    // Takes the object out of its entry, which is freed; the caller lets the
    // object go once the registry is whole again.
    ObjectRef Remove(std::uint32_t position);
    void CloseUp();

    std::vector<tObjectManagerItem> Items;
    tKeyIndex Index;
    std::size_t First = 0; // every entry before it is freed
    std::size_t Freed = 0;
    std::uint32_t NextBlankHandle = 0xCB560001u;
};

} // namespace kv::plugin
