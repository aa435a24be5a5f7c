/*
 * Lays out and reads the byte records exchanged with the host's tariffication, and sends them. A
 * caller fills texts and prepares entries in a record, sends it, then reads texts and counted
 * entries from the answer. Nothing is kept between calls; the record and the host result carry all
 * state.
 */
#include "blank/tariff_request.h"

#include "rtl/date_time.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kv::blank {
namespace {

// The limit every tariff request carries.
constexpr std::int32_t kNoLimit = 0x7FFFFFFF;

} // namespace

double CutToSecond(double time) { return std::trunc(time * kSecondsPerDay) / kSecondsPerDay; }

// 10:15:40 is minute 615.67 of its day, cut to 615 and moved to 615.5, which is 10:15:30.
double MiddleOfMinute(double time) { return (std::trunc(time * kMinutesPerDay) + 0.5) / kMinutesPerDay; }

void PutText(const ByteView& record, tTextField field, std::string_view text) {
    record.putText(field.Offset, field.Capacity + 1, text);
}

std::string GetText(const ByteView& record, tTextField field) {
    return record.getText(field.Offset, field.Capacity);
}

void ForEachEntry(const ByteView& record, std::size_t countOffset, std::size_t first, std::size_t entrySize,
                  std::size_t room, const std::function<void(const ByteView& entry)>& read) {
    const std::int32_t answered = record.get<std::int32_t>(countOffset);
    // Negatives must become 0 before the cast, or -1 would turn into a huge unsigned count and be
    // read as a full area. With room 10, -1 gives 0 and 25 gives 10.
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(answered, 0)), room);
    for (std::size_t n = 0; n < count; ++n)
        read(record.sub(first + n * entrySize, entrySize));
}

void PrepareEntries(const ByteView& record, std::size_t first, std::size_t entrySize, std::size_t entries) {
    for (std::size_t n = 0; n < entries; ++n) {
        record.put<std::int32_t>(first + n * entrySize, static_cast<std::int32_t>(entrySize));
    }
}

bool SendTariffService(tTarBlankLink& blank, std::int32_t service, plugin::ServiceRecord& record,
                       std::int32_t& hostResult) {
    const plugin::tTarSessionId id = blank.GetTarSessionId();
    // Low goes before High here, the reverse of the blank constructors' order.
    return record.Send(service, kNoLimit, &hostResult, id.Low, id.High) == plugin::kServiceOk;
}

bool SendTariffService(tTarBlankLink& blank, std::int32_t service, ByteRecord& record,
                       std::int32_t& hostResult) {
    const plugin::tTarSessionId id = blank.GetTarSessionId();
    // The host's copy-back may rewrite the size field; the record's true
    // size is what the channel must go by.
    record.view().put<std::uint32_t>(0, static_cast<std::uint32_t>(record.size()));
    return plugin::ServiceRequest(service, record.view(), kNoLimit, &hostResult, id.Low, id.High) ==
           plugin::kServiceOk;
}

} // namespace kv::blank
