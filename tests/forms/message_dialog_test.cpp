// The message dialog as the operator meets it: its caption and icon by kind,
// its buttons with their captions and answers, and which button Enter, Esc
// and the close box press.
#include "forms/message_dialog.h"
#include "rtl/cp1251.h"
#include "toolkit/button.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/scripted/form_fixture.h"

#include <gtest/gtest.h>

namespace kv::forms {
namespace {

using namespace kv::literals;
using namespace buttons;
using toolkit::TButton;
using toolkit::TModalResult;
namespace keys = winsys::keys;

// The tests of answers send keys or clicks through the scripted screen first and make the modal
// call afterwards, because that call returns only once the dialog is answered.
class MessageDialog : public toolkit::test::FormFixture {
protected:
    std::unique_ptr<TMessageForm> Make(TMsgDlgButtons shown, TMsgDlgType kind = TMsgDlgType::mtWarning,
                                       std::string_view text = "Архивировать бланк?"_w) {
        return CreateMessageDialog(App, text, kind, shown, toolkit::mrNone, 0);
    }
    static TButton* ButtonNamed(TMessageForm& dialog, std::string_view name) {
        return dynamic_cast<TButton*>(dialog.FindComponent(name));
    }
    // Clicks the middle of the control through the screen, as a mouse would. FormRect is relative
    // to the form, so the point is converted to screen coordinates: a control at left 10 and 80
    // wide is hit at x 50 of the form.
    void ClickOn(const toolkit::TControl& control) {
        toolkit::TForm& owner = *const_cast<toolkit::TControl&>(control).OwnerForm();
        const toolkit::Rect r = control.FormRect();
        Screen.click(owner.ClientToScreen({r.left + r.width() / 2, r.top + r.height() / 2}));
    }
    // Keeps the order of the dialog's control list, skipping the icon and the message. Callers
    // take front as the leftmost button and back as the rightmost, which the table test checks.
    std::vector<TButton*> Buttons(TMessageForm& dialog) {
        std::vector<TButton*> found;
        for (int i = 0; i < dialog.ControlCount(); ++i)
            if (auto* b = dynamic_cast<TButton*>(&dialog.Controls(i))) found.push_back(b);
        return found;
    }
};

TEST_F(MessageDialog, EachKindHasItsCaptionAndIcon) {
    // The custom kind has no caption of its own and shows this title, so it is set before a dialog
    // is made.
    App.Title = "Оператор"_w;
    const struct {
        TMsgDlgType Kind;
        std::string_view Caption;
        bool Icon;
    } cases[] = {
        {TMsgDlgType::mtWarning, "ВНИМАНИЕ !"_w, true},
        {TMsgDlgType::mtError, "ОШИБКА !!"_w, true},
        {TMsgDlgType::mtInformation, "Информация"_w, true},
        {TMsgDlgType::mtConfirmation, "Подтвердите .."_w, true},
        {TMsgDlgType::mtCustom, "Оператор"_w, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(cp1251::toUtf8(c.Caption));
        auto dialog = Make(mbOK, c.Kind);
        EXPECT_EQ(dialog->Caption(), c.Caption);
        auto* icon = dynamic_cast<toolkit::TImage*>(dialog->FindComponent("Image"));
        auto* message = dynamic_cast<toolkit::TLabel*>(dialog->FindComponent("Message"));
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->Caption(), "Архивировать бланк?"_w);
        EXPECT_TRUE(message->WordWrap);
        // Only the custom kind has no icon; the remaining checks would then read through a null
        // pointer, hence the early way out.
        if (!c.Icon) {
            EXPECT_EQ(icon, nullptr);
            continue;
        }
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->Width(), 32);
        EXPECT_EQ(icon->Height(), 32);
        EXPECT_FALSE(icon->Picture().empty());
        // The text sits right of the icon, both at the top margin.
        EXPECT_GT(message->Left(), icon->Left() + 32);
        EXPECT_EQ(message->Top(), icon->Top());
    }
}

TEST_F(MessageDialog, ButtonsKeepTheirOrderNamesCaptionsAndAnswers) {
    // The rows stand in the order in which the buttons appear from left to right, and the numbers
    // are the answers the modal call gives. Help carries 0, which is no answer, so pressing it
    // leaves the dialog open.
    const struct {
        std::string_view Name;
        std::string_view Caption;
        TModalResult Result;
    } table[] = {
        {"Yes", "Да"_w, 6},
        {"No", "Нет"_w, 7},
        {"OK", "OK", 1},
        {"Cancel", "Отмена"_w, 2},
        {"Abort", "Прервать"_w, 3},
        {"Retry", "Повтор"_w, 4},
        {"Ignore", "Пропустить"_w, 5},
        {"All", "Все"_w, 8},
        {"NoToAll", "Нет для всех"_w, 9},
        {"YesToAll", "Да для всех"_w, 10},
        {"Help", "&Справка"_w, 0},
    };
    // Sets the eleven lowest bits, one for each row of the table. Bit 11, used at the end, is the
    // first one with no button.
    auto dialog = Make(0x7FF);
    const std::vector<TButton*> shown = Buttons(*dialog);
    ASSERT_EQ(shown.size(), std::size(table));
    for (std::size_t i = 0; i < shown.size(); ++i) {
        SCOPED_TRACE(table[i].Name);
        EXPECT_EQ(shown[i]->Name(), table[i].Name);
        EXPECT_EQ(shown[i]->Caption(), table[i].Caption);
        EXPECT_EQ(shown[i]->ModalResult, table[i].Result);
        EXPECT_EQ(shown[i]->Top(), shown[0]->Top());
        EXPECT_EQ(shown[i]->Width(), shown[0]->Width());
        if (i > 0) {
            EXPECT_GT(shown[i]->Left(), shown[i - 1]->Left() + shown[i - 1]->Width());
        }
    }
    // The group is centred in the client area.
    EXPECT_EQ(shown.front()->Left(),
              (dialog->Width() - (shown.back()->Left() + shown.back()->Width() - shown.front()->Left())) / 2);
    // Bits outside the table show nothing more.
    EXPECT_EQ(Buttons(*Make(mbYes | (1u << 11) | (1u << 31))).size(), 1u);
}

TEST_F(MessageDialog, EnterPressesTheDefaultButtonAndEscTheCancelButton) {
    constexpr TModalResult kOpen = -1; // the key leaves the dialog open
    // The rows show an order of choice. Enter goes to OK, Yes or Retry; Esc goes to Cancel before
    // No, and a lone OK takes both keys. Abort, Ignore and All take neither.
    const struct {
        TMsgDlgButtons Shown;
        std::string_view DefaultButton; // empty: none
        std::string_view CancelButton;
        TModalResult OnEnter;
        TModalResult OnEscape;
    } cases[] = {
        {mbOK | mbCancel, "OK", "Cancel", 1, 2},
        {mbYes | mbNo, "Yes", "No", 6, 7},
        {mbYes | mbNo | mbCancel, "Yes", "Cancel", 6, 2},
        {mbOK, "OK", "OK", 1, 1},
        {mbAbort | mbRetry | mbIgnore, "Retry", "", 4, kOpen},
        {mbRetry | mbCancel, "Retry", "Cancel", 4, 2},
        {mbAbort | mbIgnore | mbAll, "", "", kOpen, kOpen},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Shown);
        for (const int key : {keys::kEnter, keys::kEscape}) {
            auto dialog = Make(c.Shown);
            const std::vector<TButton*> shown = Buttons(*dialog);
            for (TButton* b : shown) {
                EXPECT_EQ(b->Default, b->Name() == c.DefaultButton) << b->Name();
                EXPECT_EQ(b->Cancel, b->Name() == c.CancelButton) << b->Name();
            }
            const TModalResult expected = key == keys::kEnter ? c.OnEnter : c.OnEscape;
            // With no button for the key, Enter goes to the button that has the
            // keyboard, the first one; Esc does nothing and a click answers.
            TModalResult wanted = expected;
            // For Abort, Ignore and All, Enter is expected to give Abort's 3 through the first
            // button, and the click after Esc gives All's 8 through the last.
            if (expected == kOpen)
                wanted = key == keys::kEnter ? shown.front()->ModalResult : shown.back()->ModalResult;
            dialog->Show();
            Screen.pressKey(key);
            // Without this click nothing would answer the dialog and ShowModal would not return.
            if (expected == kOpen && key == keys::kEscape) ClickOn(*shown.back());
            EXPECT_EQ(dialog->ShowModal(), wanted) << (key == keys::kEnter ? "Enter" : "Esc");
        }
    }
}

