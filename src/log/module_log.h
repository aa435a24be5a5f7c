// The module log: started by PT_Initialize, stopped by PT_Finalize. LogWrite is
// the only way the rest of the module writes to it.
//
// Lines go to "<host folder>Logs\YYYY_MM_DD\HH_<module file name>.log" (with
// '/' on POSIX), unless the host's settings file names a log server in its
// section "Debug" under the module's file name: then each line is first
// offered to the log-server client (log/uni_log.h).
#pragma once

#include <string_view>

namespace kv::log {

// Creates the module log unless it is running, for the running program and
// this module; a failure leaves the module without one.
void StartLog() noexcept;

// The same for a given host program and module path: the host's folder,
// file name and settings file (its path with ".ini") come from
// `hostProgramPath`, the log's name from the file name of `modulePath`. An
// empty module file name starts no log.
void StartLog(std::string_view hostProgramPath, std::string_view modulePath) noexcept;

// False when there is no log or the line could not be written; never throws.
// Safe from any thread, also while another starts or stops the log.
bool LogWrite(std::string_view text) noexcept;

void StopLog() noexcept;

} // namespace kv::log
