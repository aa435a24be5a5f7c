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

// Aims double clicks inside the dialog's list; the scripted screen queues input, so tests send it
// before the modal loop that reads it.
class DuplicateAction : public toolkit::test::FormFixture {
protected:
    // The point is relative to the list box: adding the list's corner makes it form coordinates,
    // and ClientToScreen takes it from there.
    void DoubleClickOn(TfmQueryDuplicateAction& dialog, toolkit::Point in_list) {
        const toolkit::Rect r = dialog.lbDuplicateAction->FormRect();
        screen.doubleClick(dialog.ClientToScreen({r.left + in_list.x, r.top + in_list.y}));
    }
    toolkit::Point RowCentre(const TfmQueryDuplicateAction& dialog, int index) {
        const toolkit::Rect row = dialog.lbDuplicateAction->ItemRect(index);
        return {(row.left + row.right) / 2, (row.top + row.bottom) / 2};
    }
};

// Each case starts at item 0, Postpone, and the arrows stop at the ends: four Downs go 1, 2, 2, 2,
// so Enter answers Annul, and Up from the first item stays there.
TEST_F(DuplicateAction, KeysAnswerTheChosenItemOrCancel) {
    const struct {
        std::vector<int> keys;
        std::int32_t answer;
    } cases[] = {
        {{keys::enter}, kDuplicatePostpone},
        {{keys::escape}, kDuplicateCancelled},
        {{keys::down, keys::down, keys::space}, kDuplicateAnnul},
        {{keys::down, keys::enter}, kDuplicateArchive},
        {{keys::up, keys::enter}, kDuplicatePostpone},
        {{keys::down, keys::down, keys::down, keys::down, keys::enter}, kDuplicateAnnul},
        {{keys::down, keys::up, keys::escape}, kDuplicateCancelled},
    };
    // Space as the keyboard sends it: the key and the blank it types.
    const auto press = [this](int key) {
        if (key != keys::space) return screen.pressKey(key);
        screen.keyDown(key);
        screen.type(" ");
        screen.keyUp(key);
    };
    form.Show();
    for (const auto& c : cases) {
        // Keys are queued before the dialog exists; AskDuplicateAction runs the modal loop that
        // takes them.
        for (const int key : c.keys)
            press(key);
        EXPECT_EQ(AskDuplicateAction(app), c.answer) << "after " << c.keys.size() << " keys";
        // Drained here, or a leftover such as the blank typed by Space could reach the next case's
        // dialog.
        screen.deliverInput(); // what the last key typed after the dialog closed
    }
    EXPECT_EQ(app.Forms().size(), 1u) << "every dialog is freed";
}

TEST_F(DuplicateAction, ADoubleClickOnAnItemAnswersIt) {
    TfmQueryDuplicateAction dialog(app, nullptr);
    // Starting at 0 makes the answer 2 proof that the double click itself moved the choice.
    dialog.SetChosenAction(0);
    dialog.Show();
    DoubleClickOn(dialog, RowCentre(dialog, 2));
    EXPECT_EQ(dialog.ShowModal(), toolkit::mrOk);
    EXPECT_EQ(dialog.GetChosenAction(), kDuplicateAnnul);
}

TEST_F(DuplicateAction, ADoubleClickInTheEmptyAreaDoesNotClose) {
    TfmQueryDuplicateAction dialog(app, nullptr);
    // Shorter rows leave room below the last item.
    dialog.lbDuplicateAction->ItemHeight = 20;
    // With nothing chosen at the start, -1 at the end shows that the click picked no row.
    dialog.lbDuplicateAction->SetItemIndex(-1);
    dialog.Show();
    const toolkit::TListBox& list = *dialog.lbDuplicateAction;
    DoubleClickOn(dialog, {list.Width() / 2, list.Height() - 3});
    // Queued behind the click, Escape ends the modal loop; had the click answered, ShowModal would
    // have returned mrOk first.
    screen.pressKey(keys::escape);
    EXPECT_EQ(dialog.ShowModal(), toolkit::mrCancel);
    EXPECT_EQ(dialog.GetChosenAction(), -1);
}

TEST_F(DuplicateAction, ItStartsFromTheFirstItemOrTheOneNamed) {
    TfmQueryDuplicateAction dialog(app, nullptr);
    const struct {
        std::int32_t asked, chosen;
    } cases[] = {{2, 2}, {1, 1}, {0, 0}, {-1, 0}, {3, 0}, {1000, 0}};
    for (const auto& c : cases) {
        // Starting from 2 tells a reset from a call that is ignored: asked for 3, past the last
        // index 2, the choice must fall to 0, not stay at 2.
        dialog.SetChosenAction(2);
        dialog.SetChosenAction(c.asked);
        EXPECT_EQ(dialog.GetChosenAction(), c.chosen) << c.asked;
    }
}

TEST_F(DuplicateAction, LaidOutAsDesignedAndCentredOverItsOwner) {
    form.SetScreenPosition({100, 80});
    form.SetClientSize(500, 400);
    form.Show();
    TfmQueryDuplicateAction dialog(app, app.ActiveForm());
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
    // Integer division can leave one or two pixels over: a list 100 high gives rows of 33 and one
    // spare.
    EXPECT_LT(list.Height() - 3 * list.ItemHeight, 3);
    EXPECT_EQ(dialog.ActiveControl(), &list);
    EXPECT_EQ(dialog.pnlRShadow->Width(), 4);
    EXPECT_EQ(dialog.pnlBShadow->Height(), 6);
    EXPECT_EQ(dialog.lMsg->Caption(), "После дублирования, текущий бланк ..."_w);

    dialog.Show();
    const toolkit::Rect owner = form.Handle()->bounds();
    const toolkit::Rect shown = dialog.Handle()->bounds();
    // Half the difference in size is added to the owner's corner: an owner 500 wide at 100 and a
    // dialog 393 wide give 100 + 107 / 2 = 153.
    EXPECT_EQ(shown.left, owner.left + (owner.width() - shown.width()) / 2);
    EXPECT_EQ(shown.top, owner.top + (owner.height() - shown.height()) / 2);
}

} // namespace
} // namespace kv::forms
