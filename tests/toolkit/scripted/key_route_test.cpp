// The order in which a key reaches the menu, the dialog-key offer, the form's
// key preview and the focused control, recorded by a form that notes who saw it.
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/popup_menu.h"
#include "toolkit/scripted/form_fixture.h"
#include "winsys/window_messages.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

using namespace kv::toolkit;
namespace keys = kv::winsys::keys;
namespace shift = kv::winsys::shift;

// Gathers one trace of all that the recording form, edit and menu items see, so a test can compare
// a key's whole route as a single string. Overrides and handlers append "who:number " in the order
// they run, and a handler stops a key by setting it to 0. The string is shared by the whole file,
// so the fixture empties it for each test and the tests clear it between keys.
std::string Seen;

// Passes key-downs on to TEdit after noting them, so the edit still works as one; key-ups are only
// noted.
class RecordingEdit : public TEdit {
public:
    void KeyDown(int& key, ShiftState s) override {
        Seen += "control:" + std::to_string(key) + " ";
        TEdit::KeyDown(key, s);
    }
    void KeyUp(int& key, ShiftState) override { Seen += "control-up:" + std::to_string(key) + " "; }
};

// Notes each stage before deciding on it, so a consumed key still shows where it stopped. The two
// Consume members are switched by the tests and are off at first.
class RecordingForm : public TForm {
public:
    using TForm::TForm;
    int ConsumeInPreview = 0;
    bool ConsumeDialogKeys = false;
    bool CMDialogKey(int key, ShiftState s) override {
        Seen += "dialog:" + std::to_string(key) + " ";
        // With the switch off the answer is the base form's, so keys it does not use go on to the
        // preview.
        return ConsumeDialogKeys || TForm::CMDialogKey(key, s);
    }
    void FormKeyDown(int& key, ShiftState) override {
        Seen += "preview:" + std::to_string(key) + " ";
        if (key == ConsumeInPreview) key = 0;
    }
    void FormKeyUp(int& key, ShiftState) override {
        Seen += "preview-up:" + std::to_string(key) + " ";
        // Only this key's release is consumed, so the releases of the others still reach the
        // control.
        if (key == keys::kMenu) key = 0;
    }
    // The base is not called, so the trace shows the arrival alone and no hot key is acted on.
    void WMSysChar(char typed) override { Seen += std::string("syschar:") + typed + " "; }
    bool WndMessage(std::uint32_t message, std::intptr_t wparam, std::intptr_t) override {
        Seen += "message:" + std::to_string(message) + "/" + std::to_string(wparam) + " ";
        // The result comes back through Perform: true for this one number, false for the rest.
        return message == 0x07E8;
    }
};

// Has a form of its own kind, since the shared fixture's is a plain TForm. The members are built
// in the order written: the desktop first, because the scripted input, the application and the
// form all rest on it.
class KeyRoute : public ::testing::Test {
protected:
    KeyRoute() {
        Seen.clear();
        Form.SetClientSize(200, 100);
        Form.KeyPreview = true;
        // The menu's shortcuts are found through the form, though the menu is never opened here.
        Form.PopupMenu = &Menu;
        Ed = &Form.Make<RecordingEdit>();
        Ed->SetBounds(10, 10, 100, 21);
        Print = &Menu.Add("Печать", {keys::kF1 + 1}, [](TMenuItem&) { Seen += "menu:print "; });
        Menu.Add("Выход", {'Q', shift::kCtrl}, [](TMenuItem&) { Seen += "menu:quit "; });
        // Shown last, with the edit as its only control, so the tests can press keys without
        // focusing it first.
        Form.Show();
    }
    void SetUp() override {
        if (!test::HasDisplay(*Desktop)) GTEST_SKIP() << "no display to make windows on";
    }
    void Press(int key, ShiftState s = shift::kNone) {
        Screen.pressKey(key, s);
        Screen.deliverInput();
    }
    std::unique_ptr<kv::winsys::Desktop> Desktop = kv::winsys::makeDesktop();
    kv::winsys::ScriptedInput& Screen = Desktop->scriptedInput();
    TApplication App{*Desktop};
    RecordingForm Form{App};
    TPopupMenu Menu;
    RecordingEdit* Ed = nullptr;
    TMenuItem* Print = nullptr;
};

