// The service channel: a generic envelope (request 0x50001) that carries the
// host's directory look-ups and tariff services.
#pragma once

#include "rtl/byte_view.h"

#include <cstdint>

namespace kv::plugin {

// Inner record header: the caller's record starts with its own size and
// leaves these fields to ServiceRequest; service data begins at 48.
inline constexpr std::size_t kServiceNumber = 4;
inline constexpr std::size_t kServiceLimit = 12;
inline constexpr std::size_t kServiceKeyLow = 16;
inline constexpr std::size_t kServiceKeyHigh = 20;
inline constexpr std::size_t kServiceResult = 24;
inline constexpr std::size_t kServiceStatus = 28;
inline constexpr std::uint32_t kServiceHeaderSize = 48;

// Status values ServiceRequest itself gives; 0 is success and every other
// status a failure.
inline constexpr std::int32_t kServiceOk = 0;
inline constexpr std::int32_t kServiceBadRecord = 1;
inline constexpr std::int32_t kServiceNoAnswer = 3;

// Sends the record in `inner` (zero-filled, its size in its first 32 bits, as
// ByteRecord makes it) through the host and copies the host's answer back into
// it, never more than its own size. Answers the host's status: 1 (result 4)
// for a missing or too short record or one whose size field claims more than
// the view holds, 3 (result 1) when the host did not answer.
std::int32_t ServiceRequest(std::int32_t service, const ByteView& inner, std::int32_t limit,
                            std::int32_t* result, std::int32_t keyLow, std::int32_t keyHigh);

} // namespace kv::plugin
