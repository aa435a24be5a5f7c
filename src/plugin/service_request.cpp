#include "plugin/service_request.h"

#include "plugin/frame.h"
#include "plugin/host_requests.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>

namespace kv::plugin {
namespace {

// The envelope around the inner record.
constexpr std::size_t kOuterInnerSize = 9; // in: the inner size; out: bytes the host answered
constexpr std::size_t kOuterInner = 13;
constexpr std::size_t kEnvelope = 14;

constexpr std::int32_t kHostResultPreset = 1;

// Larger inner records could not be described by the envelope's size field.
constexpr std::size_t kMaxInnerSize = std::numeric_limits<std::int32_t>::max() - kEnvelope;

std::size_t CheckedSize(std::size_t size) {
    if (size < kServiceHeaderSize || size > kMaxInnerSize)
        throw std::length_error("a service record outside the sizes the channel carries");
    return size;
}

void PutHeader(const ByteView& inner, std::int32_t service, std::int32_t limit, std::int32_t keyLow,
               std::int32_t keyHigh) {
    inner.put<std::int32_t>(kServiceNumber, service);
    inner.put<std::int32_t>(kServiceLimit, limit);
    inner.put<std::int32_t>(kServiceKeyLow, keyLow);
    inner.put<std::int32_t>(kServiceKeyHigh, keyHigh);
    inner.put<std::int32_t>(kServiceResult, kHostResultPreset);
    inner.put<std::int32_t>(kServiceStatus, kServiceNoAnswer);
}

// The bytes of the result and the status beyond what the host says it
// answered are not its answer: they get their presets back, byte by byte.
void KeepUnansweredPresets(const ByteView& inner, std::size_t answered) {
    constexpr std::size_t kEnd = kServiceStatus + sizeof(std::int32_t);
    if (answered >= kEnd) return;
    std::array<std::uint8_t, kEnd - kServiceResult> presets{};
    const ByteView preset(presets.data(), presets.size());
    preset.put<std::int32_t>(0, kHostResultPreset);
    preset.put<std::int32_t>(kServiceStatus - kServiceResult, kServiceNoAnswer);
    for (std::size_t i = std::max(answered, kServiceResult); i < kEnd; ++i)
        inner.put<std::uint8_t>(i, preset.get<std::uint8_t>(i - kServiceResult));
}

} // namespace

ServiceRecord::ServiceRecord(std::size_t size) : Outer(CheckedSize(size) + kEnvelope) {
    Outer.view().put<std::int32_t>(kOuterInnerSize, static_cast<std::int32_t>(size));
    View().put<std::uint32_t>(0, static_cast<std::uint32_t>(size));
}

ByteView ServiceRecord::View() { return Outer.view().sub(kOuterInner, Size()); }

std::size_t ServiceRecord::Size() const { return Outer.size() - kEnvelope; }

std::int32_t ServiceRecord::Send(std::int32_t service, std::int32_t limit, std::int32_t* result,
                                 std::int32_t keyLow, std::int32_t keyHigh) {
    const ByteView inner = View();
    // The record's true size, whatever its bytes were set to since.
    inner.put<std::uint32_t>(0, static_cast<std::uint32_t>(Size()));
    PutHeader(inner, service, limit, keyLow, keyHigh);
    const ByteView envelope = Outer.view();
    envelope.put<std::int32_t>(kOuterInnerSize, static_cast<std::int32_t>(Size()));
    AnsweredBytes = 0;
    if (!SendRecord(0, RequestCode::rqService, Outer)) {
        SetResult(result, rcFailed);
        return kServiceNoAnswer;
    }
    const std::int32_t answered = envelope.get<std::int32_t>(kOuterInnerSize);
    AnsweredBytes = std::min<std::size_t>(answered > 0 ? static_cast<std::size_t>(answered) : 0, Size());
    KeepUnansweredPresets(inner, AnsweredBytes);
    SetResult(result, inner.get<std::int32_t>(kServiceResult));
    return inner.get<std::int32_t>(kServiceStatus);
}

std::int32_t ServiceRequest(std::int32_t service, const ByteView& inner, std::int32_t limit,
                            std::int32_t* result, std::int32_t keyLow, std::int32_t keyHigh) {
    try {
        const std::uint32_t size = inner.fits(0, sizeof(std::uint32_t)) ? inner.get<std::uint32_t>(0) : 0;
        if (size < kServiceHeaderSize || size > kMaxInnerSize || size > inner.size()) {
            SetResult(result, rcNoObject);
            return kServiceBadRecord;
        }
        SetResult(result, rcOk);
        // The caller's record carries the header it was sent with, and keeps
        // it where the host answered less.
        const ByteView own = inner.sub(0, size);
        PutHeader(own, service, limit, keyLow, keyHigh);
        ServiceRecord record(size);
        record.View().copyFrom(0, own.data(), size);
        const std::int32_t status = record.Send(service, limit, result, keyLow, keyHigh);
        record.View().copyTo(0, own.data(), record.Answered());
        return status;
    } catch (...) {
        SetResult(result, rcFailed);
        return kServiceNoAnswer;
    }
}

} // namespace kv::plugin