TEST_F(MessageDialog, TheCloseBoxAnswersCancelWhateverTheButtons) {
    // Yes and No tell the close box from Esc: Esc would press No, yet closing answers Cancel. The
    // last entry has no buttons at all.
    for (const TMsgDlgButtons shown : {mbOK | mbCancel, mbYes | mbNo, TMsgDlgButtons{0}}) {
        auto dialog = Make(shown);
        dialog->Show();
        Screen.pressKey(keys::kF4, winsys::shift::kAlt);
        EXPECT_EQ(dialog->ShowModal(), toolkit::mrCancel) << shown;
    }
}

TEST_F(MessageDialog, HelpShowsHelpAndKeepsTheDialogOpen) {
    // Help does not count as a second choice here: Esc still presses OK, as it does with OK alone.
    auto dialog = Make(mbOK | mbHelp);
    int helped = 0;
    dialog->OnHelp = [&](TMessageForm&) { ++helped; };
    dialog->Show();
    ClickOn(*ButtonNamed(*dialog, "Help"));
    // Help has the keyboard now: Enter would press it again; Esc presses OK.
    Screen.pressKey(keys::kEscape);
    EXPECT_EQ(dialog->ShowModal(), toolkit::mrOk);
    EXPECT_EQ(helped, 1);
}

TEST_F(MessageDialog, ShowMessageDialogAnswersTheButtonPressed) {
    // The function makes, shows and frees the dialog in one call, so the key must already be
    // waiting when it starts.
    Screen.pressKey(keys::kEscape);
    EXPECT_EQ(ShowMessageDialog(App, "Отложить заказ?"_w, TMsgDlgType::mtWarning, mbOK | mbCancel, 2, 0), 2);
    Screen.pressKey(keys::kEnter);
    // The 7 passed in is No's answer, but Enter still presses Yes and gives 6.
    EXPECT_EQ(ShowMessageDialog(App, "Продолжить?"_w, TMsgDlgType::mtWarning, mbYes | mbNo, 7, 0), 6);
    EXPECT_TRUE(App.Forms().size() == 1) << "the dialog is freed: only the fixture's form is left";
}

} // namespace
} // namespace kv::forms
