// The three functions the host calls. Each forwards to the frame, which lets
// nothing escape: they are noexcept so that a fault could only end the host
// process in a defined way, never unwind through it.
#include "plugin/plugin_entry.h"
#include "plugin/pt_api.h"

extern "C" {

int32_t KV_STDCALL PT_Initialize(uint32_t hostWindow, int32_t* paymentType, const char** typeName,
                                 tHostCallback callback, int32_t* result) noexcept {
    return kv::plugin::Initialize(hostWindow, paymentType, typeName, callback, result) ? 1 : 0;
}

int32_t KV_STDCALL PT_Finalize(int32_t* result) noexcept { return kv::plugin::Finalize(result) ? 1 : 0; }

int32_t KV_STDCALL PT_ProcessMessage(uint32_t key, uint32_t code, void* buffer, int32_t* result) noexcept {
    return kv::plugin::ProcessMessage(key, code, buffer, result) ? 1 : 0;
}

} // extern "C"
