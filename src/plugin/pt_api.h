// The binary interface between the host and the module: three exported
// functions and the host's callback (plugin/exports.def). Booleans travel in
// the low byte of the 32-bit return value (1 true, 0 false). No exception
// crosses an export.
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

#define KV_CALLBACK(Name, Parameters, Help) typedef int32_t(KV_STDCALL* Name) Parameters;
#define KV_EXPORT_FUNCTION(Name, Parameters, Help) KV_EXPORT int32_t KV_STDCALL Name Parameters noexcept;
#include "plugin/exports.def"

} // extern "C"
