// The blank message group: the host's messages 0x30000..0x3FFFF to one blank.
// Each message reads its arguments from the buffer, calls one or two of the
// blank's operations and writes the answer back into the same buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kv::blank {

// The codes of the group's messages, named by what the blank does for them.
namespace message_codes {
inline constexpr std::uint32_t kSaveText = 0x30001;
inline constexpr std::uint32_t kGetProperty = 0x30002;
inline constexpr std::uint32_t kSetProperty = 0x30003;
inline constexpr std::uint32_t kIsReadyToTalk = 0x3000F;
inline constexpr std::uint32_t kCanUseSide = 0x30010;
inline constexpr std::uint32_t kHasCallOn = 0x30011;
inline constexpr std::uint32_t kTranslateNumber = 0x30012;
inline constexpr std::uint32_t kUpdateFormState = 0x30014;
inline constexpr std::uint32_t kRefreshForm = 0x30015;
inline constexpr std::uint32_t kOnTimer = 0x30016;
inline constexpr std::uint32_t kOnNotice = 0x30017;
inline constexpr std::uint32_t kAttachCall = 0x30018;
inline constexpr std::uint32_t kDetachCall = 0x30019;
inline constexpr std::uint32_t kOnCallReleased = 0x3001A;
inline constexpr std::uint32_t kOnCallTariffData = 0x3001B;
inline constexpr std::uint32_t kOnCallStateChanged = 0x3001C;
inline constexpr std::uint32_t kGetCallReadiness = 0x3001D;
inline constexpr std::uint32_t kOnCallConnected = 0x3001E;
inline constexpr std::uint32_t kGetDialList = 0x3001F;
inline constexpr std::uint32_t kQueryProceed = 0x30020;
inline constexpr std::uint32_t kOnExecuteStart = 0x30021;
inline constexpr std::uint32_t kOnTalkCheck = 0x30022;
inline constexpr std::uint32_t kOnResetTarTime = 0x30023;
inline constexpr std::uint32_t kCanConnectSides = 0x30024;
inline constexpr std::uint32_t kConnectSides = 0x30025;
inline constexpr std::uint32_t kOnTalkEvent = 0x30026;
inline constexpr std::uint32_t kOnTalkEnd = 0x30027;
inline constexpr std::uint32_t kShowForm = 0x30028;
inline constexpr std::uint32_t kHideForm = 0x30029;
inline constexpr std::uint32_t kGetColumnText = 0x3002A;
inline constexpr std::uint32_t kGetSideText = 0x3002B;
inline constexpr std::uint32_t kOnBackToOpen = 0x3002C;
inline constexpr std::uint32_t kOnCallInfoChanged = 0x3002D;
inline constexpr std::uint32_t kGetServiceFlag = 0x3002E;
inline constexpr std::uint32_t kCanArchive = 0x30033;
inline constexpr std::uint32_t kCanAnnul = 0x30034;
inline constexpr std::uint32_t kCanPostpone = 0x30035;
inline constexpr std::uint32_t kArchive = 0x3003D;
inline constexpr std::uint32_t kAnnul = 0x3003E;
inline constexpr std::uint32_t kPostpone = 0x3003F;
inline constexpr std::uint32_t kIntList = 0x30040;
inline constexpr std::uint32_t kGetTag3 = 0x30041;
inline constexpr std::uint32_t kCanUseCall = 0x30042;
} // namespace message_codes

// The blank text record of message 0x30001: the room at kRoom (in), the
// text's length (out), the text from kText.
namespace BlankTextRecord {
constexpr std::uint32_t kSize = 14;
constexpr std::size_t kRoom = 9;
constexpr std::size_t kText = 13;
} // namespace BlankTextRecord

// The property record of messages 0x30002 and 0x30003.
namespace PropertyRecord {
constexpr std::uint32_t kSize = 21;
constexpr std::size_t kCode = 9;
constexpr std::size_t kLength = 13; // room in, length of the value out
constexpr std::size_t kOffset = 17; // of the data area
} // namespace PropertyRecord

// The dial list record of message 0x3001F: the side's letter (in), the
// list's count (out), then the list's room of dial-address records; places
// the list does not use are zero.
namespace DialListRecord {
constexpr std::uint32_t kSize = 4425;
constexpr std::size_t kSide = 9;
constexpr std::size_t kCount = 10;
constexpr std::size_t kEntries = 14;
} // namespace DialListRecord

class tRMTBlank;

// Handles one message for a blank the frame found (and keeps alive while
// this runs); answers the success flag and leaves the result code: 3 for a
// code the group does not know, 7 for a buffer below the message's minimum
// or an area that does not fit it (the blank is not touched then), 2 for a
// null buffer or a failure inside an operation.
bool RunBlankMessage(tRMTBlank& blank, std::uint32_t code, void* buffer, std::int32_t* result);

} // namespace kv::blank
