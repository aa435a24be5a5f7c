// Failures of a blank's own operations.
#pragma once

#include <stdexcept>

namespace kv::blank {

// An operation that cannot do its work: it needs a call or a connection the
// blank does not have, or the blank has no class to answer for it. The blank
// message that asked reports result 2; nothing in the blank has changed.
class BlankOperationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace kv::blank
