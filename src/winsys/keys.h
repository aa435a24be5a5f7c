// Keys and shift states. Key numbers are the virtual-key codes the host and
// the forms speak of (Ins, End, PgUp...), so both systems pass them through.
#pragma once

namespace kv::winsys {

using shift_state = unsigned;
namespace shift {
inline constexpr shift_state none = 0;
inline constexpr shift_state shift = 1;
inline constexpr shift_state ctrl = 2;
inline constexpr shift_state alt = 4;
} // namespace shift

namespace keys {
inline constexpr int back = 0x08;
inline constexpr int tab = 0x09;
inline constexpr int enter = 0x0D;
inline constexpr int shift = 0x10;
inline constexpr int control = 0x11;
inline constexpr int menu = 0x12; // Alt
inline constexpr int pause = 0x13;
inline constexpr int escape = 0x1B;
inline constexpr int space = 0x20;
inline constexpr int page_up = 0x21;
inline constexpr int page_down = 0x22;
inline constexpr int end = 0x23;
inline constexpr int home = 0x24;
inline constexpr int left = 0x25;
inline constexpr int up = 0x26;
inline constexpr int right = 0x27;
inline constexpr int down = 0x28;
inline constexpr int insert = 0x2D;
inline constexpr int del = 0x2E;
inline constexpr int apps = 0x5D; // the context-menu key
inline constexpr int f1 = 0x70;
inline constexpr int f4 = 0x73;
inline constexpr int f24 = 0x87;
// Letters and digits are their upper-case ASCII codes, as on the keyboard.
} // namespace keys

} // namespace kv::winsys
