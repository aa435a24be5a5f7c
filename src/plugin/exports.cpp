// The three exported functions. Until the message frame exists every export
// refuses with result 2, the code for "nothing registered".
#include "plugin/pt_api.h"

namespace {

constexpr int32_t kNothingRegistered = 2;

int32_t refuse(int32_t* result) {
    if (result) *result = kNothingRegistered;
    return 0;
}

} // namespace

extern "C" {

int32_t KV_STDCALL PT_Initialize(uint32_t, int32_t*, const char**, tHostCallback, int32_t* result) {
    return refuse(result);
}

int32_t KV_STDCALL PT_Finalize(int32_t* result) { return refuse(result); }

int32_t KV_STDCALL PT_ProcessMessage(uint32_t, uint32_t, void*, int32_t* result) { return refuse(result); }

} // extern "C"
