// The module's main unit: registers the blank and form classes when the
// library is loaded and exports the three entry points.
#include "blank/credit/mtfCreSpravka.h"
#include "plugin/descriptor.h"
#include "plugin/headless_form.h"
#include "plugin/plugin_entry.h"
#include "plugin/pt_api.h"

namespace {

const kv::plugin::tHeadlessFormClass FormClass;

const bool Registered = [] {
    kv::plugin::RegisterPlugin(&kv::credit::tCreditSpravkaMTFClass::Class(), &FormClass, nullptr, nullptr,
                               nullptr);
    return true;
}();

} // namespace

extern "C" {

int32_t KV_STDCALL PT_Initialize(uint32_t hostWindow, int32_t* paymentType, const char** typeName,
                                 tHostCallback callback, int32_t* result) {
    return kv::plugin::Initialize(hostWindow, paymentType, typeName, callback, result) ? 1 : 0;
}

int32_t KV_STDCALL PT_Finalize(int32_t* result) { return kv::plugin::Finalize(result) ? 1 : 0; }

int32_t KV_STDCALL PT_ProcessMessage(uint32_t key, uint32_t code, void* buffer, int32_t* result) {
    return kv::plugin::ProcessMessage(key, code, buffer, result) ? 1 : 0;
}

} // extern "C"
