#include "plugin/object_manager.h"

#include "plugin/blank_class.h"
#include "plugin/rmt_proxies.h"

#include <iterator>

namespace kv::plugin {
namespace {

constexpr std::uint32_t kLowestBlankHandle = 0x80000001u;

// The next value a blank handle can take from `value` on, wrapping round
// within the range.
std::uint32_t BlankHandleFrom(std::uint32_t value) {
    value |= 1u;
    return value < kLowestBlankHandle ? kLowestBlankHandle : value;
}

} // namespace

tObjectManager::tObjectManager(std::uint32_t firstBlankHandle)
    : NextBlankHandle(BlankHandleFrom(firstBlankHandle)) {}

// Destructors never throw: an object that asks the host as it goes catches
// its own failures, so every entry is freed. Nothing is found any more once
// the registry goes, so its index goes at once rather than key by key.
tObjectManager::~tObjectManager() {
    Keys.clear();
    while (!Items.empty())
        Remove(Items.begin()).reset();
}

const tObjectManagerItem* tObjectManager::First(std::uint32_t key) const {
    if (key == 0) return nullptr;
    const auto found = Keys.find(key);
    if (found == Keys.end()) return nullptr;
    const KeySlot& slot = found->second;
    return slot.HasBlank ? &*slot.Blank : &*slot.Proxy;
}

const tObjectManagerItem* tObjectManager::FindItem(std::uint32_t key, std::int32_t& index) const {
    index = -1;
    const tObjectManagerItem* item = First(key);
    if (!item) return nullptr;
    std::int32_t position = 0;
    for (auto it = Items.begin(); &*it != item; ++it)
        ++position;
    index = position;
    return item;
}

ObjectRef tObjectManager::FindObject(std::uint32_t key) const {
    const tObjectManagerItem* item = First(key);
    return item ? item->Obj : nullptr;
}

ObjectRef tObjectManager::FindBlank(std::uint32_t handle) const {
    if (handle == 0) return nullptr;
    const auto found = Keys.find(handle);
    return found != Keys.end() && found->second.HasBlank ? found->second.Blank->Obj : nullptr;
}

std::uint32_t tObjectManager::BlankKey(const tInternalClass* blank) const {
    if (!blank) return 0;
    const std::uint32_t key = blank->GetRegisteredKey();
    const auto found = Keys.find(key);
    const bool holds =
        found != Keys.end() && found->second.HasBlank && found->second.Blank->Obj.get() == blank;
    return holds ? key : 0;
}

// A host handle may still equal a blank's handle (a host that hands out such
// values), so proxies are looked up among proxies only, and a blank is never
// mistaken for a call.
template <typename Proxy>
std::shared_ptr<Proxy> tObjectManager::ProxyFor(std::uint32_t hostHandle, tObjectKind kind) {
    if (hostHandle == 0) return nullptr;
    const auto found = Keys.find(hostHandle);
    if (found != Keys.end() && found->second.HasProxy)
        return std::dynamic_pointer_cast<Proxy>(found->second.Proxy->Obj);
    auto proxy = std::make_shared<Proxy>(hostHandle);
    Register(kind, hostHandle, proxy);
    return proxy;
}

std::shared_ptr<tRMTCall> tObjectManager::CallFor(std::uint32_t h) { return ProxyFor<tRMTCall>(h, okCall); }
std::shared_ptr<tRMTConn> tObjectManager::ConnFor(std::uint32_t h) { return ProxyFor<tRMTConn>(h, okConn); }
std::shared_ptr<tRMTSession> tObjectManager::SessionFor(std::uint32_t h) {
    return ProxyFor<tRMTSession>(h, okSession);
}

// Never a key the registry holds, so a live handle is never handed out twice.
std::uint32_t tObjectManager::NewBlankHandle() {
    std::uint32_t handle = NextBlankHandle;
    while (Keys.contains(handle))
        handle = BlankHandleFrom(handle + 2);
    NextBlankHandle = BlankHandleFrom(handle + 2);
    return handle;
}

tObjectManager::Entry tObjectManager::Register(tObjectKind kind, std::uint32_t key, ObjectRef object) {
    KeySlot& slot = Keys[key];
    if (kind == okBlank) object->SetRegisteredKey(key);
    const Entry entry = Items.insert(Items.end(), tObjectManagerItem{kind, key, std::move(object)});
    if (kind == okBlank) {
        slot.Blank = entry;
        slot.HasBlank = true;
    } else {
        slot.Proxy = entry;
        slot.HasProxy = true;
    }
    return entry;
}

std::uint32_t tObjectManager::CreateBlank(const tBlankClass& blankClass, std::uint32_t hostReference,
                                          std::uint32_t sessionHandle, std::int32_t tarSessionLow,
                                          std::int32_t tarSessionHigh, const char* data,
                                          std::int32_t length) {
    ObjectRef blank = blankClass.Create(hostReference, sessionHandle, tarSessionHigh, tarSessionLow);
    if (!blank || (tarSessionLow == -1 && tarSessionHigh == -1)) return 0;
    if (!blankClass.LoadFromBuffer(*blank, data, length)) return 0;
    const std::uint32_t handle = NewBlankHandle();
    Register(okBlank, handle, blank);
    try {
        blankClass.AfterCreate(*blank, data != nullptr);
        blankClass.ForgetTarSessionId(*blank);
    } catch (...) {
        // The host never learns the handle of a blank that failed here, so it
        // could never free it.
        FreeObject(handle);
        throw;
    }
    return handle;
}

// The entry leaves the list and the index before its object goes, so a
// destructor that asks the host finds a registry without it.
ObjectRef tObjectManager::Remove(Entry entry) {
    ObjectRef object = std::move(entry->Obj);
    if (object) object->MarkReleased();
    if (const auto slot = Keys.find(entry->Key); slot != Keys.end()) {
        KeySlot& s = slot->second;
        if (entry->Kind == okBlank && s.HasBlank && s.Blank == entry) {
            s.HasBlank = false;
        } else if (entry->Kind != okBlank && s.HasProxy && s.Proxy == entry) {
            s.HasProxy = false;
        }
        if (!s.HasBlank && !s.HasProxy) Keys.erase(slot);
    }
    Items.erase(entry);
    return object;
}

bool tObjectManager::FreeObject(std::uint32_t key) {
    if (key == 0) return false;
    const auto found = Keys.find(key);
    if (found == Keys.end()) return false;
    const KeySlot& slot = found->second;
    Remove(slot.HasBlank ? slot.Blank : slot.Proxy).reset();
    return true;
}

} // namespace kv::plugin
