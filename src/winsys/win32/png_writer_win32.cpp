#include "winsys/png_writer.h"

namespace kv::winsys {

// The system's imaging component would add COM to the module for pictures
// only tests take: Windows pictures are written as BMP.
bool writePng(const Image& picture, const std::string& path) {
    (void)picture;
    (void)path;
    return false;
}

} // namespace kv::winsys
