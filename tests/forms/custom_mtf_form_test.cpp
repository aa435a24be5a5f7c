// The base blank form as the operator and the host meet it: binding a blank
// and what the header, the history page and the locks show; the blank menu's
// actions with their questions; back to the queue and view mode; and the
// keyboard's field-exit protocol.
#include "forms/blank_form_fixture.h"
#include "plugin/host_request_records.h"
#include "winsys/window_messages.h"

#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace kv::testing {
namespace {

using host::RequestCode;

class BlankForm : public BlankFormTest {};

TEST_F(BlankForm, BindingShowsTheOrderAndItsHistoryByDay) {
    blank::tBlankHistory& history = Enquiry->GetHistory();
    history.Add("Создан"_w, At(2024, 3, 5, 9, 7, 0));
    history.Add("Изменен"_w, At(2024, 3, 5, 17, 45, 9));
    history.Add("Архивирован"_w, At(2024, 3, 6, 8, 0, 30));

    EXPECT_FALSE(Enquiry->ShowForm(0)) << "the base form has no field to focus";
    EXPECT_TRUE(Form->Visible());
    EXPECT_EQ(Form->CurrentBlank(), Enquiry.get());
    EXPECT_EQ(Enquiry->GetForm(), Form);
    EXPECT_EQ(Form->lblNOrder->Caption(), "4217");
    EXPECT_EQ(Form->lblDate->Caption(), "05.03.2024 09:07");
    EXPECT_EQ(Form->lblPaymType->Caption(), "Спр.Кредит"_w);
    EXPECT_EQ(Form->Caption(), "Спр.Кредит"_w);
    EXPECT_EQ(Enquiry->GetDisplayCount(), 1);
    EXPECT_EQ(S.Office().FormShown, 1);
    EXPECT_EQ(Form->UpdateDepth(), 0);
    EXPECT_EQ(Form->tbsPages->TabIndex(), 0);
    EXPECT_EQ(Form->pcPages->ActivePage(), Form->tsMainFields);
    EXPECT_EQ(Focused(), "edFirst") << "the first field in tab order";
    EXPECT_GE(Form->MenuUpdates, 1);

    const auto& lines = Form->edHistory->Lines();
    ASSERT_EQ(lines.size(), 5u);
    const std::vector<std::string> texts{std::string("05 Март 2024"_w), std::string("    09:07:00 Создан"_w),
                                         std::string("    17:45:09 Изменен"_w), std::string("06 Март 2024"_w),
                                         std::string("    08:00:30 Архивирован"_w)};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].Text, texts[i]) << i;
        const bool day = i == 0 || i == 3;
        EXPECT_EQ(lines[i].Bold, day) << i;
        EXPECT_EQ(lines[i].TextColor, day ? winsys::colors::kNavy : Form->edHistory->EffectiveFont().color)
            << i;
    }

    // Binding another blank commits the first one's input and lets it go.
    Form->Runs.clear();
    const auto other = Make();
    Form->BindBlank(other.get());
    EXPECT_EQ(Form->Runs, (std::vector<ExitRun>{{"edFirst", forms::ExitByFocus, "edFirst"}}));
    EXPECT_EQ(Enquiry->GetForm(), nullptr);
    EXPECT_EQ(Form->CurrentBlank(), other.get());
    EXPECT_TRUE(Form->edHistory->Lines().empty());
}

