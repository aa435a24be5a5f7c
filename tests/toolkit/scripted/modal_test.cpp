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
    // Leaves the form unshown, since each test shows it through ShowModal. The edit is placed
    // first and receives what is typed.
    Modal() {
        form.SetCaption("Подтвердите"_w);
        form.Position = TPosition::poScreenCenter;
        Place<TEdit>(form, 10, 10, 150, 21, "edNote");
        ok = &Place<TButton>(form, 40, 150, 75, 25, "btnOk");
        ok->SetCaption("Да"_w);
        ok->Default = true;
        ok->ModalResult = mrOk;
        cancel = &Place<TButton>(form, 130, 150, 75, 25, "btnCancel");
        cancel->SetCaption("Отмена"_w);
        cancel->Cancel = true;
        cancel->ModalResult = mrCancel;
        main.SetClientSize(400, 300);
        main.Show();
    }
    // A second form of the same application, shown by the constructor so that there is something
    // for ShowModal to disable.
    TForm main{app};
    TButton* ok = nullptr;
    TButton* cancel = nullptr;
};

TEST_F(Modal, EnterAndEscAnswerTheDefaultAndCancelButtons) {
    struct Case {
        int key;
        TModalResult result;
    };
    // The key is scripted first because ShowModal returns only once the form is answered; its own
    // loop delivers the key. Both rounds use one form, so an mrOk left over from the first would
    // fail the second.
    for (const Case c : {Case{keys::enter, mrOk}, Case{keys::escape, mrCancel}}) {
        screen.pressKey(c.key);
        EXPECT_EQ(form.ShowModal(), c.result) << c.key;
        EXPECT_FALSE(form.Handle()->visible());
        EXPECT_TRUE(main.Handle()->enabled()) << "the other form is enabled again";
    }
}

TEST_F(Modal, AClickOnAButtonEndsItAndOtherFormsAreDisabledMeanwhile) {
    // Starts true, so a false afterwards proves both that the handler ran and that the main form
    // was disabled at that moment.
    bool main_was_enabled = true;
    ok->OnClick = [&](TButton&) { main_was_enabled = main.Handle()->enabled(); };
    screen.type("x"); // a first event, so the click is scripted after the form is placed
    // The button's place on the screen is worked out in OnShow because the form is centred when
    // shown. The click joins the queue behind the "x", which must reach the edit before the form
    // closes.
    form.OnShow = [&](TForm&) {
        const Rect r = ok->FormRect();
        screen.click(form.ClientToScreen({r.left + 5, r.top + 5}));
    };
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_FALSE(main_was_enabled);
    EXPECT_TRUE(main.Handle()->enabled());
    EXPECT_EQ(static_cast<TEdit*>(form.FindComponent("edNote"))->Text(), "x");
}

// No input is scripted, so only the tick can end the loop. Setting the form's ModalResult is
// enough to close it, and the timer stops itself to keep the count at 1.
TEST_F(Modal, ATimerCanEndIt) {
    TTimer timer(app);
    timer.SetInterval(50);
    int ticks = 0;
    timer.OnTimer = [&](TTimer& t) {
        ++ticks;
        form.ModalResult = mrYes;
        t.SetEnabled(false);
    };
    timer.SetEnabled(true);
    EXPECT_EQ(form.ShowModal(), mrYes);
    EXPECT_EQ(ticks, 1);
    EXPECT_TRUE(main.Handle()->enabled());
}

} // namespace
