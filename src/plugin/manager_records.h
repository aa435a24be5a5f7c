// The manager messages' codes and records: offsets from the start of each
// message, made from the manager message catalogue
// (plugin/manager_messages.def). The module reads and answers them; hosts and
// their stand-ins write them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kv::plugin {

enum ManagerMessageCode : std::uint32_t {
#define KV_MANAGER_MESSAGE(Name, Code, Record, Failures, Help) Name = Code,
#include "plugin/manager_messages.def"
};

#include "plugin/record_macros.h"
// Each record of the catalogue as a namespace of its constants.
#include "plugin/manager_messages.def"

} // namespace kv::plugin
