// The registry of every object the host can name, in registration order.
#pragma once

#include "plugin/internal_class.h"

#include <cstdint>
#include <memory>
#include <vector>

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

class tObjectManager {
public:
    tObjectManager() = default;
    // Frees what is left, in registration order; failures are swallowed.
    ~tObjectManager();
    tObjectManager(const tObjectManager&) = delete;
    tObjectManager& operator=(const tObjectManager&) = delete;

    // The first entry with the key, and its position (-1 and null when none;
    // the null key finds nothing).
    const tObjectManagerItem* FindItem(std::uint32_t key, std::int32_t& index) const;
    ObjectRef FindObject(std::uint32_t key) const;
    // The blank registered under a handle the registry handed out.
    ObjectRef FindBlank(std::uint32_t handle) const;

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
    const std::vector<tObjectManagerItem>& Entries() const { return Items; }

private:
    template <typename Proxy>
    std::shared_ptr<Proxy> ProxyFor(std::uint32_t hostHandle, tObjectKind kind);
    std::uint32_t NewBlankHandle();
    ObjectRef Remove(std::size_t index);

    std::vector<tObjectManagerItem> Items;
    std::uint32_t LastBlankHandle = 0x4B560000;
};

} // namespace kv::plugin
