// A file log whose file name follows the clock: the name is the current
// date-time formatted by a pattern, recomputed for every line, so a pattern
// with the hour in the file name and the day in a folder gives a file per hour
// and a folder per day with no rotation of its own.
#pragma once

#include "log/file_log.h"

#include <string>

namespace kv::log {

class tTimeSeparatedFileLog : public tFileLog {
public:
    // `namePattern` is a date-time format (rtl/date_time.h): quoted parts are
    // literal text, folders may be separated by '\' or '/'.
    explicit tTimeSeparatedFileLog(std::string namePattern) : NamePattern(std::move(namePattern)) {}

protected:
    // The pattern applied to platform::now(), in the OS's separators, once its
    // folder exists (missing folders are created); empty when the folder
    // cannot be made.
    std::string GetFileName() override;

    std::string NamePattern;
};

} // namespace kv::log
