// What the recorder asks of the system: where it lies, and the real module's
// library beside it. The only system calls of the recorder.
#pragma once

#include <string>

namespace kv::recorder {

// The folder of the recorder's own library, with its trailing separator.
std::string RecorderFolder();

// The real module's path from the recorder's folder: its own file name in a
// folder of its own, as the module finds its templates by its file name and
// its panel library beside it.
extern const char* const kRealModuleName;

// A loaded library; null with the system's reason in `whyNot`.
void* OpenLibrary(const std::string& path, std::string& whyNot);
void* LibraryEntry(void* library, const char* name);
// Unloads where the system allows it at the recorder's own unloading.
void CloseLibraryAtExit(void* library);

} // namespace kv::recorder
