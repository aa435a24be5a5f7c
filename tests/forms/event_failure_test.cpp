// A form event that fails stops at the desktop's dispatch, never in the
// host's message loop: the window goes on working and the module's log
// tells what failed.
#include "forms/blank_form_fixture.h"
#include "log/log_test_support.h"
#include "log/module_log.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kv::testing {
namespace {

constexpr int kFailingKey = keys::kF1 + 4; // F5

// A blank form whose archive action and End-key preview fail, as a blank
// refusing with an error or memory running out would make them.
class TfmFailingTest : public TfmFieldsTest {
public:
    using TfmFieldsTest::TfmFieldsTest;
    bool Failing = true;
    // What the second field's exit handler does; nothing when not set.
    std::function<void()> SecondExit;
    void ArchiveBlank() override {
        if (Failing) throw std::runtime_error("archive failed");
        TfmFieldsTest::ArchiveBlank();
    }
    void FormKeyDown(int& key, winsys::ShiftState state) override {
        if (Failing && key == kFailingKey) throw std::runtime_error("key failed");
        TfmFieldsTest::FormKeyDown(key, state);
    }

protected:
    void BuildLayout() override {
        TfmFieldsTest::BuildLayout();
        RegisterExitHandler(*edSecond, [this](TControl&, std::int32_t, TControl*&) {
            if (SecondExit) SecondExit();
        });
    }
};

int Occurrences(std::string_view text, std::string_view part) {
    int found = 0;
    for (std::size_t at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

class FormEventFailures : public BlankFormOffice<TfmFailingTest> {
protected:
    FormEventFailures() { log::StartLog(Host.Path("host.exe"), "/opt/module/pt_Kolvane.so"); }
    ~FormEventFailures() override { log::StopLog(); }

    // Everything the module's log holds, whichever hour's file it is in;
    // empty while it has written nothing.
    std::string LogText() const {
        std::string text;
        const std::filesystem::path logs = Host.Path("Logs");
        if (!std::filesystem::exists(logs)) return text;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(logs))
            if (entry.is_regular_file()) text += log::testing::ContentOf(entry.path().string());
        return text;
    }

    log::testing::TempFolder Host;
};

TEST_F(FormEventFailures, AFailingKeyMenuCommandOrTimerLeavesTheDispatchAndTheLogTellsIt) {
    const auto enquiry = InSession();
    enquiry->ShowForm(0);
    ASSERT_TRUE(Form->edFirst->SetFocus());

    Screen.pressKey(kFailingKey);
    // The blank menu, its second item (archive) chosen with the keyboard.
    Screen.pressKey(keys::kPause);
    Screen.pressKey(keys::kDown);
    Screen.pressKey(keys::kDown);
    Screen.pressKey(keys::kEnter);
    // The same command by its shortcut.
    Screen.pressKey(keys::kEnd);
    ASSERT_NO_THROW(Screen.deliverInput());

    int ticks = 0;
    const winsys::TimerId timer = App.StartTimer(std::chrono::milliseconds(10), [&ticks] {
        ++ticks;
        throw std::runtime_error("tick failed");
    });
    winsys::LoopEnd end = winsys::LoopEnd::Starved;
    ASSERT_NO_THROW(end = Desktop->runLoop([&ticks] { return ticks >= 2; }));
    App.StopTimer(timer);
    EXPECT_EQ(end, winsys::LoopEnd::Done) << "the timer ticked again after it failed";

    const std::string text = LogText();
    EXPECT_NE(text.find("Form event -> FAIL Message:key failed"), std::string::npos) << text;
    EXPECT_EQ(Occurrences(text, "Form event -> FAIL Message:archive failed"), 2) << text;
    EXPECT_NE(text.find("Form event -> FAIL Message:tick failed"), std::string::npos) << text;

    // The window still takes the operator's input.
    Form->Failing = false;
    Press(keys::kTab);
    EXPECT_EQ(Focused(), "edSecond");
    EXPECT_TRUE(Form->Visible());
    EXPECT_EQ(Form->CurrentBlank(), enquiry.get());
}

TEST_F(FormEventFailures, AFailingFieldExitIsLoggedAndTheFocusStillMoves) {
    const auto enquiry = InSession();
    enquiry->ShowForm(0);
    const struct {
        std::function<void()> Failure;
        std::string_view Line;
    } cases[] = {
        {[] { throw std::runtime_error("exit failed"); }, "Form event -> FAIL Message:exit failed"},
        {[] { throw 7; }, "Form event -> FAIL Message:an unknown exception"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Line);
        Form->SecondExit = c.Failure;
        ASSERT_TRUE(Form->edSecond->SetFocus());
        Press(keys::kTab);
        EXPECT_EQ(Focused(), "edThird");
        const std::string text = LogText();
        EXPECT_EQ(Occurrences(text, c.Line), 1) << text;
    }
}

} // namespace
} // namespace kv::testing
