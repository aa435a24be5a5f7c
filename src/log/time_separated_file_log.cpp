#include "log/time_separated_file_log.h"

#include "platform/clock.h"
#include "platform/platform.h"
#include "rtl/date_time.h"

#include <algorithm>

namespace kv::log {
namespace {

// The patterns are written with the host's backslashes; a POSIX file system
// takes only '/'. This is the one place a log's file name meets the OS.
std::string WithNativeSeparators(std::string path) {
#ifndef _WIN32
    std::replace(path.begin(), path.end(), '\\', '/');
#endif
    return path;
}

} // namespace

std::string tTimeSeparatedFileLog::GetFileName() {
    std::string name = WithNativeSeparators(formatDateTime(NamePattern, platform::now()));
    if (platform::forceDirectories(platform::extractFileDir(name))) {
        FileName = std::move(name);
    } else {
        FileName.clear();
    }
    return FileName;
}

} // namespace kv::log
