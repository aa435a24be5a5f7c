// The call-order blank as its tariff session and services see it. A blank
// cannot be the link itself: the base blank's GetTarSessionId is not
// virtual, so the link forwards to it.
#pragma once

#include "blank/tar_blank_link.h"
#include "callorder/call_order_blank.h"

namespace kv::callorder {

class tCustomMTF5::tTarLink : public blank::tTarBlankLink {
public:
    explicit tTarLink(tCustomMTF5& blank) : Blank(blank) {}

    plugin::tTarSessionId GetTarSessionId() override { return Blank.GetTarSessionId(); }
    std::int32_t GetTariffBase() override { return Blank.GetTariffBase(); }
    std::int32_t GetHostReasonCode() override { return Blank.GetHostReasonCode(); }
    std::int32_t GetHostInputZone() override { return Blank.GetHostInputZone(); }
    std::string GetHostNumberA() override { return Blank.GetHostNumberA(); }

private:
    tCustomMTF5& Blank;
};

} // namespace kv::callorder
