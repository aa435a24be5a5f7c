// What a tariff session or tariff service needs from the blank that owns it.
// The blank hands itself in through this interface, so tariffication knows
// nothing of the blank classes that use it.
#pragma once

#include "plugin/host_requests.h"

#include <cstdint>
#include <string>

namespace kv::blank {

class tTarBlankLink {
public:
    virtual ~tTarBlankLink() = default;

    // Keys every tariff request; (-1, -1) when the order has none.
    virtual plugin::tTarSessionId GetTarSessionId() = 0;
    // The tariff base whose error texts explain the host's refusals.
    virtual std::int32_t GetTariffBase() = 0;
    // The error code the host keeps for the blank's last tariff refusal.
    virtual std::int32_t GetHostReasonCode() = 0;
    virtual std::int32_t GetHostInputZone() = 0;
    // Side A's number as the host keeps it for the blank: the paying account.
    virtual std::string GetHostNumberA() = 0;
};

} // namespace kv::blank
