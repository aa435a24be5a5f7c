// Keys and shift states. Key numbers are the virtual-key codes the host and
// the forms speak of (Ins, End, PgUp...), so both systems pass them through.
#pragma once

namespace kv::winsys {

using ShiftState = unsigned;
namespace shift {
inline constexpr ShiftState kNone = 0;
inline constexpr ShiftState kShift = 1;
inline constexpr ShiftState kCtrl = 2;
inline constexpr ShiftState kAlt = 4;
} // namespace shift

namespace keys {
inline constexpr int kBack = 0x08;
inline constexpr int kTab = 0x09;
inline constexpr int kEnter = 0x0D;
inline constexpr int kShift = 0x10;
inline constexpr int kControl = 0x11;
inline constexpr int kMenu = 0x12; // Alt
inline constexpr int kPause = 0x13;
inline constexpr int kEscape = 0x1B;
inline constexpr int kSpace = 0x20;
inline constexpr int kPageUp = 0x21;
inline constexpr int kPageDown = 0x22;
inline constexpr int kEnd = 0x23;
inline constexpr int kHome = 0x24;
inline constexpr int kLeft = 0x25;
inline constexpr int kUp = 0x26;
inline constexpr int kRight = 0x27;
inline constexpr int kDown = 0x28;
inline constexpr int kInsert = 0x2D;
inline constexpr int kDel = 0x2E;
inline constexpr int kApps = 0x5D; // the context-menu key
inline constexpr int kF1 = 0x70;
inline constexpr int kF4 = 0x73;
inline constexpr int kF24 = 0x87;
// Letters and digits are their upper-case ASCII codes, as on the keyboard.
} // namespace keys

} // namespace kv::winsys
