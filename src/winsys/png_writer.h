// The PNG encoder of each system (the headless desktop has one at hand; the
// real one answers false and pictures are written as BMP there).
#pragma once

#include "winsys/image.h"

#include <string>

namespace kv::winsys {

[[nodiscard]] bool writePng(const Image& picture, const std::string& path);

} // namespace kv::winsys
