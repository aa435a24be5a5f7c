// The module this code is linked into: the DLL inside a host, the program
// itself when linked statically into one.
#pragma once

#include <windows.h>

namespace kv::platform::win32 {

HMODULE thisModule();

} // namespace kv::platform::win32
