// The message frame shared by every buffer the host and the module exchange:
// the 9-byte header (size, result code, success byte), the result codes and the
// three small buffer operations every handler uses.
#pragma once

#include "rtl/byte_view.h"

#include <cstdint>
#include <optional>

namespace kv::plugin {

inline constexpr std::uint32_t kHeaderSize = 9;
inline constexpr std::size_t kSizeField = 0;
inline constexpr std::size_t kResultField = 4;
inline constexpr std::size_t kSuccessField = 8;

// Every result code a message answers: one list makes the enum and the table
// a caller checks an answer against.
#define KV_RESULT_CODES(X)                                                                                   \
    X(rcOk, 0)                                                                                               \
    X(rcFailed, 1)                                                                                           \
    X(rcInvalid, 2)                                                                                          \
    X(rcUnknownCode, 3)                                                                                      \
    X(rcNoObject, 4)                                                                                         \
    X(rcProperty, 6)                                                                                         \
    X(rcTooSmall, 7)                                                                                         \
    X(rcNoHost, 10)                                                                                          \
    X(rcShowFailed, 101)                                                                                     \
    X(rcHideFailed, 102)                                                                                     \
    X(rcCreateFailed, 201)                                                                                   \
    X(rcMacroFailed, 601)

enum ResultCode : std::int32_t {
#define KV_RESULT_CODE_ENUMERATOR(name, value) name = value,
    KV_RESULT_CODES(KV_RESULT_CODE_ENUMERATOR)
#undef KV_RESULT_CODE_ENUMERATOR
};

inline constexpr ResultCode kResultCodes[] = {
#define KV_RESULT_CODE_ROW(name, value) name,
    KV_RESULT_CODES(KV_RESULT_CODE_ROW)
#undef KV_RESULT_CODE_ROW
};

constexpr bool IsResultCode(std::int32_t code) {
    for (const ResultCode known : kResultCodes)
        if (known == code) return true;
    return false;
}

// The signature of PT_ProcessMessage, of the descriptor's MessageHandler and of
// every message group.
using tMessageHandler = bool (*)(std::uint32_t key, std::uint32_t code, void* buffer, std::int32_t* result);

// Stores `value` through `target` when there is one.
void SetResult(std::int32_t* target, std::int32_t value);

// Null buffer: 2. Size field below `minimum` (unsigned): 7. Otherwise 0 and true.
bool CheckSize(const void* buffer, std::uint32_t minimum, std::int32_t* result);

// Zero-fills `size` bytes and stores the size in the first 32 bits.
void* InitRecord(void* record, std::uint32_t size);

// The whole buffer as its own size field describes it. Only for a buffer that
// passed CheckSize.
ByteView MessageView(void* buffer);

// An area of a message located by a 32-bit length and a 32-bit offset from the
// buffer's start.
struct Area {
    enum class Where { Absent, Inside, Outside };
    Where Place = Where::Absent;
    ByteView Bytes;

    bool Present() const { return Place == Where::Inside; }
    bool Outside() const { return Place == Where::Outside; }
    // The area as the text operations take it: null and 0 when absent.
    const char* Chars() const { return Present() ? reinterpret_cast<const char*>(Bytes.data()) : nullptr; }
    std::int32_t Length() const { return Present() ? static_cast<std::int32_t>(Bytes.size()) : 0; }
};

// Present only when both fields are greater than zero; an area that does not
// lie inside the message is reported as outside, never touched.
Area LocateArea(const ByteView& message, std::size_t lengthField, std::size_t offsetField);

inline bool Refuse(std::int32_t* result, std::int32_t code) {
    SetResult(result, code);
    return false;
}

// Runs one step of a message handler: a field outside the buffer gives 7, any
// other failure `failureCode`; otherwise the step's own answer stands.
template <typename Step>
bool GuardedStep(std::int32_t* result, std::int32_t failureCode, Step&& step) noexcept {
    try {
        return step();
    } catch (const BufferRangeError&) {
        SetResult(result, rcTooSmall);
    } catch (...) {
        SetResult(result, failureCode);
    }
    return false;
}

} // namespace kv::plugin
