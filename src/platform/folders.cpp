// Folder creation shared by every OS: the walk up to the first existing
// parent is the same everywhere; only making one folder is the OS's.
#include "platform/os.h"
#include "platform/platform.h"

namespace kv::platform {
namespace {

std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\'))
        path.pop_back();
    return path;
}

} // namespace

bool forceDirectories(const std::string& path) {
    if (path.empty()) return false;
    const std::string folder = withoutTrailingSeparators(path);
    if (directoryExists(folder)) return true;
    // Each step drops at least the last name, so the walk ends.
    const std::string parent = extractFileDir(folder);
    if (!parent.empty() && !forceDirectories(parent)) return false;
    // Another process may have made it meanwhile.
    return os::createDirectory(folder) || directoryExists(folder);
}

} // namespace kv::platform
