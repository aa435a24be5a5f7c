// The calling convention of every function that crosses a binary boundary
// between the module and another program or library: standard-call on 32-bit
// Windows, the platform's only convention elsewhere.
#pragma once

#if defined(_WIN32) && !defined(_WIN64)
#define KV_STDCALL __stdcall
#else
#define KV_STDCALL
#endif
