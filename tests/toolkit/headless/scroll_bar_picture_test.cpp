// Scroll bars as drawn, pictured for a person to look at
// (pictures/toolkit_scroll_bars.png and toolkit_scroll_bar_held.png under the
// build folder): a list box with more items than rows, held on its track, and
// a memo with both bars; and a held arrow or track repeating on the headless
// desktop's virtual clock.
#include "toolkit/list_box.h"
#include "toolkit/memo.h"
#include "toolkit/scripted/form_fixture.h"
#include "winsys/posix/headless_desktop.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace kv::toolkit;
namespace colors = kv::winsys::colors;
using kv::winsys::Color;
using kv::winsys::Image;

class ScrollBarPicture : public test::FormFixture {
protected:
    // A control's pixels of one colour, inside a rectangle of its own.
    int Pixels(const Image& shot, const TControl& control, const Rect& part, Color colour) {
        const Point client = Form.Handle()->clientToScreen({});
        const Rect window = Form.Handle()->bounds();
        const Rect at = part.offset(control.FormRect().left + client.x - window.left,
                                    control.FormRect().top + client.y - window.top);
        int found = 0;
        for (int y = at.top; y < at.bottom; ++y)
            for (int x = at.left; x < at.right; ++x)
                found += shot.pixel(x, y) == colour ? 1 : 0;
        return found;
    }
};

TEST_F(ScrollBarPicture, ArrowsTrackThumbAndTheCornerInTheClassicLook) {
    Form.SetClientSize(420, 190);
    TListBox& list = Place<TListBox>(Form, 10, 10, 150, 164, "lbItems");
    list.SetItems(test::NumberedItems(30));
    list.SetTopIndex(8);
    TMemo& memo = Place<TMemo>(Form, 180, 10, 220, 120, "mmNotes");
    memo.ScrollBars = TScrollStyle::ssBoth;
    memo.SetText(test::LinesWithOneWide(20, 2));
    Form.Show();
    (void)Form.Picture(); // the memo learns its rows as it paints
    const Image shot = Form.Picture();
    std::filesystem::create_directories(KV_PICTURE_FOLDER);
    EXPECT_TRUE(kv::winsys::writePicture(shot, KV_PICTURE_FOLDER "/toolkit_scroll_bars.png"));

    const TScrollBar& bar = list.ScrollArea().Vertical();
    const Rect up{0, 0, 16, 16};
    // The up arrow: a raised face, its four-row triangle of 1 + 3 + 5 + 7 black pixels.
    EXPECT_EQ(Pixels(shot, bar, up, colors::kBlack), 16);
    EXPECT_EQ(Pixels(shot, bar, {1, 1, 14, 2}, colors::kHighlight), 13) << "the face's white inner edge";
    EXPECT_EQ(Pixels(shot, bar, {0, 15, 16, 16}, colors::kDarkShadow), 16) << "its dark bottom edge";
    // The track between the thumb and the arrows: dots of the face and white, half and half.
    const Rect thumb = bar.ThumbRect();
    const Rect above{0, 16, 16, thumb.top};
    ASSERT_GT(above.height(), 4);
    EXPECT_EQ(Pixels(shot, bar, above, colors::kHighlight), 8 * above.height());
    EXPECT_EQ(Pixels(shot, bar, above, colors::kFace), 8 * above.height());
    EXPECT_EQ(Pixels(shot, bar, thumb.inflate(-2, -2), colors::kFace), 12 * (thumb.height() - 4))
        << "the thumb's face";
    // The memo's bars meet at a plain corner.
    const TScrollBar& down = memo.ScrollArea().Vertical();
    const Rect corner{down.Left(), down.Top() + down.Height(), down.Left() + 16,
                      down.Top() + down.Height() + 16};
    EXPECT_EQ(Pixels(shot, memo, corner, colors::kFace), 16 * 16);
    // Held, an arrow sinks: a grey frame, its triangle a pixel lower and to the right.
    const auto held = [&](Point at) {
        const Rect r = bar.FormRect();
        Screen.mouseDown(Form.ClientToScreen({r.left + at.x, r.top + at.y}));
        Screen.deliverInput();
        return Form.Picture();
    };
    const auto release = [&] {
        Screen.mouseUp(Form.ClientToScreen({0, 0}));
        Screen.deliverInput();
    };
    const Image arrowHeld = held({8, 4});
    EXPECT_EQ(Pixels(arrowHeld, bar, {0, 15, 16, 16}, colors::kShadow), 16);
    EXPECT_EQ(Pixels(arrowHeld, bar, {0, 0, 16, 9}, colors::kBlack), 1 + 3)
        << "two of its rows above 9, not three";
    release();
    // Held below the thumb, the track darkens from the thumb to the arrow.
    const Image trackHeld = held({8, bar.Height() - 20});
    EXPECT_TRUE(kv::winsys::writePicture(trackHeld, KV_PICTURE_FOLDER "/toolkit_scroll_bar_held.png"));
    const Rect below{0, bar.ThumbRect().bottom, 16, bar.Height() - 16};
    ASSERT_GT(below.height(), 4);
    EXPECT_EQ(Pixels(trackHeld, bar, below, colors::kBlack), 8 * below.height());
    EXPECT_EQ(Pixels(trackHeld, bar, {0, 16, 16, bar.ThumbRect().top}, colors::kBlack), 0) << "above it, not";
    release();

    // Nothing to scroll, the memo's arrows are grey: with its text short, none are black.
    memo.SetText("short");
    const Image empty = Form.Picture();
    EXPECT_EQ(Pixels(empty, down, {0, 0, 16, down.Height()}, colors::kBlack), 0);
    EXPECT_GT(Pixels(empty, down, up, colors::kShadow), 16);
}

