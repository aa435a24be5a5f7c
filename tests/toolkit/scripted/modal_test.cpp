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
    // The modal form ends on a timer's tick, after what the tick does meanwhile.
    void EndOnTick(std::function<void()> meanwhile = {}) {
        Timer.SetInterval(50);
        Timer.OnTimer = [this, meanwhile](TTimer& t) {
            if (meanwhile) meanwhile();
            Form.ModalResult = mrOk;
            t.SetEnabled(false);
        };
        Timer.SetEnabled(true);
    }
    TEdit* Field = nullptr;
    TPopupMenu Menu;
    TTimer Timer{App};
};

TEST_F(ModalOverHostOwnedForm, EveryWayOfClosingGivesTheFormItsActivationAndFocusBack) {
    const auto clickOk = [&](TForm&) {
        const Rect r = Ok->FormRect();
        Screen.click(Form.ClientToScreen({r.left + 5, r.top + 5}));
    };
    const auto clickMenu = [&] {
        const Point below = Main.ClientToScreen({Field->Left(), Field->Top() + Field->Height()});
        Screen.click({below.x + 30, below.y + 10});
    };
    const auto press = [this](int key) { return [this, key] { Screen.pressKey(key); }; };
    // What the operator or a timer does; then the modal form or the menu runs.
    struct Case {
        const char* Way;
        std::function<void()> Before;
        bool Menu = false;
    };
    const Case cases[] = {
        {"Enter", press(keys::kEnter)},
        {"Esc", press(keys::kEscape)},
        {"a click", [&] { Form.OnShow = clickOk; }},
        {"a timer", [&] { EndOnTick(); }},
        {"the menu's Esc", press(keys::kEscape), true},
        {"the menu's Enter",
         [&] {
             Screen.pressKey(keys::kDown);
             Screen.pressKey(keys::kEnter);
         },
         true},
        {"a click on the menu", clickMenu, true},
    };
    for (const Case& c : cases) {
        Field->SetText("");
        c.Before();
        if (c.Menu)
            PopUp();
        else
            (void)Form.ShowModal();
        Form.OnShow = nullptr;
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
    EndOnTick([this] { Main.Hide(); });
    EXPECT_EQ(Form.ShowModal(), mrOk);
    EXPECT_FALSE(Main.Handle()->visible());
    EXPECT_FALSE(Main.Handle()->active());
}

} // namespace
