// The duplicate-action question as the operator answers it: keys, double
// clicks on the items, and the choice it starts from.
#include "forms/duplicate_action_dialog.h"
#include "rtl/cp1251.h"
#include "toolkit/scripted/form_fixture.h"

#include <gtest/gtest.h>

namespace kv::forms {
namespace {

using namespace kv::literals;
namespace keys = winsys::keys;

// Works in three coordinate systems: rows are measured inside the list box, the list box inside
// the dialog, and the simulated screen takes the click in screen coordinates.
class DuplicateAction : public toolkit::test::FormFixture {
protected:
    // The point is relative to the list box's top left corner, so the list's own offset in the
    // form is added before the conversion to the screen.
    void DoubleClickOn(TfmQueryDuplicateAction& dialog, toolkit::Point inList) {
        const toolkit::Rect r = dialog.lbDuplicateAction->FormRect();
        Screen.doubleClick(dialog.ClientToScreen({r.left + inList.x, r.top + inList.y}));
    }
    // The result is in the list's coordinates, which is what DoubleClickOn expects.
    toolkit::Point RowCentre(const TfmQueryDuplicateAction& dialog, int index) {
        const toolkit::Rect row = dialog.lbDuplicateAction->ItemRect(index);
        return {(row.left + row.right) / 2, (row.top + row.bottom) / 2};
    }
};

// Each case starts on the first item, so Enter alone postpones. The arrows stop at the ends: Up
// stays on item 0, and four Downs end on item 2, where wrapping round would give item 1, the
// archive.
TEST_F(DuplicateAction, KeysAnswerTheChosenItemOrCancel) {
    const struct {
        std::vector<int> Keys;
        std::int32_t Answer;
    } cases[] = {
        {{keys::kEnter}, kDuplicatePostpone},
        {{keys::kEscape}, kDuplicateCancelled},
        {{keys::kDown, keys::kDown, keys::kSpace}, kDuplicateAnnul},
        {{keys::kDown, keys::kEnter}, kDuplicateArchive},
        {{keys::kUp, keys::kEnter}, kDuplicatePostpone},
        {{keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kEnter}, kDuplicateAnnul},
        {{keys::kDown, keys::kUp, keys::kEscape}, kDuplicateCancelled},
    };
    // Space as the keyboard sends it: the key and the blank it types.
    const auto press = [this](int key) {
        if (key != keys::kSpace) return Screen.pressKey(key);
        Screen.keyDown(key);
        Screen.type(" ");
        Screen.keyUp(key);
    };
    Form.Show();
    for (const auto& c : cases) {
        // The keys go in before the dialog exists; they wait in the input queue until the modal
        // loop inside AskDuplicateAction takes them.
        for (const int key : c.Keys)
            press(key);
        EXPECT_EQ(AskDuplicateAction(App), c.Answer) << "after " << c.Keys.size() << " keys";
        // Left undelivered, such input would reach the next case's dialog.
        Screen.deliverInput(); // what the last key typed after the dialog closed
    }
    // The one form left is the fixture's own.
    EXPECT_EQ(App.Forms().size(), 1u) << "every dialog is freed";
}

TEST_F(DuplicateAction, ADoubleClickOnAnItemAnswersIt) {
    TfmQueryDuplicateAction dialog(App, nullptr);
    // Starting from item 0 means that the answer 2 can only come from the double click.
    dialog.SetChosenAction(0);
    dialog.Show();
    // Sent ahead of ShowModal, whose loop then handles it; the dialog is already shown, so the
    // click has a window to land on.
    DoubleClickOn(dialog, RowCentre(dialog, 2));
    EXPECT_EQ(dialog.ShowModal(), toolkit::mrOk);
    EXPECT_EQ(dialog.GetChosenAction(), kDuplicateAnnul);
}

TEST_F(DuplicateAction, ADoubleClickInTheEmptyAreaDoesNotClose) {
    TfmQueryDuplicateAction dialog(App, nullptr);
    // Shorter rows leave room below the last item.
    dialog.lbDuplicateAction->ItemHeight = 20;
    // With nothing chosen beforehand, the -1 at the end shows that the click chose no item either.
    dialog.lbDuplicateAction->SetItemIndex(-1);
    dialog.Show();
    const toolkit::TListBox& list = *dialog.lbDuplicateAction;
    DoubleClickOn(dialog, {list.Width() / 2, list.Height() - 3});
    // Ends the modal loop when the double click has not. Had the click closed the dialog, the
    // result would be mrOk.
    Screen.pressKey(keys::kEscape);
    EXPECT_EQ(dialog.ShowModal(), toolkit::mrCancel);
    EXPECT_EQ(dialog.GetChosenAction(), -1);
}

TEST_F(DuplicateAction, ItStartsFromTheFirstItemOrTheOneNamed) {
    TfmQueryDuplicateAction dialog(App, nullptr);
    const struct {
        std::int32_t Asked, Chosen;
    } cases[] = {{2, 2}, {1, 1}, {0, 0}, {-1, 0}, {3, 0}, {1000, 0}};
    for (const auto& c : cases) {
        // Moves the choice off item 0 first, so that a refused value such as 3 must really reset
        // it to 0 and not just leave it alone.
        dialog.SetChosenAction(2);
        dialog.SetChosenAction(c.Asked);
        EXPECT_EQ(dialog.GetChosenAction(), c.Chosen) << c.Asked;
    }
}

TEST_F(DuplicateAction, LaidOutAsDesignedAndCentredOverItsOwner) {
    Form.SetScreenPosition({100, 80});
    Form.SetClientSize(500, 400);
    Form.Show();
    TfmQueryDuplicateAction dialog(App, App.ActiveForm());
    EXPECT_EQ(dialog.Caption(), "Дублирование"_w);
    EXPECT_EQ(dialog.Width(), 393);
    EXPECT_EQ(dialog.Height(), 172);
    EXPECT_TRUE(dialog.KeyPreview);
    const toolkit::TListBox& list = *dialog.lbDuplicateAction;
    ASSERT_EQ(list.Items.size(), 3u);
    EXPECT_EQ(list.Items[0], "Отложить"_w);
    EXPECT_EQ(list.Items[1], "Архивировать"_w);
    EXPECT_EQ(list.Items[2], "Аннулировать"_w);
    // The three items fill the list.
    EXPECT_EQ(list.ItemHeight, list.Height() / 3);
    // Dividing into whole pixels may leave one or two over at the bottom, never a full row.
    EXPECT_LT(list.Height() - 3 * list.ItemHeight, 3);
    EXPECT_EQ(dialog.ActiveControl(), &list);
    EXPECT_EQ(dialog.pnlRShadow->Width(), 4);
    EXPECT_EQ(dialog.pnlBShadow->Height(), 6);
    EXPECT_EQ(dialog.lMsg->Caption(), "После дублирования, текущий бланк ..."_w);

    dialog.Show();
    const toolkit::Rect owner = Form.Handle()->bounds();
    const toolkit::Rect shown = dialog.Handle()->bounds();
    // The halves are whole pixels: an owner 500 wide and a dialog 393 wide leave 107, which puts
    // the dialog 53 from the owner's left edge.
    EXPECT_EQ(shown.left, owner.left + (owner.width() - shown.width()) / 2);
    EXPECT_EQ(shown.top, owner.top + (owner.height() - shown.height()) / 2);
}

} // namespace
} // namespace kv::forms