// What the header's symbol says about the blank, and what a closed order
// leaves usable.
TEST_F(BlankForm, TheSourceIconAndTheLocksFollowTheBlanksState) {
    struct Case {
        const char* What;
        bool InSession;
        std::int32_t Status;
        bool Connected;
        char Icon;
        winsys::Color Color;
        bool Locked;
    };
    const Case cases[] = {
        {"new, no session", false, blank::stNew, false, '\0', winsys::colors::kBlack, false},
        {"annulled", false, blank::stAnnulled, false, '\xFD', winsys::colors::kRed, true},
        {"archived", false, blank::stArchived, false, '4', winsys::colors::kBlue, true},
        {"in the session", true, blank::stNew, false, '\xF7', winsys::colors::kBlack, false},
        {"connected", true, blank::stInService, true, '\xF6', winsys::colors::kBlack, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const auto enquiry = c.InSession ? InSession() : Make();
        enquiry->SetStatus(c.Status);
        S.Office().Blanks[kHostRef].Connection = c.Connected ? 0x4401 : 0;
        if (c.Connected) S.Office().Connections[0x4401];
        Form->lblSource->SetFontColor(winsys::colors::kBlack);
        Form->BindBlank(enquiry.get());

        EXPECT_EQ(Form->lblSource->Caption(), c.Icon ? std::string(1, c.Icon) : std::string());
        EXPECT_EQ(Form->lblSource->Font().color, c.Color);
        EXPECT_EQ(Form->pnlHeader->Enabled(), !c.Locked);
        EXPECT_EQ(Form->tsMainFields->Enabled(), !c.Locked);
        EXPECT_EQ(Form->tsAddFields->Enabled(), !c.Locked);
        EXPECT_TRUE(Form->tsHistory->Enabled());
        EXPECT_TRUE(Form->tbsPages->Enabled());
        EXPECT_TRUE(Form->pcPages->Enabled());
        for (int i = 0; i < Form->BlankMenu.Count(); ++i) {
            EXPECT_EQ(Form->BlankMenu.Items(i).Visible(), !c.Locked) << Form->BlankMenu.Items(i).Name();
            EXPECT_EQ(Form->BlankMenu.Items(i).Enabled(), !c.Locked) << Form->BlankMenu.Items(i).Name();
        }
        Form->BindBlank(nullptr);
    }
}

TEST_F(BlankForm, EscWithTheMenuPutsTheBlankBackIntoTheQueue) {
    const auto enquiry = InSession();
    enquiry->ShowForm(0);
    Press(keys::kEscape);
    EXPECT_FALSE(Form->Visible());
    EXPECT_EQ(Form->CurrentBlank(), nullptr);
    EXPECT_EQ(enquiry->GetForm(), nullptr);
    EXPECT_EQ(HostSession().Cancels, 1);
    ASSERT_EQ(Count(RequestCode::rqSessionCancel), 1);
    EXPECT_EQ(S.Host.LastOf(RequestCode::rqSessionCancel)->Key, kSession);
    EXPECT_EQ(S.Office().FormHidden, 1);

    // A closed order's menu is gone: Esc only hides the form.
    enquiry->SetStatus(blank::stAnnulled);
    enquiry->ShowForm(0);
    Press(keys::kEscape);
    EXPECT_FALSE(Form->Visible());
    EXPECT_EQ(HostSession().Cancels, 1);
}

TEST_F(BlankForm, ViewModeShowsAStoredBlanksHistoryOnlyAndEscHidesIt) {
    Enquiry->GetHistory().Add("Взят оператором"_w, At(2024, 3, 1, 12, 0, 0));
    std::string text = Enquiry->SaveToText();
    text.push_back('\0');
    text += "garbage after the text's end";
    Form->ShowBlankText(text.data(), static_cast<std::int32_t>(text.size()));

    EXPECT_TRUE(Form->Visible());
    ASSERT_NE(Form->ViewBlank(), nullptr);
    EXPECT_EQ(Form->CurrentBlank(), Form->ViewBlank());
    EXPECT_TRUE(Form->ViewBlank()->IsReadOnly());
    EXPECT_EQ(Form->PopupMenu, nullptr);
    EXPECT_FALSE(Form->pnlHeader->Enabled());
    EXPECT_FALSE(Form->tsMainFields->Enabled());
    EXPECT_TRUE(Form->tsHistory->Enabled());
    ASSERT_EQ(Form->edHistory->Lines().size(), 2u);
    EXPECT_EQ(Form->edHistory->Lines()[1].Text, "    12:00:00 Взят оператором"_w);

    Press(keys::kEnd); // the archive shortcut means nothing here
    EXPECT_TRUE(S.Office().Blanks[kHostRef].Commands.empty());
    Press(keys::kEscape);
    EXPECT_FALSE(Form->Visible());
    EXPECT_EQ(Form->CurrentBlank(), nullptr);
    EXPECT_EQ(Count(RequestCode::rqSessionCancel), 0);

    // No text: empty fields shown, the blank bound stays bound.
    Enquiry->ShowForm(0);
    Form->ShowBlankText(nullptr, 0);
    EXPECT_TRUE(Form->Visible());
    EXPECT_EQ(Form->CurrentBlank(), Enquiry.get());
}

// The host's text is outside input: whatever it holds, the form ends either
// showing the view blank or hidden with nothing bound, and a failure is an
// exception the frame turns into a result code.
TEST_F(BlankForm, AMalformedStoredTextLeavesTheFormConsistent) {
    const std::string texts[] = {
        std::string("\xFF\xFE=\r\n==\r\n\r\n"),
        std::string("H.Count=2\r\nH.0=H2024133199\r\nH.1=I9999x\r\n"), // an hour no calendar has
        std::string(5000, '='),
    };
    int refused = 0;
    for (const std::string& text : texts) {
        try {
            Form->ShowBlankText(text.data(), static_cast<std::int32_t>(text.size()));
        } catch (const std::exception&) {
            ++refused;
        }
        if (Form->Visible())
            EXPECT_EQ(Form->CurrentBlank(), Form->ViewBlank());
        else
            EXPECT_EQ(Form->CurrentBlank(), nullptr);
        EXPECT_EQ(Form->UpdateDepth(), 0);
    }
    EXPECT_EQ(refused, 1) << "the impossible hour";
}

TEST_F(BlankForm, RefusedPermissionShowsTheBlanksReasonAndAsksNothing) {
    Enquiry->ShowForm(0);
    Press(keys::kPageUp); // execute: no paying number yet
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages().back(), "Не введен телефон местного абонента!"_w);
    EXPECT_TRUE(S.Office().Blanks[kHostRef].Commands.empty());
    EXPECT_EQ(App.Forms().size(), 1u) << "no question was left open";
}

