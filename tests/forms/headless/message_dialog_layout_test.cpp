// The message dialog on the headless desktop: its countdown on the virtual
// clock, its size on small screens and for long texts, and how it looks.
#include "forms/message_dialog.h"
#include "rtl/cp1251.h"
#include "toolkit/button.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "winsys/posix/headless_desktop.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kv::forms {
namespace {

using namespace kv::literals;
using namespace buttons;
using std::chrono::milliseconds;
using toolkit::TButton;

// The tests create message dialogs for a given screen and check their answers, layout and pixels.
// A modal dialog runs on the desktop's virtual clock, so a countdown of seconds passes without
// real waiting and can be compared to the millisecond. A dialog is laid out when it is created:
// the screen size must be set before that, and a later change leaves an existing dialog as it was.
// Layout checks find the controls by their component names.
class MessageDialogLayout : public ::testing::Test {
protected:
    winsys::HeadlessDesktop Desktop;
    toolkit::TApplication App{Desktop};

    void SetScreenWidth(int width, int height) {
        winsys::ScreenInfo screen;
        screen.width = width;
        screen.height = height;
        Desktop.setScreen(screen);
    }
    static toolkit::TControl& Named(TMessageForm& dialog, std::string_view name) {
        toolkit::TControl* found = dialog.FindComponent(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    void Save(TMessageForm& dialog, const std::string& file) {
        dialog.Show();
        std::filesystem::create_directories(KV_PICTURE_FOLDER);
        // The folder macro has to be a string literal: it is joined to the "/" at compile time,
        // before the file name is appended.
        EXPECT_TRUE(winsys::writePicture(dialog.Picture(), KV_PICTURE_FOLDER "/" + file));
    }
};

TEST_F(MessageDialogLayout, TheCountdownAnswersTheTimeoutResultAfterItsSeconds) {
    // Nobody answers, so the result is the 2 passed as the timeout result, after exactly the 10
    // seconds passed behind it.
    EXPECT_EQ(ShowMessageDialog(App, "Архивировать бланк?"_w, TMsgDlgType::mtWarning, mbOK | mbCancel, 2, 10),
              2);
    EXPECT_EQ(Desktop.elapsed(), milliseconds(10'000));

    // An answer before the time runs out stops the countdown where it was.
    auto dialog = CreateMessageDialog(App, "Продолжить?"_w, TMsgDlgType::mtWarning, mbYes | mbNo, 7, 3);
    const milliseconds start = Desktop.elapsed();
    // ShowModal does not return until there is an answer, so the key press has to come from a
    // timer that fires inside its loop.
    const winsys::TimerId operatorAnswers =
        Desktop.startTimer(milliseconds(1'500), [&] { Desktop.pressKey(winsys::keys::kEscape); });
    // The timeout result is 7 as well, so this value alone does not tell Escape from a countdown
    // that ran out; the elapsed time and the remaining count do.
    EXPECT_EQ(dialog->ShowModal(), 7);
    Desktop.stopTimer(operatorAnswers);
    EXPECT_EQ(Desktop.elapsed() - start, milliseconds(1'500));
    // In 1.5 seconds only one full second was counted off, which takes 3 to 2.
    EXPECT_EQ(dialog->Countdown, 2);
}

TEST_F(MessageDialogLayout, ACountdownOfZeroOrLessNeverCloses) {
    // Without a limit ShowModal would never return here. After 60 virtual seconds the loop gives
    // up and answers mrNone, which differs from the timeout result of 2.
    Desktop.setIdleLimit(milliseconds(60'000));
    for (const std::int32_t seconds : {0, -5}) {
        auto dialog = CreateMessageDialog(App, "Архивировать бланк?"_w, TMsgDlgType::mtWarning,
                                          mbOK | mbCancel, 2, seconds);
        const milliseconds start = Desktop.elapsed();
        EXPECT_EQ(dialog->ShowModal(), toolkit::mrNone) << "the loop gave up; the dialog never answered";
        EXPECT_GE(Desktop.elapsed() - start, milliseconds(60'000));
        // The field keeps the value it was given, so nothing was counted down, not even from zero
        // into negative numbers.
        EXPECT_EQ(dialog->Countdown, seconds);
    }
}

TEST_F(MessageDialogLayout, OnAScreenNarrowerThan1024EverythingShrinks) {
    auto wide =
        CreateMessageDialog(App, "Архивировать бланк?"_w, TMsgDlgType::mtWarning, mbOK | mbCancel, 2, 10);
    EXPECT_EQ(wide->Font().size, 11);
    SetScreenWidth(800, 600);
    auto narrow =
        CreateMessageDialog(App, "Архивировать бланк?"_w, TMsgDlgType::mtWarning, mbOK | mbCancel, 2, 10);
    // 11 points times 800/1024 is 8.59.
    EXPECT_EQ(narrow->Font().size, 9);
    EXPECT_EQ(narrow->Font().face, "MS Sans Serif");
    EXPECT_TRUE(narrow->Font().bold);
    EXPECT_EQ(narrow->Font().charset, winsys::charsets::kRussian);
    // Margins and buttons follow the smaller font.
    const toolkit::TControl& wideOk = Named(*wide, "OK");
    const toolkit::TControl& narrowOk = Named(*narrow, "OK");
    EXPECT_LT(narrowOk.Width(), wideOk.Width());
    EXPECT_LT(narrowOk.Height(), wideOk.Height());
    EXPECT_LT(narrow->Width(), wide->Width());
    // Centred on the screen it is shown on.
    narrow->Show();
    // The outer bounds with frame and caption are centred, about (400, 300), the middle of the 800
    // by 600 screen.
    const winsys::Rect outer = narrow->Handle()->bounds();
    EXPECT_EQ(outer.left, 400 - outer.width() / 2);
    EXPECT_EQ(outer.top, 300 - outer.height() / 2);
}

TEST_F(MessageDialogLayout, ALongTextWrapsInsideHalfTheScreen) {
    // Thirty times 24 characters make 720, far too many for one line on either screen.
    std::string text;
    for (int i = 0; i < 30; ++i)
        text += "бланк будет архивирован "_w;
    for (const int width : {1280, 800}) {
        SetScreenWidth(width, 1024);
        auto dialog = CreateMessageDialog(App, text, TMsgDlgType::mtError, mbOK, 1, 0);
        const toolkit::TControl& message = Named(*dialog, "Message");
        // Measured anew for each dialog, since the font shrinks on the 800-pixel screen.
        const int line = dialog->TextExtent(dialog->Font(), "Б"_w).height;
        EXPECT_LE(message.Width(), width / 2);
        // Lines break between words, so the widest may fall short of the limit, but by less than
        // 120 pixels: between 520 and 640 on the wide screen, 280 and 400 on the narrow one.
        EXPECT_GT(message.Width(), width / 2 - 120) << "lines fill the width";
        EXPECT_GE(message.Height(), 3 * line);
        // Allows 132 pixels beyond half the screen for what stands beside the text.
        EXPECT_LT(dialog->Width(), width / 2 + 32 + 100);
        // The buttons sit below the text.
        EXPECT_GT(Named(*dialog, "OK").Top(), message.Top() + message.Height());
    }
}

TEST_F(MessageDialogLayout, PicturesOfAWarningAndAQuestion) {
    auto warning =
        CreateMessageDialog(App, "Архивировать бланк?"_w, TMsgDlgType::mtWarning, mbOK | mbCancel, 2, 10);
    Save(*warning, "message_dialog_warning.png");
    // The long countdown plays no part, as Save shows the dialog without running it modally. The
    // two line breaks in the text give its three lines.
    auto question = CreateMessageDialog(
        App, "После дублирования текущий\r\n бланк будет архивирован! \r\n        Продолжить?"_w,
        TMsgDlgType::mtWarning, mbYes | mbNo, 7, 10000);
    Save(*question, "message_dialog_yes_no.png");

    // Three lines of text beside the icon; the icon drawn in its place.
    const toolkit::TControl& message = Named(*question, "Message");
    const int line = question->TextExtent(question->Font(), "Б"_w).height;
    // An exact match also shows that none of the three lines was wrapped again.
    EXPECT_EQ(message.Height(), 3 * line);
    const winsys::Image shot = question->Picture();
    const winsys::Point client = question->Handle()->clientToScreen({});
    const winsys::Rect outer = question->Handle()->bounds();
    const winsys::Rect icon = Named(*question, "Image").FormRect();
    int drawn = 0;
    // The icon's rectangle is in client coordinates and is shifted by the frame and caption to
    // find it in the picture. Each pixel that differs from the dialog's face colour counts as one,
    // and more than 100 of them mean that something was really drawn.
    for (int y = icon.top; y < icon.bottom; ++y)
        for (int x = icon.left; x < icon.right; ++x)
            drawn += shot.pixel(client.x - outer.left + x, client.y - outer.top + y) != winsys::colors::kFace;
    EXPECT_GT(drawn, 100);
}

} // namespace
} // namespace kv::forms
