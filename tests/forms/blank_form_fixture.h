// The module's form on the system's desktop, showing credit enquiries of the
// simulated office, driven by an operator through the desktop's scripted
// input. The form under test is a base blank form with three fields of its
// own on the main page (as derived forms add theirs), whose exit handlers
// record every run.
#pragma once

#include "credit/credit_office.h"
#include "forms/custom_mtf_form.h"
#include "plugin/descriptor.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/memo.h"
#include "toolkit/scripted/form_fixture.h"
#include "winsys/desktop.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace kv::testing {

using forms::TfmCustomMTF;
using toolkit::TControl;
using toolkit::TEdit;
namespace keys = winsys::keys;
namespace shift = winsys::shift;

// One run of a field's exit handler: which field, why, and which control
// had the focus while it ran.
struct ExitRun {
    std::string Field;
    std::int32_t Reason;
    std::string FocusedThen;
    friend bool operator==(const ExitRun&, const ExitRun&) = default;
};

inline void PrintTo(const ExitRun& run, std::ostream* out) {
    *out << "{" << run.Field << ", " << run.Reason << ", " << run.FocusedThen << "}";
}

class TfmFieldsTest : public TfmCustomMTF {
public:
    explicit TfmFieldsTest(toolkit::TApplication& application) : TfmCustomMTF(application) {}

    TEdit* edFirst = nullptr;
    TEdit* edSecond = nullptr;
    TEdit* edThird = nullptr;
    toolkit::TMemo* mmNotes = nullptr;
    toolkit::TLabel* lblThird = nullptr;
    std::vector<ExitRun> Runs;
    int MenuUpdates = 0;
    // Where the first field's handler sends the focus.
    TControl* FirstRedirect = nullptr;
    // The first field's handler takes the focus back, as one that keeps the
    // operator in a field does.
    bool FirstKeepsFocus = false;

    std::vector<std::string> Questions;

    void UpdateMenu() override { ++MenuUpdates; }
    bool Confirm(std::string_view question) override {
        Questions.emplace_back(question);
        return TfmCustomMTF::Confirm(question);
    }

protected:
    void BuildLayout() override {
        TfmCustomMTF::BuildLayout();
        edFirst = &Field("edFirst", 10, 1);
        edSecond = &Field("edSecond", 40, 2);
        edThird = &Field("edThird", 70, 3);
        mmNotes = &tsMainFields->Make<toolkit::TMemo>();
        mmNotes->SetBounds(120, 100, 200, 60);
        mmNotes->SetName("mmNotes");
        mmNotes->SetTabOrder(4);
        mmNotes->WantTabs = true;
        lblThird = &tsMainFields->Make<toolkit::TLabel>();
        lblThird->SetBounds(10, 70, 100, 18);
        lblThird->SetCaption("&3.Третье"_w);
        lblThird->FocusControl = edThird;
        for (TControl* field : {static_cast<TControl*>(edFirst), static_cast<TControl*>(edSecond),
                                static_cast<TControl*>(edThird), static_cast<TControl*>(mmNotes)})
            RegisterExitHandler(*field, [this](TControl& control, std::int32_t reason, TControl*& next) {
                Runs.push_back({control.Name(), reason, ActiveControl() ? ActiveControl()->Name() : ""});
                if (&control != edFirst) return;
                next = FirstRedirect;
                if (FirstKeepsFocus) edFirst->SetFocus();
            });
    }

private:
    TEdit& Field(std::string name, int top, int order) {
        TEdit& edit = tsMainFields->Make<TEdit>();
        edit.SetBounds(120, top, 150, 21);
        edit.SetName(std::move(name));
        edit.SetTabOrder(order);
        return edit;
    }
};

template <class FormType>
class BlankFormOffice : public CreditOffice {
protected:
    static constexpr std::uint32_t kSession = 0x7001;
    static constexpr std::uint32_t kOtherHostRef = 0x502;

    BlankFormOffice() {
        plugin::Descriptor().BlankClass = &tCreditSpravkaMTFClass::Class();
        auto made = TfmCustomMTF::Create<FormType>(App);
        Form = made.get();
        plugin::Descriptor().Form = std::move(made);
        S.Office().Blanks[kHostRef].OrderNo = 4217;
        S.Office().Blanks[kHostRef].OrderTime = At(2024, 3, 5, 9, 7, 0);
        S.Office().Sessions[kSession];
    }
    // The form goes before the desktop it is drawn on.
    ~BlankFormOffice() override { plugin::Descriptor().Form.reset(); }

    void SetUp() override {
        if (!toolkit::test::HasDisplay(*Desktop)) GTEST_SKIP() << "no display to make windows on";
    }

    // A credit enquiry of the office in the operator's session.
    std::shared_ptr<tCreditSpravkaMTF> InSession(std::uint32_t hostRef = kHostRef) {
        S.Office().Blanks[hostRef].TarSession = {kTarLow, kTarHigh};
        return std::static_pointer_cast<tCreditSpravkaMTF>(
            tCreditSpravkaMTFClass::Class().Create(hostRef, kSession, kTarHigh, kTarLow));
    }

    // The operator presses `openingKey`, which opens a modal window of the
    // module; while it shows, the host frees `blank` (as the registry does)
    // and `answer` closes the window. True when the blank was freed under it.
    template <class Blank>
    bool FreeUnderModalWindow(std::shared_ptr<Blank>& blank, int openingKey,
                              const std::function<void()>& answer) {
        bool freed = false;
        const winsys::TimerId freeing = App.StartTimer(std::chrono::milliseconds(50), [&] {
            if (freed || App.Forms().size() < 2 || !App.Forms().back()->Visible()) return;
            freed = true;
            blank->MarkReleased();
            blank.reset();
            answer();
        });
        Screen.pressKey(openingKey);
        Screen.deliverInput();
        App.StopTimer(freeing);
        return freed;
    }

    void Press(int key, winsys::ShiftState state = shift::kNone) {
        Screen.pressKey(key, state);
        Screen.deliverInput();
    }
    void Click(const TControl& control) {
        const winsys::Rect r = control.FormRect();
        Screen.click(Form->ClientToScreen({r.left + 3, r.top + 3}));
        Screen.deliverInput();
    }
    int Count(host::RequestCode code) const { return static_cast<int>(S.Host.RequestsOf(code).size()); }
    host::Session& HostSession() { return S.Office().Sessions[kSession]; }
    std::string Focused() const { return Form->ActiveControl() ? Form->ActiveControl()->Name() : ""; }

    std::unique_ptr<winsys::Desktop> Desktop = winsys::makeDesktop();
    winsys::ScriptedInput& Screen = Desktop->scriptedInput();
    toolkit::TApplication App{*Desktop};
    FormType* Form = nullptr;
};

using BlankFormTest = BlankFormOffice<TfmFieldsTest>;

} // namespace kv::testing
