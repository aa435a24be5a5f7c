// The credit enquiry blank: the one blank kind this module contributes. A
// paid enquiry charged to the account of a paying subscriber, who is known by
// the number the operator types or the incoming call brings; only side A,
// the paying side, exists.
#pragma once

#include "credit/credit_blank_tar_session.h"
#include "credit/enquiry_blank.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kv::credit {

class tCreditSpravkaMTF : public tSpravkaMTF {
public:
    // A blank with a tariff session id gets the credit session, which reads
    // the office's account groups.
    tCreditSpravkaMTF(std::uint32_t hostHandle, std::uint32_t sessionHandle, std::int32_t tarSessionHigh,
                      std::int32_t tarSessionLow);

    // Operations replaced, in slot order.
    std::string GetSides() override;
    std::string ExpandMacro(std::int32_t templateId, std::string_view name, const ByteView* valueRecord,
                            std::optional<std::string_view> format) override;
    // A stored enquiry opens its paying account for viewing again.
    void AfterCreate(bool loaded) override;
    void OnCallAttached(const blank::CallRef& call) override;
    // Only the paying side, and only before it has cost anything.
    bool CanAttachAs(char side) override;
    bool CanPostpone() override { return false; }
    bool CanExecute() override;
    bool CanDuplicate() override { return true; }
    void CreateTarSession() override;
    bool AccountChanged() override;
    bool OpenAccount(bool viewOnly, std::int32_t& error) override;
    std::string GetDefaultInfoTemplate() override;
    std::string GetInfoValue(std::string_view name, std::string_view format) override;

    // Operations added, in slot order.
    virtual std::string GetCliPhone() { return CliPhone; }
    // Takes the paying number and opens its account for viewing, unless an
    // account is already fixed to the order.
    virtual void SetCliPhone(std::string_view text);
    virtual std::string GetCliPsw() { return CliPsw; }
    virtual void SetCliPsw(std::string_view text) { CliPsw = text; }

    bool GetCliPhoneAlert() const { return CliPhoneAlert; }
    // What the form writes back as it commits: the number as its field holds
    // it, without opening that number's account.
    void StoreFormCliPhone(std::string_view text) { CliPhone = text; }
    // The credit session; none when a derived blank made another kind.
    tCreditBlankTarSession* GetCreditSession() const;

protected:
    void WriteKeys(blank::KeyValueWriter& text) override;
    void ReadKeys(const blank::KeyValueText& text) override;

    std::string CliPhone;
    // The paying subscriber's second text: kept, stored and printed, never
    // logged or shown anywhere else.
    std::string CliPsw;
    // The form shows the paying number in red when set, else in green.
    bool CliPhoneAlert = false;
};

class tCreditSpravkaMTFClass : public tSpravkaMTFClass {
public:
    std::int32_t GetPaymentType() const override { return 10; }
    const char* GetTypeName() const override;
    // The call order's help; the print template adds the paying number.
    std::string GetMacroHelp(std::int32_t templateId) const override;
    plugin::ObjectRef Create(std::uint32_t hostReference, std::uint32_t sessionHandle,
                             std::int32_t tarSessionHigh, std::int32_t tarSessionLow) const override;

    // The class reference the module registers.
    static const tCreditSpravkaMTFClass& Class();
};

} // namespace kv::credit
