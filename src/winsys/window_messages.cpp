/*
 * Finds a character's Windows-1251 byte by trying all 256 in order, so the lowest matching byte
 * wins.
 */
#include "winsys/window_messages.h"

#include "rtl/cp1251.h"

namespace kv::winsys::messages {

char characterOf(std::uintptr_t wparam) {
    const auto unit = static_cast<char32_t>(wparam);
    for (int byte = 0; byte < 256; ++byte)
        if (cp1251::toUnicode(static_cast<char>(byte)) == unit) return static_cast<char>(byte);
    return '?';
}

} // namespace kv::winsys::messages
