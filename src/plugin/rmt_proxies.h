// Proxies for the host's calls, connections and sessions.
#pragma once

#include "plugin/internal_class.h"

namespace kv::plugin {

class tRMTCall : public tInternalClass {
public:
    using tInternalClass::tInternalClass;
};

class tRMTConn : public tInternalClass {
public:
    using tInternalClass::tInternalClass;
};

class tRMTSession : public tInternalClass {
public:
    using tInternalClass::tInternalClass;
};

} // namespace kv::plugin
