// A log in a text file. Each line is appended by opening the file, writing and
// closing it again, so other programs may read, move or delete the log at any
// time; while open, the file stays readable for others.
#pragma once

#include "log/custom_log.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace kv::log {

// The line is built in a buffer of this size and at most one byte less is
// written: a longer line loses its end, line break included.
inline constexpr std::size_t kLineBufferSize = 8192;
inline constexpr std::size_t kMaxLineBytes = kLineBufferSize - 1;

// Virtual operations are declared in their slot order; GetFileName sits among
// the public ones but is only for the writes themselves.
class tFileLog : public tCustomLog {
public:
    explicit tFileLog(std::string fileName = {}) : FileName(std::move(fileName)) {}

    // Appends "HH:NN:SS.ZZZ " (the time of day by platform::now()), the text
    // and CR LF. False when there is no file name or the file cannot be
    // opened or written; the next line tries again.
    bool Write(std::string_view text) override;

protected:
    // The file the next line goes to; empty means "nowhere". Called with
    // Lock held, so an override may update FileName freely.
    virtual std::string GetFileName();

public:
    // With a prefix the line goes to "<folder><prefix>_<file name>" beside
    // the log's file; an empty prefix writes the log's own file.
    virtual bool WriteTo(std::string_view text, std::string_view prefix);

    // As Write and WriteTo, without the time of day in front.
    virtual bool WriteRaw(std::string_view text);
    virtual bool WriteRawTo(std::string_view text, std::string_view prefix);

protected:
    std::string FileName;

private:
    bool WriteLine(std::string_view text, std::string_view prefix, bool stamped);
};

} // namespace kv::log
