// Window messages by number, as a host sends or posts them to a window whose
// handle it keeps. Most numbers belong to the system, which needs them to run
// the window (painting, activation, sizing, the frame): those stay the
// system's. What reaches the window's code is the numbers from the first
// private one up (the window class's own, the application's, and those
// registered by name: none of them is ever sent by the system on its own),
// and the few system messages a host is known to send for input of its own,
// listed here.
#pragma once

#include <cstdint>

namespace kv::winsys::messages {

// A character typed with Alt: the window's Alt hot keys.
inline constexpr std::uint32_t kSysChar = 0x0106;

// The first number the system leaves to a window class; up to the last
// registered one.
inline constexpr std::uint32_t kFirstPrivate = 0x0400;
inline constexpr std::uint32_t kLastRegistered = 0xFFFF;

// Whether the number is the window's own to handle rather than the system's.
constexpr bool forWindow(std::uint32_t number) {
    return number >= kFirstPrivate && number <= kLastRegistered;
}

// The Windows-1251 byte of the UTF-16 character a character message carries
// (as the system gives it to the module's windows); '?' where the code page
// has none.
char characterOf(std::uintptr_t wparam);

} // namespace kv::winsys::messages
