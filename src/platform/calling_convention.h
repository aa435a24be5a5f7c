// The calling convention of every function that crosses a binary boundary
// between the module and another program or library: standard-call on 32-bit
// Windows, the platform's only convention elsewhere.
#pragma once

#include <cstddef>

#if defined(_WIN32) && !defined(_WIN64)
#define KV_STDCALL __stdcall
#define KV_HAS_STDCALL 1
#else
#define KV_STDCALL
#define KV_HAS_STDCALL 0
#endif

namespace kv::platform {

// What a pointer to a standard-call function leaves on the stack for its
// callee to pop: each argument in whole 32-bit slots. Not defined for other
// pointers, so that a function of another convention does not compile where
// one of this convention is checked.
template <typename Pointer>
struct StandardCall;

#if KV_HAS_STDCALL
template <typename Result, typename... Arguments>
struct StandardCall<Result(__stdcall*)(Arguments...)> {
    static constexpr std::size_t kArgumentBytes = (((sizeof(Arguments) + 3) / 4 * 4) + ... + 0);
};
#endif

} // namespace kv::platform
