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

// Every result code a message answers: one list makes the enum, the table a
// caller checks an answer against and the reference's table of codes.
#define KV_RESULT_CODES(X)                                                                                   \
    X(rcOk, 0, "the message (or start-up, shutdown) succeeded")                                              \
    X(rcFailed, 1, "a failure escaped to the export; a window message or a host request faulted")            \
    X(rcInvalid, 2, "no buffer where one is needed; a failure inside a group; the blank class refused")      \
    X(rcUnknownCode, 3, "no group or message has the code")                                                  \
    X(rcNoObject, 4, "no such object (blank handle), or no blank class registered")                          \
    X(rcProperty, 6, "an unknown property, and every property write")                                        \
    X(rcTooSmall, 7, "the size field is below the message's minimum, or an area does not fit")               \
    X(rcNoHost, 10, "a host request found no host callback")                                                 \
    X(rcShowFailed, 101, "showing the form failed")                                                          \
    X(rcHideFailed, 102, "hiding the form failed")                                                           \
    X(rcCreateFailed, 201, "creating a blank was refused or failed")                                         \
    X(rcMacroFailed, 601, "a print macro's value failed outside the macro itself")

enum ResultCode : std::int32_t {
#define KV_RESULT_CODE_ENUMERATOR(name, value, help) name = value,
    KV_RESULT_CODES(KV_RESULT_CODE_ENUMERATOR)
#undef KV_RESULT_CODE_ENUMERATOR
};

inline constexpr ResultCode kResultCodes[] = {
#define KV_RESULT_CODE_ROW(name, value, help) name,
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
