// The records of the host requests: offsets from the start of each record.
// The module writes and reads them (plugin/host_requests.cpp); the host
// simulator answers them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kv::plugin {

// The many records of one 32-bit (or smaller) value at 9.
namespace ValueRecord {
constexpr std::size_t kSize = 13;
constexpr std::size_t kValue = 9;
} // namespace ValueRecord

namespace TimeRecord {
constexpr std::size_t kSize = 17;
constexpr std::size_t kValue = 9;
} // namespace TimeRecord

// rqCallNumber, RequestCode::rqCallIdentText, rqCallAni.
namespace CallTextRecord {
constexpr std::size_t kSize = 146;
constexpr std::size_t kCapacity = 9;
constexpr std::int32_t kCapacityValue = 128;
constexpr std::size_t kText = 13;
constexpr std::size_t kZeroTail = 142; // the last four bytes, zeroed before reading
} // namespace CallTextRecord

namespace HostKeyRecord {
constexpr std::size_t kSize = 16;
constexpr std::size_t kKey = 9;
constexpr std::size_t kShiftState = 11;
constexpr std::size_t kHandled = 15;
} // namespace HostKeyRecord

namespace ChannelInfoRecord {
constexpr std::size_t kSize = 32794;
constexpr std::size_t kChannel = 9;
constexpr std::size_t kProperty = 13;
constexpr std::size_t kCapacity = 17;
constexpr std::int32_t kCapacityValue = 32768;
constexpr std::size_t kText = 21;
constexpr std::size_t kZeroTail = 32790;
} // namespace ChannelInfoRecord

namespace HostParamRecord {
constexpr std::size_t kNumberSize = 21;
constexpr std::size_t kTextSize = 32790;
constexpr std::size_t kNumber = 9;
constexpr std::size_t kCapacity = 13;
constexpr std::int32_t kNumberCapacity = 4;
constexpr std::int32_t kTextCapacity = 32768;
constexpr std::size_t kAnswer = 17;
constexpr std::size_t kZeroTail = 32786;
} // namespace HostParamRecord

// rqBlankPrint, rqBlankPrintAs.
namespace PrintRecord {
constexpr std::size_t kSize = 17;
constexpr std::size_t kBlankHandle = 9;
constexpr std::size_t kValue = 13;
} // namespace PrintRecord

namespace ShowReferenceRecord {
constexpr std::size_t kSize = 2233;
constexpr std::size_t kTitle = 9;
constexpr std::size_t kTitleCapacity = 65;
constexpr std::size_t kAlwaysOne = 78;
constexpr std::size_t kAreaLength = 82;
constexpr std::size_t kAreaOffset = 86;
constexpr std::int32_t kAreaStart = 90;
constexpr std::size_t kDocument = 99;
constexpr std::size_t kDocumentCapacity = 65;
constexpr std::size_t kBodyLength = 168;
constexpr std::size_t kBodyOffset = 172;
constexpr std::size_t kKey = 176;
constexpr std::size_t kBody = 180;
constexpr std::size_t kBodyCapacity = 2049;
} // namespace ShowReferenceRecord

namespace FindCodeRecord {
constexpr std::size_t kSize = 78;
constexpr std::size_t kText = 9;
constexpr std::size_t kTextCapacity = 65;
constexpr std::size_t kAnswer = 74;
} // namespace FindCodeRecord

// rqSessionAttachCall, rqBlankCall.
namespace SideCallRecord {
constexpr std::size_t kSize = 14;
constexpr std::size_t kSide = 9;
constexpr std::size_t kCall = 10;
} // namespace SideCallRecord

namespace CallDialAddressRecord {
constexpr std::size_t kSize = 411;
constexpr std::size_t kFlag = 9; // out: 0 when present; in: 1 clears
constexpr std::size_t kRecord = 10;
} // namespace CallDialAddressRecord

namespace TarDataRecord {
constexpr std::size_t kSize = 33;
constexpr std::size_t kA = 9;
constexpr std::size_t kB = 13;
constexpr std::size_t kC = 17;
constexpr std::size_t kD = 25;
} // namespace TarDataRecord

// The one record whose size field is not its size.
namespace CallInfoRecord {
constexpr std::size_t kSize = 32782;
constexpr std::uint32_t kDeclaredSize = 14;
constexpr std::size_t kLength = 9; // in: the record's size; out: the text's length
constexpr std::size_t kText = 13;
constexpr std::size_t kMaxText = 32769;
} // namespace CallInfoRecord

namespace BlankDataRecord {
constexpr std::size_t kSize = 8206;
constexpr std::size_t kLength = 9;
constexpr std::int32_t kLengthPreset = 2;
constexpr std::size_t kData = 13;
constexpr std::size_t kMaxData = 8192;
} // namespace BlankDataRecord

namespace ShowMessageRecord {
constexpr std::size_t kSize = 274;
constexpr std::size_t kLength = 9;
constexpr std::size_t kText = 13;
constexpr std::size_t kMaxText = 256;
} // namespace ShowMessageRecord

namespace NumberARecord {
constexpr std::size_t kSize = 82;
constexpr std::size_t kCapacity = 9;
constexpr std::int32_t kCapacityValue = 64;
constexpr std::size_t kText = 13;
constexpr std::size_t kZeroTail = 78;
} // namespace NumberARecord

namespace TarSessionIdRecord {
constexpr std::size_t kSize = 25;
constexpr std::size_t kCapacity = 9;
constexpr std::int32_t kCapacityValue = 8;
constexpr std::size_t kLow = 13;
constexpr std::size_t kHigh = 17;
} // namespace TarSessionIdRecord

namespace ErrorTextRecord {
constexpr std::size_t kSize = 1046;
constexpr std::size_t kBaseIndex = 9;
constexpr std::size_t kErrorCode = 13;
constexpr std::size_t kText = 17;
constexpr std::size_t kZeroTail = 1042;
} // namespace ErrorTextRecord

} // namespace kv::plugin
