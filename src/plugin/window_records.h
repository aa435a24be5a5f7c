// The window messages' codes and records: offsets from the start of each
// message, made from the window message catalogue (plugin/window_messages.def).
#pragma once

#include <cstddef>
#include <cstdint>

namespace kv::plugin {

enum WindowMessageCode : std::uint32_t {
#define KV_WINDOW_MESSAGE(Name, Code, Record, Failures, Help) Name = Code,
#include "plugin/window_messages.def"
};

#include "plugin/record_macros.h"
// Each record of the catalogue as a namespace of its constants.
#include "plugin/window_messages.def"

} // namespace kv::plugin
