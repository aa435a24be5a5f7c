// The registry of every object the host can name, in registration order.
#pragma once

#include "plugin/internal_class.h"

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

namespace kv::plugin {

class tBlankClass;
class tRMTCall;
class tRMTConn;
class tRMTSession;

enum tObjectKind : std::int32_t { okCall = 1, okConn = 2, okBlank = 3, okSession = 4 };

struct tObjectManagerItem {
    tObjectKind Kind;
    std::uint32_t Key;
    ObjectRef Obj;
};

// A workstation keeps every order of its office alive for a shift, and every
// host request a blank makes looks its key up here, so every operation is
// answered from an index in constant time: the entries stay in a list in
// registration order (the order they are freed in at the end), and each key
// maps to its blank and its proxy.
//
// A key holds at most one blank and one proxy: a proxy is found or created
// per host handle, and a blank's handle is never a key the registry already
// holds, so where both exist the blank was registered first and is the first
// entry of the key.
class tObjectManager {
public:
    using Entry = std::list<tObjectManagerItem>::iterator;

    tObjectManager() = default;
    // Blank handles from `firstBlankHandle` on (rounded to the next value a
    // blank handle can take).
    explicit tObjectManager(std::uint32_t firstBlankHandle);
    // Frees what is left, in registration order; failures are swallowed.
    ~tObjectManager();
    tObjectManager(const tObjectManager&) = delete;
    tObjectManager& operator=(const tObjectManager&) = delete;

    // The first entry with the key, and its position in registration order
    // (-1 and null when none; the null key finds nothing). Only a found
    // entry's position costs a walk of the list.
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

    std::size_t Count() const { return Items.size(); }
    // Every entry in registration order.
    const std::list<tObjectManagerItem>& Entries() const { return Items; }

    // Blank handles are odd values in the upper half of the 32-bit range:
    // no host pointer (aligned) or system handle (a multiple of four, or a
    // small number) takes such a value, so a host handle of a call,
    // connection or session never equals a blank's handle by chance.
    static bool IsBlankHandle(std::uint32_t value) { return (value & 0x80000001u) == 0x80000001u; }

private:
    struct KeySlot {
        Entry Blank;
        Entry Proxy;
        bool HasBlank = false;
        bool HasProxy = false;
    };

    template <typename Proxy>
    std::shared_ptr<Proxy> ProxyFor(std::uint32_t hostHandle, tObjectKind kind);
    std::uint32_t NewBlankHandle();
    const tObjectManagerItem* First(std::uint32_t key) const;
    Entry Register(tObjectKind kind, std::uint32_t key, ObjectRef object);
    ObjectRef Remove(Entry entry);

    std::list<tObjectManagerItem> Items;
    std::unordered_map<std::uint32_t, KeySlot> Keys;
    std::uint32_t NextBlankHandle = 0xCB560001u;
};

} // namespace kv::plugin
