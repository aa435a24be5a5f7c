// A credit enquiry in the simulated office: the paying subscriber 4951234567
// with 100.00 on an account of group 5 ("Граждане"), whose owner and
// installation place the office tells when the account is opened.
#pragma once

#include "blank/tariff_office.h"
#include "credit/credit_enquiry_blank.h"
#include "host/host_simulator.h"

#include <functional>
#include <memory>

namespace kv::testing {

using credit::tCreditBlankTarSession;
using credit::tCreditSpravkaMTF;
using credit::tCreditSpravkaMTFClass;

class CreditOffice : public TariffOffice {
protected:
    static constexpr std::int32_t kTarLow = 0x1234;
    static constexpr std::int32_t kTarHigh = 0x51; // tariff base 1
    static constexpr const char* kPayer = "4951234567";

    CreditOffice() {
        host::Account& a = Payer();
        a.Owner = std::string("Иванов И.И."_w);
        a.Info = std::string("Ветеран"_w);
        a.City = std::string("Москва"_w);
        a.Street = std::string("Тверская"_w);
        a.House = "7";
        a.Flat = "12";
        a.PlaceInfo = std::string("подъезд 2"_w);
        a.AccountNo = 4711;
        S.Office().Tariff.Groups = {{4, std::string("Организации"_w)}, {5, std::string("Граждане"_w)}};
        S.Office().Blanks[kHostRef].TarSession = {kTarLow, kTarHigh};
        Enquiry = Make();
    }

    std::shared_ptr<tCreditSpravkaMTF> Make(std::int32_t high = kTarHigh, std::int32_t low = kTarLow) {
        return std::static_pointer_cast<tCreditSpravkaMTF>(
            tCreditSpravkaMTFClass::Class().Create(kHostRef, 0, high, low));
    }

    tCreditBlankTarSession& Session() { return *Enquiry->GetCreditSession(); }

    // Rewrites the inner record of every answer of `service` after the office answered.
    void OnAnswer(std::int32_t service, std::function<void(const ByteView&)> rewrite) {
        S.Host.SetHook([service, rewrite](host::HookContext& c) {
            if (!c.Is(host::RequestCode::rqService)) return;
            const ByteView inner = host::ServiceInner(c.Record);
            if (inner.get<std::int32_t>(4) == service) rewrite(inner);
        });
    }

    std::shared_ptr<tCreditSpravkaMTF> Enquiry;
};

} // namespace kv::testing
