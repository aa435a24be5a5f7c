// The root of the log family: a log is something a line of text can be
// written to, safely from any thread.
#pragma once

#include "platform/platform.h"

#include <string_view>

namespace kv::log {

class tCustomLog {
public:
    tCustomLog() = default;
    virtual ~tCustomLog() = default;
    tCustomLog(const tCustomLog&) = delete;
    tCustomLog& operator=(const tCustomLog&) = delete;

    // True when the line reached its destination.
    virtual bool Write(std::string_view text) = 0;

protected:
    // Held by every write for its whole length, so lines never interleave.
    platform::Lock Lock;
};

} // namespace kv::log
