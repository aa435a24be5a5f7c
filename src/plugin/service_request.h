// The service channel: a generic envelope (request 0x50001) that carries the
// host's directory look-ups and tariff services.
#pragma once

#include "rtl/byte_view.h"

#include <cstdint>

namespace kv::plugin {

// Inner record header: the caller's record starts with its own size and
// leaves these fields to the channel; service data begins at 48.
inline constexpr std::size_t kServiceNumber = 4;
inline constexpr std::size_t kServiceLimit = 12;
inline constexpr std::size_t kServiceKeyLow = 16;
inline constexpr std::size_t kServiceKeyHigh = 20;
inline constexpr std::size_t kServiceResult = 24;
inline constexpr std::size_t kServiceStatus = 28;
inline constexpr std::uint32_t kServiceHeaderSize = 48;

// Status values the channel itself gives; 0 is success and every other
// status a failure.
inline constexpr std::int32_t kServiceOk = 0;
inline constexpr std::int32_t kServiceBadRecord = 1;
inline constexpr std::int32_t kServiceNoAnswer = 3;

// An inner record built where the host reads it: inside its envelope, so
// that sending copies nothing and the answer is read where the host left
// it. Zero-filled once, with its size in its first 32 bits.
class ServiceRecord {
public:
    // Throws std::length_error for a size below the header or one the
    // envelope's size field cannot describe.
    explicit ServiceRecord(std::size_t size);

    // The inner record; after Send, the host's answer.
    ByteView View();
    std::size_t Size() const;

    // Sends the record as `service` and answers the host's status: 3 (result
    // 1) when the host did not answer. The host's answer stays in the record;
    // where the count of bytes it says it answered does not cover the result
    // or the status, those keep their presets (result 1, status 3), so a short
    // answer is never taken for a success.
    std::int32_t Send(std::int32_t service, std::int32_t limit, std::int32_t* result, std::int32_t keyLow,
                      std::int32_t keyHigh);
    // How many bytes of the record the host says it answered, cut to the
    // record; 0 until it answered.
    std::size_t Answered() const { return AnsweredBytes; }

private:
    ByteRecord Outer;
    std::size_t AnsweredBytes = 0;
};

// The channel for a record the caller holds in its own buffer (`inner`,
// zero-filled, its size in its first 32 bits): sent through a ServiceRecord
// and the host's answer copied back into it, never more than its own size
// nor more than the host says it answered. Answers 1 (result 4) for a
// missing or too short record or one whose size field claims more than the
// view holds. Records built for the channel are better built as a
// ServiceRecord, which copies nothing.
std::int32_t ServiceRequest(std::int32_t service, const ByteView& inner, std::int32_t limit,
                            std::int32_t* result, std::int32_t keyLow, std::int32_t keyHigh);

} // namespace kv::plugin
