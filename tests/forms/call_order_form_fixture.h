// The call-order form on the system's desktop, showing credit enquiries of
// the simulated office. The form draws its information panel with the real
// library found beside the test program, and records the questions a
// duplication would ask instead of asking them.
#pragma once

#include "forms/blank_form_fixture.h"
#include "forms/call_order_form.h"
#include "forms/html_library.h"

#include <memory>
#include <optional>

namespace kv::testing {

using forms::TfmCustomMTF5;

// Made before the form, so the form can be handed the library it keeps.
struct tLibraryHolder {
    explicit tLibraryHolder(const winsys::Desktop& desktop)
        : HtmlLibrary(forms::THtmlLibrary::LoadBesideModule(desktop)) {}
    std::unique_ptr<forms::THtmlLibrary> HtmlLibrary;
};

class TfmCallOrderTest : private tLibraryHolder, public TfmCustomMTF5 {
public:
    explicit TfmCallOrderTest(toolkit::TApplication& application)
        : tLibraryHolder(application.Desktop()), TfmCustomMTF5(application, HtmlLibrary.get()) {}

    // Answers of the duplication's questions; none asks the real dialog.
    std::optional<bool> ArchiveAnswer;
    std::optional<std::int32_t> DuplicateChoice;
    int ArchiveWarnings = 0;
    int ChoicesAsked = 0;

protected:
    bool ConfirmDuplicateArchive() override {
        ++ArchiveWarnings;
        return ArchiveAnswer ? *ArchiveAnswer : TfmCustomMTF5::ConfirmDuplicateArchive();
    }
    std::int32_t AskDuplicateChoice() override {
        ++ChoicesAsked;
        return DuplicateChoice ? *DuplicateChoice : TfmCustomMTF5::AskDuplicateChoice();
    }
};

// A credit enquiry whose money answers are the test's: what the office
// would need accounts, tariffs and talk for.
class tPricedEnquiry : public tCreditSpravkaMTF {
public:
    using tCreditSpravkaMTF::tCreditSpravkaMTF;

    std::int32_t GetMaxDuration(std::int32_t& error) override { return error = 0, MaxDuration; }
    void ComputeOrderCosts(std::int32_t, Money& b, Money& all) override { b = CostB, all = CostAll; }
    Money GetTotalCost() override { return TotalCost; }
    Money GetDisplayCost(std::int32_t) override { return DisplayCost; }
    bool CanExecute() override { return Executable; }
    bool CanDuplicate() override {
        if (!Duplicable) SetLastError(std::string("Нельзя"_w));
        return Duplicable;
    }
    std::string GetCurrencyName() override { return std::string("руб."_w); }

    std::int32_t MaxDuration = 600;
    Money CostB = Units(12'500);
    Money CostAll = Units(12'500);
    Money TotalCost;
    Money DisplayCost;
    bool Executable = true;
    bool Duplicable = true;
};

class CallOrderFormOffice : public BlankFormOffice<TfmCallOrderTest> {
protected:
    // A priced enquiry of the office with a number to dial on side B.
    std::shared_ptr<tPricedEnquiry> Priced() {
        auto blank = std::make_shared<tPricedEnquiry>(kHostRef, 0, kTarHigh, kTarLow);
        blank->SetDestPhones("1234567");
        return blank;
    }
};

} // namespace kv::testing
