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

using CallOrderFormOffice = BlankFormOffice<TfmCallOrderTest>;

} // namespace kv::testing
