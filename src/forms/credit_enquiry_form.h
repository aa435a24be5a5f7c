// The credit enquiry form, the window this module registers: the enquiry
// form with the paying subscriber's telephone, from which the blank opens
// the account that pays, and the Info button that opens the account when it
// is not open yet.
#pragma once

#include "credit/credit_enquiry_blank.h"
#include "forms/enquiry_form.h"
#include "toolkit/button.h"

#include <cstdint>
#include <memory>

namespace kv::forms {

class TfmSpravkaCredit : public TfmSpravkaMTF {
public:
    // The blank shown, as a credit enquiry; none when nothing is bound or
    // the bound blank is of another kind.
    credit::tCreditSpravkaMTF* CreditEnquiry() const;

    // Virtual operations replaced.
    void LoadFromBlank() override;
    void ClearFields() override;
    void CommitInput() override;
    void UpdateEnabling() override;

    // Events.
    void FormShow();
    void edCliPhoneChange();
    void btnInfoClick();

    toolkit::TLabel* lblCliPhone = nullptr;
    toolkit::TEdit* edCliPhone = nullptr;
    toolkit::TButton* btnInfo = nullptr;

    // The host parameter that makes the paying number the calling telephone too.
    static constexpr std::int32_t kCliPhoneAsLocPhonesParam = 105;

protected:
    template <class Form, class... Args>
    friend std::unique_ptr<Form> TfmCustomMTF::Create(toolkit::TApplication&, Args&&...);

    TfmSpravkaCredit(toolkit::TApplication& application, const THtmlLibrary* library);

    void BuildLayout() override;
    void FormCreate() override;
    int InfoPanelHeight() const override { return 91; }

private:
    // The exit handler of edCliPhone.
    void edCliPhoneExit(toolkit::TControl& control, std::int32_t reason, toolkit::TControl*& next);
};

} // namespace kv::forms
