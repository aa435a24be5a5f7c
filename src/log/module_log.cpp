#include "log/module_log.h"

namespace kv::log {

void StartLog() {}
bool LogWrite(std::string_view) { return false; }
void StopLog() {}

} // namespace kv::log