TEST_F(KeyRoute, MenuThenDialogKeysThenPreviewThenControl) {
    Press(keys::kF1 + 1);
    // The release has no shortcut to end it: 113, which is kF1 + 1, still goes to the preview and
    // the control.
    EXPECT_EQ(Seen, "menu:print preview-up:113 control-up:113 ") << "a shortcut ends the key-down's journey";
    Seen.clear();
    Press('Q', shift::kCtrl);
    EXPECT_EQ(Seen, "menu:quit preview-up:81 control-up:81 ") << "shortcuts match with their shift state";

    Seen.clear();
    Press('A');
    // No "dialog:" entry: a letter goes straight to the preview, unlike the arrow key below.
    EXPECT_EQ(Seen, "preview:65 control:65 preview-up:65 control-up:65 ");
    Screen.type("a");
    Screen.deliverInput();
    EXPECT_EQ(Ed->Text(), "a") << "the typed character reaches the control";

    Seen.clear();
    Press(keys::kLeft);
    EXPECT_EQ(Seen, "dialog:37 preview:37 control:37 preview-up:37 control-up:37 ")
        << "arrows are offered as dialog keys first; the edit keeps them";
}

TEST_F(KeyRoute, AConsumedDialogKeyOrPreviewedKeyStopsThere) {
    Form.ConsumeDialogKeys = true;
    Press(keys::kEnter);
    // Neither preview nor control sees the key-down, but consuming it does not hold back the
    // key-up.
    EXPECT_EQ(Seen, "dialog:13 preview-up:13 control-up:13 ");
    Form.ConsumeDialogKeys = false;

    Seen.clear();
    Form.ConsumeInPreview = keys::kF1 + 4;
    Press(keys::kF1 + 4);
    // The preview set the key to 0, so the control has no key-down, while its release comes as
    // usual.
    EXPECT_EQ(Seen, "preview:116 preview-up:116 control-up:116 ");

    Seen.clear();
    Press(keys::kMenu);
    EXPECT_EQ(Seen, "preview:18 control:18 preview-up:18 ") << "key up is previewed and consumed likewise";
}

// A shortcut's own character is not delivered; one typed after its key is
// released is, even when the key makes none.
TEST_F(KeyRoute, AShortcutTakesOnlyItsOwnCharacter) {
    Press('Q', shift::kCtrl);
    // This key makes no character. Were the shortcut to wait for one to drop, it would take the
    // "1" and leave "2".
    Press(keys::kF1 + 1);
    Screen.type("12");
    Screen.deliverInput();
    EXPECT_EQ(Ed->Text(), "12");
}

TEST_F(KeyRoute, ADisabledOrHiddenItemsShortcutPassesOnWithoutActing) {
    Print->SetEnabled(false);
    // The item does not act and the key does not stop there, so the route is that of a key with no
    // shortcut.
    Press(keys::kF1 + 1);
    EXPECT_EQ(Seen, "preview:113 control:113 preview-up:113 control-up:113 ");
    Seen.clear();
    Print->SetEnabled(true);
    Print->SetVisible(false);
    Press(keys::kF1 + 1);
    EXPECT_EQ(Seen.find("menu:"), std::string::npos);
}

// An Alt character leaves neither a preview nor a control entry, and no text in the edit.
TEST_F(KeyRoute, AltCharactersGoToTheFormsHotKeyHandlingOnly) {
    Screen.typeAlt('7');
    Screen.deliverInput();
    EXPECT_EQ(Seen, "syschar:7 ");
    EXPECT_EQ(Ed->Text(), "");
}