TEST_F(BlankForm, AQuestionActsOnlyWhenAnsweredOk) {
    struct Case {
        int Key;
        const char* Question;
        RequestCode Command;
    };
    const Case cases[] = {
        {keys::kEnd, "Архивировать бланк?", RequestCode::rqBlankArchive},
        {keys::kDel, "Аннулировать заказ?", RequestCode::rqBlankAnnul},
        {keys::kInsert, "Создать дубль бланка?", RequestCode::rqBlankDuplicate},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Question);
        const auto enquiry = Make();
        enquiry->SetCliPhone(kPayer); // its account pays for closing the order
        enquiry->ShowForm(0);
        Form->Questions.clear();
        S.Host.ClearRequests();
        Screen.pressKey(c.Key);
        Screen.pressKey(keys::kEscape);
        Screen.deliverInput();
        EXPECT_EQ(Form->Questions, std::vector<std::string>{cp1251::fromUtf8(c.Question)});
        EXPECT_EQ(Count(c.Command), 0) << "Cancel";
        EXPECT_EQ(Form->CurrentBlank(), enquiry.get()) << "the question did not take the blank away";

        Screen.pressKey(c.Key);
        Screen.pressKey(keys::kEnter);
        Screen.deliverInput();
        EXPECT_EQ(Count(c.Command), 1) << "OK";
        Form->BindBlank(nullptr);
    }
}

