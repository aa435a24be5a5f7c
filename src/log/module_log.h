// The module log: started by PT_Initialize, stopped by PT_Finalize. LogWrite is
// the only way the rest of the module writes to it.
#pragma once

#include <string_view>

namespace kv::log {

// Creates the module log unless it is running; a failure leaves the module without one.
void StartLog();
// False when there is no log or the line could not be written; never throws.
bool LogWrite(std::string_view text);
void StopLog();

} // namespace kv::log
