#include "plugin/object_manager.h"

#include "plugin/blank_class.h"
#include "plugin/rmt_proxies.h"

#include <stdexcept>

namespace kv::plugin {
namespace {

constexpr std::uint32_t kLowestBlankHandle = 0x80000001u;

// The next value a blank handle can take from `value` on, wrapping round
// within the range.
std::uint32_t BlankHandleFrom(std::uint32_t value) {
    value |= 1u;
    return value < kLowestBlankHandle ? kLowestBlankHandle : value;
}

tKeySide SideOf(tObjectKind kind) { return kind == okBlank ? ksBlank : ksProxy; }

} // namespace

tObjectManager::tObjectManager(std::uint32_t firstBlankHandle)
    : NextBlankHandle(BlankHandleFrom(firstBlankHandle)) {}

// Destructors never throw: an object that asks the host as it goes catches
// its own failures, so every entry is freed. Nothing is found any more once
// the registry goes, so its index goes at once rather than key by key. The
// oldest entry is looked for afresh each time, as a destructor may have
// freed, created or moved entries meanwhile.
tObjectManager::~tObjectManager() {
    Index.Clear();
    while (Count() > 0)
        Remove(static_cast<std::uint32_t>(First)).reset();
}

tObjectManagerEntries tObjectManager::Entries() const {
    return {std::span<const tObjectManagerItem>(Items).subspan(First), Freed - First};
}

const tObjectManagerItem* tObjectManager::ItemAt(std::uint32_t position) const {
    return position == tKeyIndex::kNoPosition ? nullptr : &Items.at(position);
}

std::uint32_t tObjectManager::PositionOf(std::uint32_t key, tKeySide side) const {
    const tKeyIndex::Slot* slot = Index.Find(key);
    return slot ? slot->At(side) : tKeyIndex::kNoPosition;
}

std::uint32_t tObjectManager::FirstPosition(std::uint32_t key) const {
    const tKeyIndex::Slot* slot = Index.Find(key);
    if (!slot) return tKeyIndex::kNoPosition;
    return slot->At(slot->Holds(ksBlank) ? ksBlank : ksProxy);
}

const tObjectManagerItem* tObjectManager::FindItem(std::uint32_t key, std::int32_t& index) const {
    index = -1;
    const tObjectManagerItem* item = ItemAt(FirstPosition(key));
    if (item) index = static_cast<std::int32_t>(Entries().PositionOf(*item));
    return item;
}

ObjectRef tObjectManager::FindObject(std::uint32_t key) const {
    const tObjectManagerItem* item = ItemAt(FirstPosition(key));
    return item ? item->Obj : nullptr;
}

ObjectRef tObjectManager::FindBlank(std::uint32_t handle) const {
    const tObjectManagerItem* item = ItemAt(PositionOf(handle, ksBlank));
    return item ? item->Obj : nullptr;
}

std::uint32_t tObjectManager::BlankKey(const tInternalClass* blank) const {
    if (!blank) return 0;
    const std::uint32_t key = blank->GetRegisteredKey();
    const tObjectManagerItem* item = ItemAt(PositionOf(key, ksBlank));
    return item && item->Obj.get() == blank ? key : 0;
}

// A host handle may still equal a blank's handle (a host that hands out such
// values), so proxies are looked up among proxies only, and a blank is never
// mistaken for a call.
template <typename Proxy>
std::shared_ptr<Proxy> tObjectManager::ProxyFor(std::uint32_t hostHandle, tObjectKind kind) {
    if (hostHandle == 0) return nullptr;
    if (const tObjectManagerItem* item = ItemAt(PositionOf(hostHandle, ksProxy)))
        return std::dynamic_pointer_cast<Proxy>(item->Obj);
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
    while (Index.Find(handle))
        handle = BlankHandleFrom(handle + 2);
    NextBlankHandle = BlankHandleFrom(handle + 2);
    return handle;
}

// The index makes its room first, so a failure to grow either array leaves
// both as they were.
void tObjectManager::Register(tObjectKind kind, std::uint32_t key, ObjectRef object) {
    if (Items.size() >= tKeyIndex::kNoPosition) throw std::length_error("the registry is full");
    Index.Reserve(Index.Count() + 1);
    if (kind == okBlank) object->SetRegisteredKey(key);
    const auto position = static_cast<std::uint32_t>(Items.size());
    Items.push_back(tObjectManagerItem{kind, key, std::move(object)});
    Index.Set(key, SideOf(kind), position);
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

// The entry leaves the index before its object goes, so a destructor that
// asks the host finds a registry without it.
ObjectRef tObjectManager::Remove(std::uint32_t position) {
    tObjectManagerItem& item = Items.at(position);
    ObjectRef object = std::move(item.Obj);
    object->MarkReleased();
    Index.Move(item.Key, SideOf(item.Kind), position, tKeyIndex::kNoPosition);
    ++Freed;
    while (First < Items.size() && !Items[First].IsLive())
        ++First;
    if (Freed > Count()) CloseUp();
    return object;
}

// Moving the live entries only moves references, so no object goes (and no
// destructor calls back) on the way.
void tObjectManager::CloseUp() {
    std::size_t to = 0;
    for (std::size_t from = First; from < Items.size(); ++from) {
        tObjectManagerItem& item = Items[from];
        if (!item.IsLive()) continue;
        if (from != to) {
            Index.Move(item.Key, SideOf(item.Kind), static_cast<std::uint32_t>(from),
                       static_cast<std::uint32_t>(to));
            Items[to] = std::move(item);
        }
        ++to;
    }
    Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(to), Items.end());
    First = 0;
    Freed = 0;
}

bool tObjectManager::FreeObject(std::uint32_t key) {
    const std::uint32_t position = FirstPosition(key);
    if (position == tKeyIndex::kNoPosition) return false;
    Remove(position).reset();
    return true;
}

} // namespace kv::plugin