// The module stopped while the operator is asked: the form lets the blank go
// untouched and the question ends, so the form can be freed once it returns.
TEST_F(BlankForm, RetiredDuringAQuestionTheFormLetsItsBlankGoAndTheQuestionEnds) {
    const auto enquiry = Make();
    enquiry->SetCliPhone(kPayer);
    enquiry->ShowForm(0);
    S.Host.ClearRequests();
    EXPECT_FALSE(Form->InUse());
    bool inUse = false;
    const winsys::TimerId stopper = App.StartTimer(std::chrono::milliseconds(50), [&] {
        if (!Form->Visible()) return;
        inUse = Form->InUse();
        Form->Retire();
    });
    Press(keys::kEnd); // "Архивировать бланк?"
    App.StopTimer(stopper);
    EXPECT_TRUE(inUse);
    EXPECT_FALSE(Form->InUse());
    EXPECT_FALSE(Form->Visible());
    EXPECT_EQ(Form->CurrentBlank(), nullptr);
    EXPECT_EQ(enquiry->GetForm(), nullptr);
    EXPECT_EQ(Count(RequestCode::rqBlankArchive), 0);
    EXPECT_TRUE(App.Forms().size() == 1 || !App.Forms().back()->Visible()) << "no question left open";
}

TEST_F(BlankForm, AttachingTheCurrentCallNeedsACallAndTheBlanksConsent) {
    const auto enquiry = InSession();
    enquiry->ShowForm(0);
    Press(keys::kPageUp, shift::kCtrl);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages().back(), "Не указан вызов для привязки!"_w);

    S.Office().CurrentSession = kSession;
    HostSession().ActiveCall = 0x2201;
    S.Office().Calls[0x2201].Number = "4951234567";
    Press(keys::kPageDown, shift::kCtrl); // side B: a credit enquiry has none
    EXPECT_TRUE(HostSession().Attached.empty());
    Press(keys::kPageUp, shift::kCtrl);
    EXPECT_EQ(HostSession().Attached, (std::map<char, std::uint32_t>{{'A', 0x2201}}));
}

// Keys: Tab keeps to the tab order, Enter follows the field's handler.
TEST_F(BlankForm, TabAndEnterRunTheFieldsHandlerAndMoveOn) {
    Enquiry->ShowForm(0);
    Form->FirstRedirect = Form->edThird;
    Press(keys::kTab);
    EXPECT_EQ(Focused(), "edSecond") << "Tab ignores the redirect";
    Press(keys::kTab, shift::kShift);
    EXPECT_EQ(Focused(), "edFirst");
    Press(keys::kEnter);
    EXPECT_EQ(Focused(), "edThird") << "Enter honours it";
    EXPECT_EQ(Form->Runs, (std::vector<ExitRun>{{"edFirst", forms::ExitByKey, "edFirst"},
                                                {"edSecond", forms::ExitByKey, "edSecond"},
                                                {"edFirst", forms::ExitByKey, "edFirst"}}));

    // A redirect to a disabled control falls back to the tab order.
    Form->edFirst->SetFocus();
    Form->Runs.clear();
    Form->edThird->SetEnabled(false);
    Form->FirstRedirect = Form->edThird;
    Press(keys::kEnter);
    EXPECT_EQ(Focused(), "edSecond");
    Form->edThird->SetEnabled(true);
}

TEST_F(BlankForm, LeavingByMouseRunsTheHandlerOnceAfterTheMove) {
    Enquiry->ShowForm(0);
    Click(*Form->edThird);
    EXPECT_EQ(Focused(), "edThird");
    EXPECT_EQ(Form->Runs, (std::vector<ExitRun>{{"edFirst", forms::ExitByFocus, "edThird"}}));

    // The blank's own commit runs the active field's handler.
    Form->Runs.clear();
    Enquiry->CommitFormInput();
    EXPECT_EQ(Form->Runs, (std::vector<ExitRun>{{"edThird", forms::ExitByFocus, "edThird"}}));
}

// A handler that takes the focus back runs once for the move, not again
// inside itself; a field Enter left the focus in still runs its handler when
// the mouse takes the focus away later.
TEST_F(BlankForm, AHandlerRunsOnceWhateverMovesTheFocus) {
    Enquiry->ShowForm(0);
    Form->FirstKeepsFocus = true;
    Click(*Form->edThird);
    EXPECT_EQ(Focused(), "edFirst");
    EXPECT_EQ(Form->Runs, (std::vector<ExitRun>{{"edFirst", forms::ExitByFocus, "edThird"}}));

    Form->FirstKeepsFocus = false;
    Form->FirstRedirect = Form->edFirst;
    Form->Runs.clear();
    Press(keys::kEnter);
    EXPECT_EQ(Focused(), "edFirst") << "the handler kept the focus";
    Click(*Form->edThird);
    EXPECT_EQ(Focused(), "edThird");
    EXPECT_EQ(Form->Runs, (std::vector<ExitRun>{{"edFirst", forms::ExitByKey, "edFirst"},
                                                {"edFirst", forms::ExitByFocus, "edThird"}}));
}