TEST_F(KeyRoute, WindowMessagesByNumberReachTheForm) {
    EXPECT_TRUE(Form.Perform(0x07E8, 0, 0));
    EXPECT_FALSE(Form.Perform(0x0400, 1, 0));
    // Numbers are noted in decimal: 0x07E8 is 2024 and 0x0400 is 1024.
    EXPECT_EQ(Seen, "message:2024/0 message:1024/1 ");
}

// As a host sends or posts them to the handle it keeps: the window's own
// numbers reach the form, a character typed with Alt its hot keys, a
// system number only the system; a disabled window takes them too.
TEST_F(KeyRoute, AHostsMessagesToTheWindowReachTheFormAndTheSystemKeepsItsOwn) {
    const std::uintptr_t window = Form.Handle()->nativeHandle();
    Screen.postMessage({window, 0x07E8, 1, 0});
    Screen.postMessage({window, 0x0000, 2, 0}); // the system's null message
    Screen.postMessage({window, kv::winsys::messages::kSysChar, '7', 0});
    Screen.postMessage({window, 0xC123, 3, 0}); // a number registered by name
    // Posted messages wait for this call, so all four arrive while the window is still enabled.
    Screen.deliverInput();
    Form.Handle()->setEnabled(false);
    // Sent, not posted: it is noted at once, with no deliverInput after it.
    Screen.sendMessage({window, 0x8001, 4, 0});
    // The null message leaves no entry, and the Alt character comes as syschar and not as message.
    // 0xC123 is 49443 and 0x8001 is 32769.
    EXPECT_EQ(Seen, "message:2024/1 syschar:7 message:49443/3 message:32769/4 ");
    Form.Handle()->setEnabled(true);
}

} // namespace

TEST_F(KeyRoute, ControlEventsComeAfterThePreviewAndBeforeTheControl) {
    Ed->OnKeyDown = [](TControl&, int& key, ShiftState) {
        Seen += "event:" + std::to_string(key) + " ";
        // Setting the key to 0 here keeps RecordingEdit::KeyDown from being called, as it does in
        // the form's preview.
        if (key == 'B') key = 0;
    };
    Ed->OnKeyPress = [](TControl&, char& typed) {
        Seen += std::string("event-char:") + typed + " ";
        // A character is dropped in the same way, by setting it to 0, apart from its key-down.
        if (typed == 'b') typed = 0;
    };
    Press('A');
    EXPECT_EQ(Seen, "preview:65 event:65 control:65 preview-up:65 control-up:65 ");
    Seen.clear();
    Press('B');
    EXPECT_EQ(Seen, "preview:66 event:66 preview-up:66 control-up:66 ")
        << "a consumed key stops at the event";
    Screen.type("ab");
    Screen.deliverInput();
    EXPECT_EQ(Ed->Text(), "a") << "a character the event consumed is not typed";
}

TEST_F(KeyRoute, EnterAndExitEventsFollowTheControlsOwnNotices) {
    RecordingEdit& other = Form.Make<RecordingEdit>();
    other.SetBounds(10, 40, 100, 21);
    other.SetTabStop(true);
    Ed->SetTabStop(true);
    other.OnEnter = [](TControl& c) {
        // The handler is given a TControl; the cast holds because it is set on an edit only.
        auto& edit = static_cast<TEdit&>(c);
        Seen += "enter:" + std::to_string(edit.SelLength()) + " ";
    };
    Ed->OnExit = [](TControl&) { Seen += "exit "; };
    other.SetText("12");
    // Ed must have the keyboard first, or there would be no exit to record; what this move notes
    // is cleared next.
    ASSERT_TRUE(Form.FocusControl(Ed));
    Seen.clear();
    ASSERT_TRUE(Form.FocusControl(&other));
    // The length of 2 is the whole of "12", so the selection was made before OnEnter ran.
    EXPECT_EQ(Seen, "exit enter:2 ") << "the edit had selected its text before its enter event";
}
