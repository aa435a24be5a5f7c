// The binary interface between the host and the module: three exported
// functions and the host's callback. Booleans travel in the low byte of the
// 32-bit return value (1 true, 0 false). No exception crosses an export.
#pragma once

#include "platform/calling_convention.h"

#include <cstdint>

// Windows builds name their exports in a .def file (undecorated on i686);
// elsewhere the symbols are made visible explicitly.
#if defined(_WIN32)
#define KV_EXPORT
#else
#define KV_EXPORT __attribute__((visibility("default")))
#endif

extern "C" {

typedef int32_t(KV_STDCALL* tHostCallback)(int32_t paymentType, uint32_t key, uint32_t code, void* record,
                                           int32_t* result);

KV_EXPORT int32_t KV_STDCALL PT_Initialize(uint32_t hostWindow, int32_t* paymentType, const char** typeName,
                                           tHostCallback callback, int32_t* result) noexcept;
KV_EXPORT int32_t KV_STDCALL PT_Finalize(int32_t* result) noexcept;
KV_EXPORT int32_t KV_STDCALL PT_ProcessMessage(uint32_t key, uint32_t code, void* buffer,
                                               int32_t* result) noexcept;

} // extern "C"
