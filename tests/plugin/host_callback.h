// A test's host callback written as a lambda. The host callback is a
// standard-call function on 32-bit Windows, which a lambda's conversion to a
// plain function pointer is not: the lambda is called from a function of the
// callback's own convention instead.
#pragma once

#include "plugin/pt_api.h"

#include <cstdint>
#include <type_traits>

namespace kv::testing {

// The lambda is made afresh at each call, so it may hold nothing.
template <typename Body>
tHostCallback AsHostCallback(Body) {
    static_assert(std::is_empty_v<Body> && std::is_default_constructible_v<Body>,
                  "a host callback is a plain function: its lambda captures nothing");
    struct Adapter {
        static std::int32_t KV_STDCALL Call(std::int32_t paymentType, std::uint32_t key, std::uint32_t code,
                                            void* record, std::int32_t* result) {
            return Body{}(paymentType, key, code, record, result);
        }
    };
    return &Adapter::Call;
}

} // namespace kv::testing
