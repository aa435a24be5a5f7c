// The duplicate-action dialog on the headless desktop: how it looks in front
// and behind another window, its shape, moving it by its message line, and
// its size on other screens.
#include "forms/duplicate_action_dialog.h"
#include "toolkit/classic_look.h"
#include "winsys/picture_support.h"
#include "winsys/posix/headless_desktop.h"

#include <gtest/gtest.h>

namespace kv::forms {
namespace {

using toolkit::Point;
using toolkit::Rect;

// The tests build the dialog on a headless desktop, show it, and then either read single pixels
// out of its window picture or feed it mouse and key input and look at where the window ended up
// and what was chosen. The picture covers the whole window with its frame and caption, while
// controls report positions inside the client area, so the pixel helpers convert between the two.
// Screen settings have to be made before a dialog is constructed, because it takes its size and
// fonts from the screen at that moment.
class DuplicateActionPicture : public ::testing::Test {
protected:
    // Declared before the application, which is built on it and so has to be destroyed first.
    winsys::HeadlessDesktop Desktop;
    toolkit::TApplication App{Desktop};

    // A pixel of the dialog's window picture at a point of a control.
    static winsys::Color At(TfmQueryDuplicateAction& dialog, const winsys::Image& shot,
                            const toolkit::TControl& control, Point at) {
        // The client origin less the window's outer corner gives the width of the frame and
        // caption inside the picture. With a 3-pixel frame and a 19-pixel caption, a control at
        // (10, 20) starts at picture pixel (13, 42).
        const Point client = dialog.Handle()->clientToScreen({});
        const Rect outer = dialog.Handle()->bounds();
        const Rect r = control.FormRect();
        return shot.pixel(client.x - outer.left + r.left + at.x, client.y - outer.top + r.top + at.y);
    }
    static winsys::Color RowColour(TfmQueryDuplicateAction& dialog, const winsys::Image& shot, int index) {
        // ItemRect counts from the list's own corner, and At adds the list's place in the form.
        // The sample lies just inside the row's top left corner, so it reads the row's background
        // and not its text.
        const Rect row = dialog.lbDuplicateAction->ItemRect(index);
        return At(dialog, shot, *dialog.lbDuplicateAction, {row.left + 3, row.top + 2});
    }
};

TEST_F(DuplicateActionPicture, TheChosenItemStaysMarkedBehindAnotherWindow) {
    TfmQueryDuplicateAction dialog(App, nullptr);
    dialog.SetChosenAction(1);
    dialog.Show();
    const winsys::Image front = dialog.Picture();
    kv::testing::KeepPicture(front, "duplicate_action_dialog.png");
    const winsys::Color paper{0xFFFFE0};
    EXPECT_EQ(RowColour(dialog, front, 0), paper);
    EXPECT_EQ(RowColour(dialog, front, 1), toolkit::kSelectionColor);
    EXPECT_EQ(RowColour(dialog, front, 2), paper);
    EXPECT_EQ(At(dialog, front, *dialog.pTop, {10, 3}), (winsys::Color{0xFFFFB0}));

    // Showing a second window takes the activation away. The assertion makes sure of that, as
    // otherwise the second picture would only repeat the first.
    toolkit::TForm other(App);
    other.SetClientSize(100, 50);
    other.Show();
    ASSERT_FALSE(dialog.Handle()->active());
    const winsys::Image behind = dialog.Picture();
    EXPECT_EQ(RowColour(dialog, behind, 1), toolkit::kSelectionColor);
    EXPECT_EQ(RowColour(dialog, behind, 0), paper);
}

TEST_F(DuplicateActionPicture, CaptionAndFrameAreCutAwayAndTheShadowShows) {
    TfmQueryDuplicateAction dialog(App, nullptr);
    dialog.Show();
    const winsys::Image shot = dialog.Picture();
    const winsys::ScreenInfo screen = Desktop.screen();
    // Picture coordinates start at the window's outer corner, so the client area begins below the
    // frame and caption together.
    const int top = screen.frameHeight + screen.captionHeight;
    const int left = screen.frameWidth;
    EXPECT_FALSE(shot.opaque(40, 5)) << "the caption bar";
    EXPECT_FALSE(shot.opaque(1, 40)) << "the frame";
    EXPECT_TRUE(shot.opaque(left, top)) << "the client's corner";
    // The shadow below and to the right, offset by its size.
    EXPECT_EQ(shot.pixel(left + 100, top + 172 - 2), winsys::colors::kBlack);
    // The client area is 393 by 172 pixels on the default screen, so a point 2 pixels inside its
    // right or bottom edge falls in a shadow strip.
    EXPECT_EQ(shot.pixel(left + 393 - 2, top + 100), winsys::colors::kBlack);
    EXPECT_FALSE(shot.opaque(left + 2, top + 172 - 2)) << "left of the shadow's offset";
    EXPECT_FALSE(shot.opaque(left + 393 - 2, top + 2)) << "above the shadow's offset";
}

TEST_F(DuplicateActionPicture, PressingOnTheMessageLineMovesTheWindow) {
    TfmQueryDuplicateAction dialog(App, nullptr);
    dialog.SetChosenAction(0);
    dialog.Show();
    const Rect before = dialog.Handle()->bounds();
    const Rect msg = dialog.lMsg->FormRect();
    const Point grip = dialog.ClientToScreen({msg.left + 20, msg.top + 5});
    // The release point differs from the last move on purpose: the window has to follow to where
    // the button is let go, 50 left and 30 down, and not stay at the 40 and 25 of the move.
    Desktop.mouseDown(grip);
    Desktop.mouseMove({grip.x - 40, grip.y + 25});
    Desktop.mouseUp({grip.x - 50, grip.y + 30});
    Desktop.deliverInput();
    EXPECT_EQ(dialog.Handle()->bounds(), before.offset(-50, 30));
    // Pressing on the list moves nothing; the click selects.
    const Rect row = dialog.lbDuplicateAction->ItemRect(2);
    const Rect list = dialog.lbDuplicateAction->FormRect();
    const Point onList{list.left + row.left + 30, list.top + row.top + 5};
    // Nothing delivers this second batch until ShowModal runs its loop. It must be queued
    // beforehand, Enter last, because ShowModal returns only once the dialog is answered. The
    // choice was set to 0 earlier, so kDuplicateAnnul can only come from the click on row 2.
    Desktop.mouseDown(dialog.ClientToScreen(onList));
    Desktop.mouseMove(dialog.ClientToScreen({onList.x + 50, onList.y}));
    Desktop.mouseUp(dialog.ClientToScreen({onList.x + 50, onList.y}));
    Desktop.pressKey(winsys::keys::kEnter);
    EXPECT_EQ(dialog.ShowModal(), toolkit::mrOk);
    EXPECT_EQ(dialog.Handle()->bounds(), before.offset(-50, 30));
    EXPECT_EQ(dialog.GetChosenAction(), kDuplicateAnnul);
}

TEST_F(DuplicateActionPicture, ScaledOnNarrowScreensAndFontsAdjustedOffStandardResolution) {
    winsys::ScreenInfo screen;
    screen.width = 800;
    screen.height = 600;
    Desktop.setScreen(screen);
    TfmQueryDuplicateAction narrow(App, nullptr);
    // Integer division cuts the fraction: 393 * 800 / 1024 gives 307 and 172 * 800 / 1024 gives
    // 134.
    EXPECT_EQ(narrow.Width(), 393 * 800 / 1024);
    EXPECT_EQ(narrow.Height(), 172 * 800 / 1024);
    const toolkit::TListBox& list = *narrow.lbDuplicateAction;
    // Three rows share the scaled list; the division may leave up to two pixels unused below the
    // last one.
    EXPECT_EQ(list.ItemHeight, list.Height() / 3);
    narrow.Show();
    const winsys::Image shot = narrow.Picture();
    kv::testing::KeepPicture(shot, "duplicate_action_dialog_800.png");
    // The shadow panels still reach the client's right and bottom edges, so
    // the shape shows black all across its shadow strips.
    const int rightShadow = narrow.pnlRShadow->Width();
    const int bottomShadow = narrow.pnlBShadow->Height();
    // Lower limits on the strips also keep the two loops below from passing without checking a
    // single pixel.
    EXPECT_GE(rightShadow, 3);
    EXPECT_GE(bottomShadow, 4);
    const Point client = narrow.Handle()->clientToScreen({});
    const Point origin{client.x - narrow.Handle()->bounds().left, client.y - narrow.Handle()->bounds().top};
    // Half the height is well below the gap where the shadow starts at the top, so each column of
    // the strip must be black there. The bottom strip is tested the same way at half the width.
    for (int x = narrow.Width() - rightShadow; x < narrow.Width(); ++x)
        EXPECT_EQ(shot.pixel(origin.x + x, origin.y + narrow.Height() / 2), winsys::colors::kBlack) << x;
    for (int y = narrow.Height() - bottomShadow; y < narrow.Height(); ++y)
        EXPECT_EQ(shot.pixel(origin.x + narrow.Width() / 2, origin.y + y), winsys::colors::kBlack) << y;
    EXPECT_EQ(narrow.Handle()->bounds().left, (800 - narrow.Handle()->bounds().width()) / 2);

    // Back to the default screen, so that the 800-pixel width no longer scales anything and only
    // the dots per inch differ.
    screen = {};
    screen.dotsPerInch = 120;
    Desktop.setScreen(screen);
    TfmQueryDuplicateAction large(App, nullptr);
    // 16 pixels at 120 dots per inch are 10 points, shrunk to 8; 13 pixels stay.
    EXPECT_EQ(large.lbDuplicateAction->Font().face, "Arial");
    EXPECT_EQ(large.lbDuplicateAction->Font().size, 8);
    EXPECT_EQ(large.lMsg->Font().face, "Arial");
    EXPECT_EQ(large.lMsg->Font().size, 13);
}

} // namespace
} // namespace kv::forms
