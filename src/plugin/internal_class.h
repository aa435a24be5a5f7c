// Base of every object the host can name: blanks and the proxies for the
// host's calls, connections and sessions.
#pragma once

#include <cstdint>
#include <memory>

namespace kv::plugin {

// Registered objects are shared: the registry holds one reference and every
// operation under way holds another, so an object the host frees while one of
// its own operations waits for a host answer is destroyed only when that
// operation returns. For the same reason a registered object can never be
// destroyed while its entry exists, so destruction needs no unregistering.
// An operation that uses its own object after a host request keeps it alive
// with weak_from_this().lock() (which also serves an object nobody shares).
class tInternalClass : public std::enable_shared_from_this<tInternalClass> {
public:
    explicit tInternalClass(std::uint32_t hostHandle) : HostHandle(hostHandle) {}
    virtual ~tInternalClass() = default;
    tInternalClass(const tInternalClass&) = delete;
    tInternalClass& operator=(const tInternalClass&) = delete;

    std::uint32_t GetHostHandle() const { return HostHandle; }
    std::int32_t GetLockCount() const { return LockCount; }
    void RaiseLock() { ++LockCount; }
    void LowerLock() { LockCount = LockCount > 0 ? LockCount - 1 : 0; }

    // The key a registry last registered this object under as a blank; the
    // registry answers it only while its entry still holds this object.
    std::uint32_t GetRegisteredKey() const { return RegisteredKey; }
    void SetRegisteredKey(std::uint32_t key) { RegisteredKey = key; }

    // Freed by the host (or with the registry): an operation still holding
    // the object finishes, but starts nothing more on it.
    bool IsReleased() const { return Released; }
    void MarkReleased() { Released = true; }

protected:
    std::uint32_t HostHandle;

private:
    std::int32_t LockCount = 0;
    std::uint32_t RegisteredKey = 0;
    bool Released = false;
};

using ObjectRef = std::shared_ptr<tInternalClass>;

} // namespace kv::plugin
