// What every tariff record shares: the side kinds, the two time roundings,
// fixed text fields, counted entry areas, and sending a record through the
// service channel keyed by the owner blank's tariff session id.
#pragma once

#include "blank/tar_blank_link.h"
#include "plugin/host_requests.h"
#include "plugin/service_request.h"
#include "rtl/byte_view.h"
#include "rtl/money.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kv::blank {

// Which side a tariff question or service is about.
enum tSideKind : std::int32_t {
    skSideB = 0, // the called subscriber
    skSideA = 2, // the calling subscriber
};

// Tariff services of the host's tariffication, by the number the service
// channel carries.
enum tTariffService : std::int32_t {
    tsIdentify = 5,
    tsOpenAccount = 20,
    tsAccount = 21,
    tsOpen = 30,
    tsServicesCost = 31,
    tsStart = 40,
    tsUpdate = 50,
    tsFinish = 60,
    tsAllowedItems = 70,
    tsServiceSeconds = 71,
    tsCost = 72,
    tsTalkSeconds = 80,
    tsAccountGroups = 301,
};

// The running charge of a service is timed to the whole second.
double CutToSecond(double time);
// Tariff questions are asked for the middle of the time's minute, so every
// moment of one minute gets the same answer.
double MiddleOfMinute(double time);

// A text array of `Capacity` characters and a terminating zero.
struct tTextField {
    std::size_t Offset;
    std::size_t Capacity;
};

// Room of the two texts every tariff record carries: a telephone number and
// the comma list of service and note items.
inline constexpr std::size_t kNumberChars = 64;
inline constexpr std::size_t kItemsChars = 1024;

// Cut to the capacity.
void PutText(const ByteView& record, tTextField field, std::string_view text);
// Up to the first zero, and never more than the capacity: a host that fills
// the array to its end gives the full capacity and no byte beyond it.
std::string GetText(const ByteView& record, tTextField field);

inline Money GetMoney(const ByteView& record, std::size_t offset) {
    return Money::fromUnits(record.get<std::int64_t>(offset));
}
inline void PutMoney(const ByteView& record, std::size_t offset, Money amount) {
    record.put<std::int64_t>(offset, amount.units());
}

// An amount the host answers is believed within +-10^11 currency units: no
// account holds more, and ten thousand such amounts still add up without
// overflow. Anything beyond is a broken answer.
inline constexpr std::int64_t kMaxHostAmountUnits = 1'000'000'000'000'000;
constexpr bool IsPlausibleAmount(Money amount) {
    return amount.units() >= -kMaxHostAmountUnits && amount.units() <= kMaxHostAmountUnits;
}

// Calls `read` with each of the first `count` entries of `entrySize` bytes
// from `first`, where `count` is the host's number at `countOffset`, taken
// as 0 when negative and as `room` when larger: entries are read only where
// the module prepared them.
void ForEachEntry(const ByteView& record, std::size_t countOffset, std::size_t first, std::size_t entrySize,
                  std::size_t room, const std::function<void(const ByteView& entry)>& read);

// Prepares `entries` entries of `entrySize` bytes from `first` in a record
// that is still zero-filled there: each gets its own size in its first 32
// bits, as the host expects prepared entries.
void PrepareEntries(const ByteView& record, std::size_t first, std::size_t entrySize, std::size_t entries);

// Sends a tariff record as `service` with the blank's tariff session id.
// True when the host answered with status 0; `hostResult` gets the host's
// result code either way.
bool SendTariffService(tTarBlankLink& blank, std::int32_t service, plugin::ServiceRecord& record,
                       std::int32_t& hostResult);
// The same for a record kept in its own buffer (zero-filled, its size in its
// first 32 bits): it travels in a copy and the answer is copied back.
bool SendTariffService(tTarBlankLink& blank, std::int32_t service, ByteRecord& record,
                       std::int32_t& hostResult);

} // namespace kv::blank
