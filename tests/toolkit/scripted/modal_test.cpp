// Modal forms closed by Enter, Esc, a button click and a timer, with the
// module's other forms disabled meanwhile; after every way a modal window
// or a pop-up menu closes, the form under it is active with its focus back.
#include "rtl/cp1251.h"
#include "toolkit/button.h"
#include "toolkit/edit.h"
#include "toolkit/popup_menu.h"
#include "toolkit/scripted/form_fixture.h"
#include "toolkit/timer.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace kv::toolkit;
using namespace kv::literals;
namespace keys = kv::winsys::keys;

class Modal : public test::FormFixture {
protected:
    Modal() {
        Form.SetCaption("Подтвердите"_w);
        Form.Position = TPosition::poScreenCenter;
        Place<TEdit>(Form, 10, 10, 150, 21, "edNote");
        Ok = &Place<TButton>(Form, 40, 150, 75, 25, "btnOk");
        Ok->SetCaption("Да"_w);
        Ok->Default = true;
        Ok->ModalResult = mrOk;
        Cancel = &Place<TButton>(Form, 130, 150, 75, 25, "btnCancel");
        Cancel->SetCaption("Отмена"_w);
        Cancel->Cancel = true;
        Cancel->ModalResult = mrCancel;
        Main.SetClientSize(400, 300);
        Main.Show();
    }
    TForm Main{App};
    TButton* Ok = nullptr;
    TButton* Cancel = nullptr;
};

TEST_F(Modal, EnterAndEscAnswerTheDefaultAndCancelButtons) {
    struct Case {
        int Key;
        TModalResult Result;
    };
    for (const Case c : {Case{keys::kEnter, mrOk}, Case{keys::kEscape, mrCancel}}) {
        Screen.pressKey(c.Key);
        EXPECT_EQ(Form.ShowModal(), c.Result) << c.Key;
        EXPECT_FALSE(Form.Handle()->visible());
        EXPECT_TRUE(Main.Handle()->enabled()) << "the other form is enabled again";
    }
}

TEST_F(Modal, AClickOnAButtonEndsItAndOtherFormsAreDisabledMeanwhile) {
    bool mainWasEnabled = true;
    Ok->OnClick = [&](TButton&) { mainWasEnabled = Main.Handle()->enabled(); };
    Screen.type("x"); // a first event, so the click is scripted after the form is placed
    Form.OnShow = [&](TForm&) {
        const Rect r = Ok->FormRect();
        Screen.click(Form.ClientToScreen({r.left + 5, r.top + 5}));
    };
    EXPECT_EQ(Form.ShowModal(), mrOk);
    EXPECT_FALSE(mainWasEnabled);
    EXPECT_TRUE(Main.Handle()->enabled());
    EXPECT_EQ(static_cast<TEdit*>(Form.FindComponent("edNote"))->Text(), "x");
}

TEST_F(Modal, ATimerCanEndIt) {
    TTimer timer(App);
    timer.SetInterval(50);
    int ticks = 0;
    timer.OnTimer = [&](TTimer& t) {
        ++ticks;
        Form.ModalResult = mrYes;
        t.SetEnabled(false);
    };
    timer.SetEnabled(true);
    EXPECT_EQ(Form.ShowModal(), mrYes);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(Main.Handle()->enabled());
}

// The module's windows owned by the host's window, which the system
// activates when one of them closes (a window of another program: here one
// of a desktop of its own).
class ModalOverHostOwnedForm : public Modal {
protected:
    ModalOverHostOwnedForm() {
        HostForm.SetClientSize(200, 100);
        HostForm.Show();
        App.ReplaceOwner(HostForm.Handle()->nativeHandle());
        Field = &Place<TEdit>(Main, 10, 40, 150, 21, "edField");
        Place<TEdit>(Main, 10, 10, 150, 21, "edOther");
        Menu.Add("Печать"_w);
        Main.Show();
        Main.FocusControl(Field);
    }
    // The menu under the field, as a key opens it.
    void PopUp() {
        (void)Menu.Popup(Main, Main.ClientToScreen({Field->Left(), Field->Top() + Field->Height()}));
    }
    std::unique_ptr<kv::winsys::Desktop> HostDesktop = kv::winsys::makeDesktop();
    TApplication HostApp{*HostDesktop};
    TForm HostForm{HostApp};
    TEdit* Field = nullptr;
    TPopupMenu Menu;
};

TEST_F(ModalOverHostOwnedForm, EveryWayOfClosingGivesTheFormItsActivationAndFocusBack) {
    TTimer timer(App);
    timer.SetInterval(50);
    timer.OnTimer = [&](TTimer& t) {
        Form.ModalResult = mrOk;
        t.SetEnabled(false);
    };
    const auto clickOk = [&](TForm&) {
        const Rect r = Ok->FormRect();
        Screen.click(Form.ClientToScreen({r.left + 5, r.top + 5}));
    };
    const auto clickMenu = [&] {
        const Point below = Main.ClientToScreen({Field->Left(), Field->Top() + Field->Height()});
        Screen.click({below.x + 30, below.y + 10});
    };
    struct Case {
        const char* Way;
        std::function<void()> Run;
    };
    const auto modal = [&] { (void)Form.ShowModal(); };
    const Case cases[] = {
        {"Enter",
         [&] {
             Screen.pressKey(keys::kEnter);
             modal();
         }},
        {"Esc",
         [&] {
             Screen.pressKey(keys::kEscape);
             modal();
         }},
        {"a click",
         [&] {
             Form.OnShow = clickOk;
             modal();
             Form.OnShow = nullptr;
         }},
        {"a timer",
         [&] {
             timer.SetEnabled(true);
             modal();
         }},
        {"the menu's Esc",
         [&] {
             Screen.pressKey(keys::kEscape);
             PopUp();
         }},
        {"the menu's Enter",
         [&] {
             Screen.pressKey(keys::kDown);
             Screen.pressKey(keys::kEnter);
             PopUp();
         }},
        {"a click on the menu",
         [&] {
             clickMenu();
             PopUp();
         }},
    };
    for (const Case& c : cases) {
        Field->SetText("");
        c.Run();
        EXPECT_FALSE(Form.Handle() && Form.Handle()->visible()) << c.Way;
        EXPECT_FALSE(Menu.Showing()) << c.Way;
        EXPECT_TRUE(Main.Handle()->active()) << c.Way;
        EXPECT_EQ(App.Desktop().focusWindow(), Main.Handle()) << c.Way;
        EXPECT_EQ(Main.ActiveControl(), Field) << c.Way;
        Type("z"); // the operator's next key goes to the field, not to the host
        EXPECT_EQ(Field->Text(), "z") << c.Way;
    }
}

TEST_F(ModalOverHostOwnedForm, AFormHiddenMeanwhileIsNotShownOrActivatedAgain) {
    TTimer timer(App);
    timer.SetInterval(50);
    timer.OnTimer = [&](TTimer& t) {
        Main.Hide();
        Form.ModalResult = mrCancel;
        t.SetEnabled(false);
    };
    timer.SetEnabled(true);
    EXPECT_EQ(Form.ShowModal(), mrCancel);
    EXPECT_FALSE(Main.Handle()->visible());
    EXPECT_FALSE(Main.Handle()->active());
}

} // namespace
