// The credit enquiry blank's data and checks: its class, its session, its
// stored keys, the one side it has and what it allows.
#include "credit/credit_enquiry_blank.h"

#include "blank/blank_tar_service.h"
#include "blank/key_value_text.h"
#include "blank/key_value_writer.h"
#include "plugin/rmt_proxies.h"
#include "rtl/cp1251.h"

namespace kv::credit {

using namespace kv::literals;

namespace {

constexpr std::string_view kTypeName = "Спр.Кредит"_w;

constexpr blank::TextKey kCliPhone{"99.1"};
constexpr blank::TextKey kCliPsw{"99.2"};
constexpr blank::IntegerKey kCliPhoneAlert{"10", 0};

} // namespace

// This blank needs its own kind of session, which the call order's
// constructor cannot make (its virtual calls reach only its own class).
tCreditSpravkaMTF::tCreditSpravkaMTF(std::uint32_t hostHandle, std::uint32_t sessionHandle,
                                     std::int32_t tarSessionHigh, std::int32_t tarSessionLow)
    : tSpravkaMTF(tOwnSession{}, hostHandle, sessionHandle, tarSessionHigh, tarSessionLow) {
    CreateTarSession();
}

void tCreditSpravkaMTF::CreateTarSession() { TarSession = std::make_shared<tCreditBlankTarSession>(TarLink); }

tCreditBlankTarSession* tCreditSpravkaMTF::GetCreditSession() const {
    return dynamic_cast<tCreditBlankTarSession*>(TarSession.get());
}

std::string tCreditSpravkaMTF::GetSides() { return {blank::kSideA}; }

// Key "10" is written as the flag but read as its negation: stored texts of
// the system in service were written and are read this way, so the flag of a
// text written and read back comes out inverted, and must stay so.
void tCreditSpravkaMTF::WriteKeys(blank::KeyValueWriter& text) {
    tSpravkaMTF::WriteKeys(text);
    text.Put(kCliPhone, GetCliPhone());
    text.Put(kCliPsw, GetCliPsw());
    text.Put(kCliPhoneAlert, CliPhoneAlert ? 1 : 0);
}

void tCreditSpravkaMTF::ReadKeys(const blank::KeyValueText& text) {
    tSpravkaMTF::ReadKeys(text);
    CliPhone = text.Get(kCliPhone);
    CliPsw = text.Get(kCliPsw);
    CliPhoneAlert = text.Get(kCliPhoneAlert) == 0;
}

void tCreditSpravkaMTF::AfterCreate(bool loaded) {
    const auto keepAlive = KeepAlive();
    tSpravkaMTF::AfterCreate(loaded);
    if (!loaded) return;
    const std::string phones = GetLocPhones();
    SetLocPhones(phones);
    SetCliPhone(phones);
}

// The paying number comes with the first call on side A when the operator
// has typed none: the number identification gave, else the call's own.
void tCreditSpravkaMTF::OnCallAttached(const blank::CallRef& call) {
    const auto keepAlive = KeepAlive();
    tSpravkaMTF::OnCallAttached(call);
    if (!call) return;
    if (call->GetSide() == blank::kSideA && CliPhone.empty()) {
        std::string number = TarSession ? TarSession->GetCallerNumber() : std::string();
        if (number.empty()) number = call->GetNumber();
        if (!number.empty()) SetCliPhone(number);
    }
    RefreshForm();
}

bool tCreditSpravkaMTF::CanAttachAs(char side) {
    const auto keepAlive = KeepAlive();
    if (!tSpravkaMTF::CanAttachAs(side)) return false;
    if (side != blank::kSideA || GetSummA() != Money()) return false;
    return !ServiceA || ServiceA->GetBookedSum() == Money();
}

bool tCreditSpravkaMTF::CanExecute() {
    const auto keepAlive = KeepAlive();
    const bool called = GetCall(blank::kSideA) != nullptr;
    if (!called && GetLocPhones().empty()) {
        LastError = "Не введен телефон местного абонента!"_w;
        return false;
    }
    return called || CanUseSide(blank::kSideA);
}

const char* tCreditSpravkaMTFClass::GetTypeName() const { return kTypeName.data(); }

plugin::ObjectRef tCreditSpravkaMTFClass::Create(std::uint32_t hostReference, std::uint32_t sessionHandle,
                                                 std::int32_t tarSessionHigh,
                                                 std::int32_t tarSessionLow) const {
    return Make<tCreditSpravkaMTF>(hostReference, sessionHandle, tarSessionHigh, tarSessionLow);
}

const tCreditSpravkaMTFClass& tCreditSpravkaMTFClass::Class() {
    static const tCreditSpravkaMTFClass kInstance;
    return kInstance;
}

} // namespace kv::credit
