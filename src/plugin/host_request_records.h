// The records of the host requests: offsets from the start of each record,
// made from the request catalogue (plugin/host_requests.def). The module
// writes and reads them (plugin/host_requests.cpp); the host simulator
// answers them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kv::plugin {

#include "plugin/record_macros.h"
// Each record of the catalogue as a namespace of its constants.
#include "plugin/host_requests.def"

} // namespace kv::plugin