TEST_F(BlankForm, AltHotKeysJumpToEnabledFieldsOnly) {
    Enquiry->ShowForm(0);
    Form->edThird->SetEnabled(false);
    Screen.typeAlt('3');
    Screen.deliverInput();
    EXPECT_EQ(Focused(), "edFirst");
    EXPECT_TRUE(Form->Runs.empty());

    Form->edThird->SetEnabled(true);
    Screen.typeAlt('3');
    Screen.deliverInput();
    EXPECT_EQ(Focused(), "edThird");
    EXPECT_EQ(Form->Runs, (std::vector<ExitRun>{{"edFirst", forms::ExitByKey, "edFirst"}}));
}

TEST_F(BlankForm, AMemoKeepsItsTabsAndReturnsWithoutLeaving) {
    Enquiry->ShowForm(0);
    Click(*Form->mmNotes);
    Form->Runs.clear();
    Screen.type("a");
    Press(keys::kTab);
    Screen.type("b");
    Press(keys::kEnter);
    Screen.type("c");
    Screen.deliverInput();
    EXPECT_EQ(Focused(), "mmNotes");
    EXPECT_EQ(Form->mmNotes->Text(), "a\tb\r\nc");
    EXPECT_TRUE(Form->Runs.empty());
}

TEST_F(BlankForm, KeysGoToTheHostWhichMayTakeOrRewriteThem) {
    S.Office().Keys[static_cast<std::uint16_t>(keys::kF1 + 4)] = {static_cast<std::uint16_t>(keys::kF1 + 4),
                                                                  true};
    Enquiry->ShowForm(0);

    Press(keys::kF1 + 4, shift::kShift); // F5, taken by the host at the first offer
    auto asked = S.Host.RequestsOf(RequestCode::rqHostKey);
    ASSERT_EQ(asked.size(), 1u);
    ByteView sent(asked[0].Sent.data(), asked[0].Sent.size());
    EXPECT_EQ(sent.get<std::uint16_t>(plugin::HostKeyRecord::kKey), keys::kF1 + 4);
    EXPECT_EQ(sent.get<std::uint32_t>(plugin::HostKeyRecord::kShiftState), 1u) << "bit 0: Shift";

    S.Host.ClearRequests();
    Press(keys::kF1 + 1); // F2, declined: offered as a function key and then as any key
    EXPECT_EQ(Count(RequestCode::rqHostKey), 2);

    S.Host.ClearRequests();
    Press('X', shift::kAlt | shift::kCtrl); // with Alt: only function keys are offered
    EXPECT_EQ(Count(RequestCode::rqHostKey), 0);
    Press('X', shift::kCtrl);
    asked = S.Host.RequestsOf(RequestCode::rqHostKey);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(ByteView(asked[0].Sent.data(), asked[0].Sent.size())
                  .get<std::uint32_t>(plugin::HostKeyRecord::kShiftState),
              4u)
        << "bit 2: Ctrl";

    // The host's keys go no further: a key the host takes never reaches the field.
    S.Office().Keys[static_cast<std::uint16_t>(keys::kEnd)] = {static_cast<std::uint16_t>(keys::kEnd), true};
    S.Host.ClearRequests();
    Form->BindBlank(nullptr);
    Form->Show(); // nothing bound, no menu shortcut acts on End
    Press(keys::kPause);
    Press(keys::kMenu);
    EXPECT_EQ(Count(RequestCode::rqHostKey), 0) << "Pause and Alt alone are the form's own";
    EXPECT_EQ(Form->MenuUpdates, 1) << "no blank, no menu";
}

