// The enquiry and credit enquiry forms on the system's desktop, showing
// credit enquiries of the simulated office; the information panel is drawn
// with the real library found beside the test program.
#pragma once

#include "forms/call_order_form_fixture.h"
#include "forms/credit_enquiry_form.h"

namespace kv::testing {

using forms::TfmSpravkaCredit;
using forms::TfmSpravkaMTF;

class TfmCreditEnquiryTest : private tLibraryHolder, public TfmSpravkaCredit {
public:
    explicit TfmCreditEnquiryTest(toolkit::TApplication& application)
        : tLibraryHolder(application.Desktop()), TfmSpravkaCredit(application, HtmlLibrary.get()) {}
};

class TfmEnquiryTest : private tLibraryHolder, public TfmSpravkaMTF {
public:
    explicit TfmEnquiryTest(toolkit::TApplication& application)
        : tLibraryHolder(application.Desktop()), TfmSpravkaMTF(application, HtmlLibrary.get()) {}
};

class CreditEnquiryFormOffice : public BlankFormOffice<TfmCreditEnquiryTest> {
protected:
    // The paying subscriber's own line is priced: services can be paid for.
    CreditEnquiryFormOffice() {
        S.Office().Tariff.Tariffs.push_back({"495", -1, Units(10'000), host::Rating::PerStartedMinute});
    }

    void Alt(char typed) {
        Screen.typeAlt(typed);
        Screen.deliverInput();
    }
    void Type(std::string_view text) {
        Screen.type(text);
        Screen.deliverInput();
    }
    // A priced enquiry of the office (or, with host handle 0, one the host
    // does not know).
    std::shared_ptr<tPricedEnquiry> Priced(std::uint32_t hostHandle = kHostRef) {
        return std::make_shared<tPricedEnquiry>(hostHandle, 0, kTarHigh, kTarLow);
    }
};

} // namespace kv::testing
