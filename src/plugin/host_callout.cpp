#include "plugin/host_callout.h"

#include "plugin/descriptor.h"

namespace kv::plugin {
namespace {

class tCallOutScope {
public:
    explicit tCallOutScope(std::int32_t& depth) : Depth(depth) { ++Depth; }
    ~tCallOutScope() { --Depth; }
    tCallOutScope(const tCallOutScope&) = delete;
    tCallOutScope& operator=(const tCallOutScope&) = delete;

private:
    std::int32_t& Depth;
};

} // namespace

bool HostRequest(std::uint32_t key, std::uint32_t code, void* record, std::int32_t* result) {
    SetResult(result, rcNoHost);
    tPluginDescriptor& d = Descriptor();
    if (!d.HostCallback) return false;
    const tCallOutScope waiting(d.CallOutDepth);
    ObjectRef counted;
    bool answered;
    try {
        if (tObjectManager* manager = ObjectManager()) {
            counted = manager->FindObject(key);
            if (counted) counted->RaiseLock();
        }
        const std::int32_t paymentType = d.BlankClass ? d.BlankClass->GetPaymentType() : 0;
        answered = (d.HostCallback(paymentType, key, code, record, result) & 0xFF) != 0;
    } catch (...) {
        SetResult(result, rcFailed);
        return false;
    }
    // Holding the object registered under the key (a proxy: blanks are not
    // registered under their host handle) keeps it alive even if the host
    // freed it while answering.
    if (counted) counted->LowerLock();
    return answered;
}

} // namespace kv::plugin