TEST_F(BlankForm, PauseOpensTheMenuUnderTheHeader) {
    Enquiry->ShowForm(0);
    const int before = Form->MenuUpdates;
    Screen.pressKey(keys::kPause);
    Screen.pressKey(keys::kEscape); // closes the menu
    Screen.deliverInput();
    EXPECT_EQ(Form->MenuUpdates, before + 1);
    EXPECT_EQ(Form->CurrentBlank(), Enquiry.get()) << "Esc went to the menu, not the form";
    EXPECT_EQ(Count(RequestCode::rqHostKey), 0);
}

// However the message comes: the toolkit's own call, or the host's, posted
// or sent to the window's handle.
TEST_F(BlankForm, TheNextPageMessageTurnsThePagesRoundBothWays) {
    Enquiry->ShowForm(0);
    const std::uintptr_t window = Form->WindowHandle();
    using Send = std::function<void(std::uintptr_t direction)>;
    const std::pair<const char*, Send> ways[] = {
        {"performed",
         [&](std::uintptr_t d) {
             EXPECT_TRUE(Form->Perform(forms::kNextPageMessage, static_cast<std::intptr_t>(d), 0));
         }},
        {"posted",
         [&](std::uintptr_t d) {
             Screen.postMessage({window, forms::kNextPageMessage, d, 0});
             Screen.deliverInput();
         }},
        {"sent",
         [&](std::uintptr_t d) {
             Screen.sendMessage({window, forms::kNextPageMessage, d, 0});
         }},
    };
    struct Step {
        std::uintptr_t Direction;
        int Tab;
    };
    for (const auto& [way, send] : ways)
        for (const Step step : {Step{0, 1}, Step{0, 2}, Step{0, 0}, Step{1, 2}, Step{1, 1}, Step{7, 0}}) {
            send(step.Direction);
            EXPECT_EQ(Form->tbsPages->TabIndex(), step.Tab) << way;
            EXPECT_EQ(Form->pcPages->ActivePageIndex(), step.Tab) << way;
        }
}

TEST_F(BlankForm, ACharacterTypedWithAltThatTheHostPostsReachesTheHotKeys) {
    Enquiry->ShowForm(0);
    ASSERT_NE(Form->ActiveControl(), Form->edThird);
    Screen.postMessage({Form->WindowHandle(), winsys::messages::kSysChar, '3', 0});
    Screen.deliverInput();
    EXPECT_EQ(Form->ActiveControl(), Form->edThird) << "the label's hot key focuses its field";
}

TEST_F(BlankForm, TheHostFindsTheFormsWindowAndItsContent) {
    Enquiry->ShowForm(0);
    EXPECT_NE(Form->WindowHandle(), 0u);
    const plugin::FormOrigin origin = Form->GetContentOrigin();
    const winsys::Point client = Form->ClientToScreen({0, 0});
    EXPECT_EQ(origin.X, client.x + 3);
    EXPECT_EQ(origin.Y, client.y + 3);

    // A blank the host frees while shown takes itself off the form.
    Enquiry.reset();
    EXPECT_EQ(Form->CurrentBlank(), nullptr);
    EXPECT_FALSE(Form->Visible());
}

TEST_F(BlankForm, AFormFreedWithABlankShownLeavesTheBlankWithNoForm) {
    Enquiry->ShowForm(0);
    plugin::Descriptor().Form.reset();
    EXPECT_EQ(Enquiry->GetForm(), nullptr);
    // A new form, wherever it is made, is not the one the blank knew.
    auto made = TfmCustomMTF::Create<TfmFieldsTest>(App);
    Form = made.get();
    plugin::Descriptor().Form = std::move(made);
    EXPECT_EQ(Enquiry->GetForm(), nullptr);
    EXPECT_FALSE(Enquiry->IsShown());
    Enquiry->ShowForm(0);
    EXPECT_EQ(Enquiry->GetForm(), Form);
}

} // namespace
} // namespace kv::testing
