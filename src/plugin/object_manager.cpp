#include "plugin/object_manager.h"

#include "plugin/blank_class.h"
#include "plugin/rmt_proxies.h"

#include <algorithm>

namespace kv::plugin {
// Destructors never throw: an object that asks the host as it goes catches
// its own failures, so every entry is freed.
tObjectManager::~tObjectManager() {
    while (!Items.empty())
        Remove(0).reset();
}

const tObjectManagerItem* tObjectManager::FindItem(std::uint32_t key, std::int32_t& index) const {
    index = -1;
    if (key == 0) return nullptr;
    for (std::size_t i = 0; i < Items.size(); ++i) {
        if (Items[i].Key == key) {
            index = static_cast<std::int32_t>(i);
            return &Items[i];
        }
    }
    return nullptr;
}

ObjectRef tObjectManager::FindObject(std::uint32_t key) const {
    std::int32_t index;
    const tObjectManagerItem* item = FindItem(key, index);
    return item ? item->Obj : nullptr;
}

ObjectRef tObjectManager::FindBlank(std::uint32_t handle) const {
    if (handle == 0) return nullptr;
    const auto it = std::find_if(Items.begin(), Items.end(), [&](const tObjectManagerItem& e) {
        return e.Key == handle && e.Kind == okBlank;
    });
    return it == Items.end() ? nullptr : it->Obj;
}

// A blank's handle is a value the registry chose, so a host handle can equal
// it by chance; proxies are therefore looked up among proxies only, and a
// blank is never mistaken for a call.
template <typename Proxy>
std::shared_ptr<Proxy> tObjectManager::ProxyFor(std::uint32_t hostHandle, tObjectKind kind) {
    if (hostHandle == 0) return nullptr;
    for (const tObjectManagerItem& e : Items)
        if (e.Key == hostHandle && e.Kind != okBlank) return std::dynamic_pointer_cast<Proxy>(e.Obj);
    auto proxy = std::make_shared<Proxy>(hostHandle);
    Items.push_back({kind, hostHandle, proxy});
    return proxy;
}

std::shared_ptr<tRMTCall> tObjectManager::CallFor(std::uint32_t h) { return ProxyFor<tRMTCall>(h, okCall); }
std::shared_ptr<tRMTConn> tObjectManager::ConnFor(std::uint32_t h) { return ProxyFor<tRMTConn>(h, okConn); }
std::shared_ptr<tRMTSession> tObjectManager::SessionFor(std::uint32_t h) {
    return ProxyFor<tRMTSession>(h, okSession);
}

std::uint32_t tObjectManager::NewBlankHandle() {
    int32_t index;
    do {
        ++LastBlankHandle;
    } while (LastBlankHandle == 0 || FindItem(LastBlankHandle, index));
    return LastBlankHandle;
}

std::uint32_t tObjectManager::CreateBlank(const tBlankClass& blankClass, std::uint32_t hostReference,
                                          std::uint32_t sessionHandle, std::int32_t tarSessionLow,
                                          std::int32_t tarSessionHigh, const char* data,
                                          std::int32_t length) {
    ObjectRef blank = blankClass.Create(hostReference, sessionHandle, tarSessionHigh, tarSessionLow);
    if (!blank || (tarSessionLow == -1 && tarSessionHigh == -1)) return 0;
    if (!blankClass.LoadFromBuffer(*blank, data, length)) return 0;
    const std::uint32_t handle = NewBlankHandle();
    Items.push_back({okBlank, handle, blank});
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

ObjectRef tObjectManager::Remove(std::size_t index) {
    ObjectRef object = std::move(Items[index].Obj);
    Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(index));
    return object;
}

bool tObjectManager::FreeObject(std::uint32_t key) {
    std::int32_t index;
    if (!FindItem(key, index)) return false;
    Remove(static_cast<std::size_t>(index)).reset();
    return true;
}

} // namespace kv::plugin
