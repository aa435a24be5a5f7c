// Modal forms closed by Enter, Esc, a button click and a timer, with the
// module's other forms disabled meanwhile.
#include "rtl/cp1251.h"
#include "toolkit/button.h"
#include "toolkit/edit.h"
#include "toolkit/scripted/form_fixture.h"
#include "toolkit/timer.h"

#include <gtest/gtest.h>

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

} // namespace
