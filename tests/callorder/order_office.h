// A call order paid from an account of the simulated office: what the
// money and the services tests run against.
#pragma once

#include "blank/blank_tar_service.h"
#include "blank/blank_tar_session.h"
#include "blank/tariff_office.h"
#include "callorder/call_order_blank.h"
#include "credit/credit_enquiry_blank.h"

namespace kv::testing {

using blank::tBlankTarSession;
using callorder::tCustomMTF5;

constexpr std::int32_t kTarLow = 0x1234;
constexpr std::int32_t kTarHigh = 0x51; // tariff base 1
constexpr std::uint32_t kCallA = 0x7A;
constexpr std::uint32_t kCallB = 0x7B;

// The account opening the credit blank does, as the office's service 21:
// what a plain call order lacks.
class AccountSession : public tBlankTarSession {
public:
    using tBlankTarSession::tBlankTarSession;
    bool Open(bool viewOnly) {
        const bool ok = QueryAccount(nullptr);
        SetState(!ok ? blank::asNone : viewOnly ? blank::asViewOnly : blank::asActive);
        return ok;
    }
};

class PaidOrder : public tCustomMTF5 {
public:
    PaidOrder(std::uint32_t hostRef, std::uint32_t session, std::int32_t high, std::int32_t low)
        : tCustomMTF5(tOwnSession{}, hostRef, session, high, low) {
        CreateTarSession();
    }
    void CreateTarSession() override { TarSession = std::make_shared<AccountSession>(TarLink); }
    bool OpenAccount(bool viewOnly, std::int32_t& error) override {
        const bool ok = static_cast<AccountSession&>(*TarSession).Open(viewOnly);
        error = ok ? 0 : GetHostReasonCode();
        return ok;
    }
    std::string GetSides() override { return "AB"; }
};

// Made as the module makes its blanks, so that the blank knows its class.
class PaidOrderClass : public credit::tCreditSpravkaMTFClass {
public:
    plugin::ObjectRef Create(std::uint32_t hostRef, std::uint32_t session, std::int32_t high,
                             std::int32_t low) const override {
        return Make<PaidOrder>(hostRef, session, high, low);
    }
};

// Subscriber 4951234567 (account with 100.00) orders a talk to St.
// Petersburg: side A is called back at 84951234567 (1.00 a started minute),
// side B at 88121234567 (1.20 a minute by the second from zone 7). Service
// W1 costs 0.50 (priority 7), note N2 1.25 (flags 3), X3 is not for this
// payment type, Z9 is dearer than any account.
class OrderOffice : public TariffOffice {
protected:
    OrderOffice() {
        host::Tariffication& t = S.Office().Tariff;
        t.Items = {{100, "W1", std::string("!7 Будильник"_w), Units(5'000), {}},
                   {1000, "N2", std::string("@^Срочно"_w), Units(12'500), {}},
                   {101, "X3", "Другой тип", Units(30'000), {99}},
                   {102, "Z9", "Дорого", Units(10'000'000), {}}};
        S.Office().Blanks[kHostRef].TarSession = {kTarLow, kTarHigh};
        S.Office().ErrorTexts[{1, t.Errors.NoTariff}] = std::string("Нет тарифа"_w);
        S.Office().ErrorTexts[{1, t.Errors.UnknownItem}] = std::string("Нет услуги"_w);
        Order = std::static_pointer_cast<PaidOrder>(Class.Create(kHostRef, 0, kTarHigh, kTarLow));
    }

    // Both sides called, the account active, the items allowed.
    void ReadyToTalk() {
        AttachCall('A', kCallA, "84951234567", 3);
        AttachCall('B', kCallB, "88121234567", 4);
        Order->SetLocPhones("84951234567");
        Order->SetDestPhones("88121234567");
        ASSERT_TRUE(Order->RefreshAccount(true));
    }

    std::int32_t Count(std::int32_t service) const {
        return static_cast<std::int32_t>(Service(service).size());
    }
    host::TarCharge& ChargeOf(std::int32_t id) {
        return S.Office().Tariff.Charges.at(static_cast<std::size_t>(id - 1));
    }
    Money Ledger() const {
        Money sum;
        for (const host::Booking& b : S.Host.GetOffice().Tariff.Ledger)
            sum += b.Amount;
        return sum;
    }

    PaidOrderClass Class;
    std::shared_ptr<PaidOrder> Order;
};

} // namespace kv::testing
