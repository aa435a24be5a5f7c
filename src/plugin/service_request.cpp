#include "plugin/service_request.h"

#include "plugin/frame.h"
#include "plugin/host_requests.h"

#include <algorithm>
#include <limits>

namespace kv::plugin {
namespace {

// The envelope around the inner record.
constexpr std::size_t kOuterInnerSize = 9; // in: the inner size; out: bytes to copy back
constexpr std::size_t kOuterInner = 13;
constexpr std::size_t kEnvelope = 14;

constexpr std::int32_t kHostResultPreset = 1;

// Larger inner records could not be described by the envelope's size field.
constexpr std::uint32_t kMaxInnerSize = std::numeric_limits<std::int32_t>::max() - kEnvelope;

std::int32_t Exchange(std::int32_t service, const ByteView& inner, std::int32_t limit, std::int32_t* result,
                      std::int32_t keyLow, std::int32_t keyHigh) {
    inner.put<std::int32_t>(kServiceNumber, service);
    inner.put<std::int32_t>(kServiceLimit, limit);
    inner.put<std::int32_t>(kServiceKeyLow, keyLow);
    inner.put<std::int32_t>(kServiceKeyHigh, keyHigh);
    inner.put<std::int32_t>(kServiceResult, kHostResultPreset);
    inner.put<std::int32_t>(kServiceStatus, kServiceNoAnswer);

    ByteRecord outer(inner.size() + kEnvelope);
    const ByteView envelope = outer.view();
    envelope.put<std::int32_t>(kOuterInnerSize, static_cast<std::int32_t>(inner.size()));
    envelope.copyFrom(kOuterInner, inner.data(), inner.size());
    if (!SendRecord(0, RequestCode::rqService, outer)) {
        SetResult(result, rcFailed);
        return kServiceNoAnswer;
    }
    // The host says how much it answered; no more than the caller's record
    // ever goes back.
    const std::int32_t answered = envelope.get<std::int32_t>(kOuterInnerSize);
    const std::size_t copied =
        std::min<std::size_t>(answered > 0 ? static_cast<std::size_t>(answered) : 0, inner.size());
    envelope.copyTo(kOuterInner, inner.data(), copied);
    SetResult(result, inner.get<std::int32_t>(kServiceResult));
    return inner.get<std::int32_t>(kServiceStatus);
}

} // namespace

std::int32_t ServiceRequest(std::int32_t service, const ByteView& inner, std::int32_t limit,
                            std::int32_t* result, std::int32_t keyLow, std::int32_t keyHigh) {
    try {
        const std::uint32_t size = inner.fits(0, sizeof(std::uint32_t)) ? inner.get<std::uint32_t>(0) : 0;
        if (size < kServiceHeaderSize || size > kMaxInnerSize || size > inner.size()) {
            SetResult(result, rcNoObject);
            return kServiceBadRecord;
        }
        SetResult(result, rcOk);
        return Exchange(service, inner.sub(0, size), limit, result, keyLow, keyHigh);
    } catch (...) {
        SetResult(result, rcFailed);
        return kServiceNoAnswer;
    }
}

} // namespace kv::plugin