// Held, an arrow steps once, waits, then steps at each tick; a held track
// pages until the thumb comes under the mouse; the release ends it.
TEST(ScrollBarRepeat, AHeldArrowRepeatsAndAHeldTrackPagesToTheMouse) {
    kv::winsys::HeadlessDesktop screen;
    TApplication app{screen};
    TForm form{app};
    form.SetClientSize(200, 200);
    TListBox& list = form.Make<TListBox>();
    list.SetBounds(10, 10, 150, 164);
    list.SetItems(test::NumberedItems(100));
    form.Show();
    (void)form.Picture();
    const TScrollBar& bar = list.ScrollArea().Vertical();
    const auto onScreen = [&](Point at) {
        const Rect r = bar.FormRect();
        return form.ClientToScreen({r.left + at.x, r.top + at.y});
    };
    kv::winsys::ScriptedInput& input = screen.scriptedInput();

    input.mouseDown(onScreen({8, 155}));
    input.deliverInput();
    EXPECT_EQ(list.TopIndex(), 1) << "the press steps at once";
    const auto start = screen.elapsed();
    (void)screen.runLoop([&] { return list.TopIndex() == 4; });
    EXPECT_EQ((screen.elapsed() - start).count(), 400 + 2 * 50) << "a wait, then a step a tick";
    input.mouseUp(onScreen({8, 155}));
    input.deliverInput();
    EXPECT_EQ(screen.runLoop([] { return false; }), kv::winsys::LoopEnd::Starved)
        << "released, no timer runs";
    EXPECT_EQ(list.TopIndex(), 4);

    // Pressed near the bottom of the track, paged down until the thumb is there.
    const Point low{8, 150 - 16 - 3};
    input.mouseDown(onScreen(low));
    (void)screen.runLoop([&] { return bar.PartAt(low) == TScrollCode::scTrack; });
    const int reached = list.TopIndex();
    EXPECT_EQ(bar.PartAt(low), TScrollCode::scTrack);
    (void)screen.runLoop([&] { return (screen.elapsed() - start).count() > 5000; });
    EXPECT_EQ(list.TopIndex(), reached) << "a thumb under the mouse stops the paging";
    input.mouseUp(onScreen(low));
    input.deliverInput();
}

} // namespace
