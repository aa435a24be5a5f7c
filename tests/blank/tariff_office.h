// A small office that tariffs, and a blank that owns a tariff session in it:
// what the tariff service and session tests run against.
#pragma once

#include "blank/tar_blank_link.h"
#include "host/host_simulator.h"
#include "platform/clock.h"
#include "plugin/host_requests.h"
#include "plugin/module_fixture.h"
#include "rtl/cp1251.h"
#include "rtl/money.h"
#include "time_points.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kv::testing {

using namespace kv::literals;

inline Money Units(std::int64_t units) { return Money::fromUnits(units); }

// The owner blank as tariffication sees it: a fixed tariff session id and
// the host's answers for everything else, as a call-order blank gives them.
class TarBlank : public blank::tTarBlankLink {
public:
    explicit TarBlank(std::uint32_t hostRef) : HostRef(hostRef) {}
    plugin::tTarSessionId GetTarSessionId() override { return Id; }
    std::int32_t GetTariffBase() override { return TariffBase; }
    std::int32_t GetHostReasonCode() override { return plugin::rqBlankReasonCode(HostRef); }
    std::int32_t GetHostInputZone() override { return plugin::rqBlankInputZone(HostRef); }
    std::string GetHostNumberA() override { return plugin::rqBlankNumberA(HostRef); }

    std::uint32_t HostRef;
    plugin::tTarSessionId Id{0x1234, 0x56};
    std::int32_t TariffBase = 1;
};

// Reads the inner record of a service request as the host received it (or
// as it answered), at the record's own offsets.
class InnerRecord {
public:
    explicit InnerRecord(const std::vector<std::uint8_t>& outer) {
        if (outer.size() < 13) return;
        std::int32_t size;
        std::memcpy(&size, outer.data() + 9, sizeof size);
        const std::size_t n = std::min(static_cast<std::size_t>(std::max(size, 0)), outer.size() - 13);
        Bytes.assign(outer.begin() + 13, outer.begin() + 13 + static_cast<std::ptrdiff_t>(n));
    }

    std::size_t Size() const { return Bytes.size(); }
    template <typename T>
    T At(std::size_t offset) const {
        T value{};
        if (offset + sizeof(T) <= Bytes.size()) std::memcpy(&value, Bytes.data() + offset, sizeof(T));
        return value;
    }
    std::string Text(std::size_t offset, std::size_t array) const {
        if (offset >= Bytes.size()) return {};
        const auto* first = reinterpret_cast<const char*>(Bytes.data() + offset);
        return {first, strnlen(first, std::min(array, Bytes.size() - offset))};
    }
    // The array holds its text and zeros to its end.
    bool ZeroAfter(std::size_t offset, std::size_t array) const {
        const std::size_t text = Text(offset, array).size();
        for (std::size_t i = offset + text; i < offset + array; ++i)
            if (Bytes[i] != 0) return false;
        return true;
    }

private:
    std::vector<std::uint8_t> Bytes;
};

// Account 4951234567 with 100.00; caller 1234567 identified as that number
// in zone 7. Numbers to 8812 cost 1.20 a minute by the second from zone 7
// (2.50 a started minute from elsewhere), to 8495 1.00 a started minute.
// Items: W1 (0.50, priority 7), N2 (1.25, flags 3), X3 (3.00, payment type 99 only).
class TariffOffice : public ::testing::Test {
protected:
    static constexpr std::uint32_t kHostRef = 0x501;
    static constexpr std::int32_t kNoAccountText = 2002;

    TariffOffice() : Clock(At(2024, 3, 5, 10, 20, 30) + 0.25 / 86400) {
        host::Tariffication& t = S.Office().Tariff;
        host::Account account;
        account.Number = "4951234567";
        account.Balance = Units(1'000'000);
        account.CurrencyId = 3;
        account.Type = 4;
        account.GroupId = 5;
        t.Accounts.push_back(account);
        t.Callers.push_back({"1234567", "4951234567", 7, "4951234567"});
        t.Tariffs.push_back({"8812", -1, Units(25'000), host::Rating::PerStartedMinute});
        t.Tariffs.push_back({"8812", 7, Units(12'000), host::Rating::PerSecond});
        t.Tariffs.push_back({"8495", -1, Units(10'000), host::Rating::PerStartedMinute});
        t.Items.push_back({11, "W1", std::string("!7 Будильник"_w), Units(5'000), {}});
        t.Items.push_back({12, "N2", std::string("@^Срочно"_w), Units(12'500), {}});
        t.Items.push_back({13, "X3", "Другой тип", Units(30'000), {99}});
        t.Period = 30;

        host::Blank& b = S.Office().Blanks[kHostRef];
        b.TarSession = {Blank.Id.Low, Blank.Id.High};
        b.NumberA = "4951234567";
        b.InputZone = 7;
        S.Office().ErrorTexts[{1, kNoAccountText}] = std::string("Нет счета"_w);
    }

    host::Account& Payer() { return S.Office().Tariff.Accounts.front(); }

    // The service requests of one service number, in order.
    std::vector<host::RecordedRequest> Service(std::int32_t number) const {
        std::vector<host::RecordedRequest> found;
        for (const host::RecordedRequest& r : S.Host.Requests())
            if (r.Service() == number) found.push_back(r);
        return found;
    }
    InnerRecord LastSent(std::int32_t number) const {
        const auto all = Service(number);
        return InnerRecord(all.empty() ? std::vector<std::uint8_t>{} : all.back().Sent);
    }

    // A call of the office on one side of the blank under kHostRef.
    void AttachCall(char side, std::uint32_t key, std::string number, std::int32_t channel = 3) {
        host::Call& call = S.Office().Calls[key];
        call.Number = std::move(number);
        call.Channel = channel;
        call.Side = side;
        S.Office().Blanks[kHostRef].Calls[side] = key;
    }
    // What the blank had the host show the operator.
    std::vector<std::string>& Messages() { return S.Office().Blanks[kHostRef].Messages; }

    Money LedgerOf(std::int32_t charge) const {
        Money sum;
        for (const host::Booking& b : S.Host.GetOffice().Tariff.Ledger)
            if (b.Charge == charge) sum += b.Amount;
        return sum;
    }

    SimulatedHost S;
    platform::ScopedClockOverride Clock;
    TarBlank Blank{kHostRef};
};

} // namespace kv::testing
