// Path helpers shared by every OS: both separators are understood everywhere,
// because the host hands Windows paths even to a module under test on Linux.
#include "platform/platform.h"

namespace kv::platform {
namespace {

std::size_t lastSeparator(std::string_view path) { return path.find_last_of("/\\"); }

} // namespace

std::string extractFileDir(std::string_view path) {
    const std::size_t sep = lastSeparator(path);
    return sep == std::string_view::npos ? std::string() : std::string(path.substr(0, sep + 1));
}

std::string changeFileExt(std::string_view path, std::string_view extension) {
    const std::size_t sep = lastSeparator(path);
    const std::size_t dot = path.find_last_of('.');
    const bool hasExtension = dot != std::string_view::npos && (sep == std::string_view::npos || dot > sep);
    std::string out(hasExtension ? path.substr(0, dot) : path);
    out += extension;
    return out;
}

} // namespace kv::platform
