// The order in which a key reaches the menu, the dialog-key offer, the form's
// key preview and the focused control, recorded by a form that notes who saw it.
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/popup_menu.h"
#include "toolkit/scripted/form_fixture.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace kv::toolkit;
namespace keys = kv::winsys::keys;
namespace shift = kv::winsys::shift;

// Log shared by the recording classes and the menu and event handlers. An entry ends in a space,
// so expected strings do too; the KeyRoute constructor clears it for each test.
std::string Seen;

class RecordingEdit : public TEdit {
public:
    // Logs before calling the base, so the entry shows the key's number even if the base changes
    // it through the reference.
    void KeyDown(int& key, shift_state s) override {
        Seen += "control:" + std::to_string(key) + " ";
        TEdit::KeyDown(key, s);
    }
    void KeyUp(int& key, shift_state) override { Seen += "control-up:" + std::to_string(key) + " "; }
};

class RecordingForm : public TForm {
public:
    using TForm::TForm;
    // The key that FormKeyDown consumes; 0 stands for none.
    int consume_in_preview = 0;
    bool consume_dialog_keys = false;
    // With consume_dialog_keys set, the || stops there and TForm's own handling does not run;
    // otherwise TForm decides whether the key goes on.
    bool CMDialogKey(int key, shift_state s) override {
        Seen += "dialog:" + std::to_string(key) + " ";
        return consume_dialog_keys || TForm::CMDialogKey(key, s);
    }
    // Writing 0 through the reference is how the preview consumes a key. The entry is logged
    // first, so it keeps the original number.
    void FormKeyDown(int& key, shift_state) override {
        Seen += "preview:" + std::to_string(key) + " ";
        if (key == consume_in_preview) key = 0;
    }
    // Consumes the release of Alt in every test, which is why no "control-up:18" is ever expected.
    void FormKeyUp(int& key, shift_state) override {
        Seen += "preview-up:" + std::to_string(key) + " ";
        if (key == keys::menu) key = 0;
    }
    // Does not call the base, so TForm's own handling of Alt characters stays out of these tests.
    void WMSysChar(char typed) override { Seen += std::string("syschar:") + typed + " "; }
    // Claims only message 0x07E8, which is 2024 in the log, so Perform can be seen to pass back
    // both answers.
    bool WndMessage(std::uint32_t message, std::intptr_t wparam, std::intptr_t) override {
        Seen += "message:" + std::to_string(message) + "/" + std::to_string(wparam) + " ";
        return message == 0x07E8;
    }
};

class KeyRoute : public ::testing::Test {
protected:
    // Show comes last, when the edit and both shortcuts are in place. The tests then press keys
    // without focusing the edit themselves, so they rely on Show leaving the focus on it.
    KeyRoute() {
        Seen.clear();
        form.SetClientSize(200, 100);
        form.KeyPreview = true;
        form.PopupMenu = &menu;
        ed = &form.Make<RecordingEdit>();
        ed->SetBounds(10, 10, 100, 21);
        print = &menu.Add("Печать", {keys::f1 + 1}, [](TMenuItem&) { Seen += "menu:print "; });
        menu.Add("Выход", {'Q', shift::ctrl}, [](TMenuItem&) { Seen += "menu:quit "; });
        form.Show();
    }
    void SetUp() override {
        if (!test::HasDisplay(*desktop)) GTEST_SKIP() << "no display to make windows on";
    }
    void Press(int key, shift_state s = shift::none) {
        screen.pressKey(key, s);
        screen.deliverInput();
    }
    // The order of these members matters: screen, app and form are each built from one declared
    // above them.
    std::unique_ptr<kv::winsys::Desktop> desktop = kv::winsys::makeDesktop();
    kv::winsys::ScriptedInput& screen = desktop->scriptedInput();
    TApplication app{*desktop};
    RecordingForm form{app};
    TPopupMenu menu;
    RecordingEdit* ed = nullptr;
    TMenuItem* print = nullptr;
};

// A shortcut takes only the key-down. The key-up still goes to the preview and the control, so F2
// (113) leaves one menu entry and two key-up entries.
TEST_F(KeyRoute, MenuThenDialogKeysThenPreviewThenControl) {
    Press(keys::f1 + 1);
    EXPECT_EQ(Seen, "menu:print preview-up:113 control-up:113 ") << "a shortcut ends the key-down's journey";
    Seen.clear();
    Press('Q', shift::ctrl);
    EXPECT_EQ(Seen, "menu:quit preview-up:81 control-up:81 ") << "shortcuts match with their shift state";

    Seen.clear();
    // A letter is not offered as a dialog key, so no "dialog:65" appears. The press also adds no
    // text: the edit holds just the "a" typed after it.
    Press('A');
    EXPECT_EQ(Seen, "preview:65 control:65 preview-up:65 control-up:65 ");
    screen.type("a");
    screen.deliverInput();
    EXPECT_EQ(ed->Text(), "a") << "the typed character reaches the control";

    Seen.clear();
    Press(keys::left);
    EXPECT_EQ(Seen, "dialog:37 preview:37 control:37 preview-up:37 control-up:37 ")
        << "arrows are offered as dialog keys first; the edit keeps them";
}

// Consuming a key-down at the dialog offer (Enter, 13) or in the preview (116) hides it from the
// later stages, but its key-up still travels the whole way.
TEST_F(KeyRoute, AConsumedDialogKeyOrPreviewedKeyStopsThere) {
    form.consume_dialog_keys = true;
    Press(keys::enter);
    EXPECT_EQ(Seen, "dialog:13 preview-up:13 control-up:13 ");
    form.consume_dialog_keys = false;

    Seen.clear();
    form.consume_in_preview = keys::f1 + 4;
    Press(keys::f1 + 4);
    EXPECT_EQ(Seen, "preview:116 preview-up:116 control-up:116 ");

    Seen.clear();
    Press(keys::menu);
    EXPECT_EQ(Seen, "preview:18 control:18 preview-up:18 ") << "key up is previewed and consumed likewise";
}

// A shortcut's own character is not delivered; one typed after its key is
// released is, even when the key makes none.
TEST_F(KeyRoute, AShortcutTakesOnlyItsOwnCharacter) {
    // Ctrl+Q is followed by F2, whose shortcut has no character to swallow. If either left the
    // desktop waiting to drop one, the "1" would be lost and the text would be "2".
    Press('Q', shift::ctrl);
    Press(keys::f1 + 1);
    screen.type("12");
    screen.deliverInput();
    EXPECT_EQ(ed->Text(), "12");
}

TEST_F(KeyRoute, ADisabledOrHiddenItemsShortcutPassesOnWithoutActing) {
    print->Enabled = false;
    Press(keys::f1 + 1);
    EXPECT_EQ(Seen, "preview:113 control:113 preview-up:113 control-up:113 ");
    Seen.clear();
    // Enabled again, so being hidden is the only thing left that can hold the shortcut back.
    print->Enabled = true;
    print->Visible = false;
    Press(keys::f1 + 1);
    EXPECT_EQ(Seen.find("menu:"), std::string::npos);
}

// The whole log is one syschar entry: the character passes neither the key preview nor the edit,
// whose text stays empty.
TEST_F(KeyRoute, AltCharactersGoToTheFormsHotKeyHandlingOnly) {
    screen.typeAlt('7');
    screen.deliverInput();
    EXPECT_EQ(Seen, "syschar:7 ");
    EXPECT_EQ(ed->Text(), "");
}

// Perform calls the form directly, with no input to deliver, and returns what WndMessage answered.
// The entries read message/wparam, so 0x0400 with 1 becomes 1024/1.
TEST_F(KeyRoute, WindowMessagesByNumberReachTheForm) {
    EXPECT_TRUE(form.Perform(0x07E8, 0, 0));
    EXPECT_FALSE(form.Perform(0x0400, 1, 0));
    EXPECT_EQ(Seen, "message:2024/0 message:1024/1 ");
}

} // namespace

TEST_F(KeyRoute, ControlEventsComeAfterThePreviewAndBeforeTheControl) {
    // "event:" is logged ahead of "control:", which RecordingEdit writes before calling its base.
    // The event is therefore raised before KeyDown is entered, and zeroing the key there keeps
    // KeyDown from being called.
    ed->OnKeyDown = [](TControl&, int& key, shift_state) {
        Seen += "event:" + std::to_string(key) + " ";
        if (key == 'B') key = 0;
    };
    ed->OnKeyPress = [](TControl&, char& typed) {
        Seen += std::string("event-char:") + typed + " ";
        if (typed == 'b') typed = 0;
    };
    Press('A');
    EXPECT_EQ(Seen, "preview:65 event:65 control:65 preview-up:65 control-up:65 ");
    Seen.clear();
    Press('B');
    EXPECT_EQ(Seen, "preview:66 event:66 preview-up:66 control-up:66 ")
        << "a consumed key stops at the event";
    screen.type("ab");
    screen.deliverInput();
    EXPECT_EQ(ed->Text(), "a") << "a character the event consumed is not typed";
}

// Moving the focus runs the old control's exit event before the new one's enter event. SelLength
// is read inside OnEnter, so the 2 shows that both characters of "12" were selected by then.
TEST_F(KeyRoute, EnterAndExitEventsFollowTheControlsOwnNotices) {
    RecordingEdit& other = form.Make<RecordingEdit>();
    other.SetBounds(10, 40, 100, 21);
    other.TabStop = ed->TabStop = true;
    other.OnEnter = [](TControl& c) {
        auto& edit = static_cast<TEdit&>(c);
        Seen += "enter:" + std::to_string(edit.SelLength()) + " ";
    };
    ed->OnExit = [](TControl&) { Seen += "exit "; };
    other.SetText("12");
    ASSERT_TRUE(form.FocusControl(ed));
    // Drops what focusing the first edit may have logged, leaving only the move under test.
    Seen.clear();
    ASSERT_TRUE(form.FocusControl(&other));
    EXPECT_EQ(Seen, "exit enter:2 ") << "the edit had selected its text before its enter event";
}
