// The pick list as the operator sees it below a field: a plain list of
// padded columns and a check list, pictured for a person to look at
// (pictures/pick_list.png and pictures/check_list.png under the build
// folder), and its size on a narrow screen.
#include "forms/show_list_form.h"
#include "rtl/cp1251.h"
#include "toolkit/classic_look.h"
#include "toolkit/edit.h"
#include "winsys/picture_support.h"
#include "winsys/posix/headless_desktop.h"

#include <gtest/gtest.h>
#include <string>

namespace kv::forms {
namespace {

using namespace kv::literals;
using winsys::Point;
using winsys::Rect;

// The tests place a pop-up list below an edit field on a main form, show it, and read pixels from
// a picture of the whole desktop, since the list is a window of its own. The pop-up is filled and
// sized by Place, which takes the field as its anchor, and is shown only afterwards. The saved
// file holds just the part of the screen around the form.
class ShowListPicture : public ::testing::Test {
protected:
    ShowListPicture() {
        // Fixed positions keep the form's corner at the point where Shot starts its cut.
        Main.SetScreenPosition({40, 40});
        Main.SetClientSize(420, 160);
        Field.SetBounds(20, 20, 250, 21);
        Field.SetName("edDestName");
        Field.SetText("ИВАНОВ"_w);
        Main.Show();
    }
    // The screen around the field and the pop-up below it.
    winsys::Image Shot(const std::string& name) {
        // The smaller image is only for the file. The whole picture is returned, so the tests can
        // use screen coordinates as they are.
        const winsys::Image whole = Desk.picture();
        winsys::Image shot(520, 200);
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                shot.data()[y * shot.width() + x] = whole.data()[(40 + y) * whole.width() + 40 + x];
        kv::testing::KeepPicture(shot, name);
        return whole;
    }

    // The order matters: each of these members is built from the one before it, and they are
    // destroyed in reverse.
    winsys::HeadlessDesktop Desk;
    toolkit::TApplication App{Desk};
    toolkit::TForm Main{App};
    toolkit::TEdit& Field = Main.Make<toolkit::TEdit>();
};

TEST_F(ShowListPicture, SubscribersInPaddedColumnsBelowTheField) {
    StringList found;
    for (const char* line : {"2345678     \t ИВАНОВ И.И.               \t УЛ.САДОВАЯ, 5-12",
                             "2349911     \t ИВАНОВ П.С.               \t ПР.МИРА, 101-7",
                             "71204       \t ИВАНОВА-ПЕТРОВСКАЯ М.А.   \t ПЕР.ТИХИЙ, 3"})
        found.add(cp1251::fromUtf8(line));
    TShowListForm popup(App);
    // The offset of 21 + 2 counts from the field's top, which leaves a gap of 2 pixels below it.
    popup.Place({&Field, Field.Height() + 2, 0, list_size::kFitWidest, 0, nullptr}, found);
    popup.lbItems.SetItemIndex(1);
    popup.Show();
    const winsys::Image whole = Shot("pick_list.png");

    const Point origin = Main.ClientToScreen({20, 20 + 21 + 2});
    EXPECT_EQ(popup.ClientToScreen({}), origin);
    // One row more than there are items: three lines make 4 * 16 = 64 pixels.
    EXPECT_EQ(popup.Height(), 16 * 4);
    EXPECT_EQ(whole.pixel(origin.x, origin.y + 5), winsys::colors::kBlack) << "the flat frame";
    // One pixel of frame and one row of 16 come before the second row; one pixel more is inside
    // it.
    EXPECT_EQ(whole.pixel(origin.x + 3, origin.y + 1 + 16 + 1), toolkit::kSelectionColor) << "the second row";
    EXPECT_EQ(whole.pixel(origin.x + 3, origin.y + 1 + 1), toolkit::kWindowColor);
    // The widest line fits: the pop-up ends a margin after its last character.
    EXPECT_EQ(popup.Width(), popup.lbItems.ItemTextWidth(0) + 10);
}

TEST_F(ShowListPicture, ServicesTickedInACheckList) {
    StringList services;
    for (const char* line : {"Срочный заказ", "Уведомление", "Повторный вызов", "Справка о тарифе"})
        services.add(cp1251::fromUtf8(line));
    TShowListForm popup(App);
    // Chosen before Place, so that the items go into the check list; the ticks follow once there
    // are rows to tick.
    popup.UseCheckList();
    popup.Place({&Field, Field.Height() + 2, 0, list_size::kAnchorSize, 0, nullptr}, services);
    popup.clbItems.SetChecked(0, true);
    popup.clbItems.SetChecked(2, true);
    popup.Show();
    EXPECT_EQ(popup.clbItems.ItemIndex(), 0) << "activation selects the first";
    const winsys::Image whole = Shot("check_list.png");

    const Point origin = popup.ClientToScreen({});
    // With kAnchorSize the width is the field's 250 pixels, however long the items are.
    EXPECT_EQ(popup.Width(), 250);
    EXPECT_EQ(popup.Height(), 16 * 5);
    // The tick's stroke crosses the middle of a ticked box only.
    const auto ticked = [&](int row) {
        // Frame, rows above and the box's inset are added up: for row 2 the sample is 1 + 32 + 1 +
        // 8 = 42 pixels down and 7 across.
        return whole.pixel(origin.x + 1 + 1 + 5, origin.y + 1 + 16 * row + 1 + 8);
    };
    EXPECT_EQ(ticked(0), winsys::colors::kBlack);
    EXPECT_NE(ticked(1), winsys::colors::kBlack);
    EXPECT_EQ(ticked(2), winsys::colors::kBlack);
}

TEST(ShowListScreen, ScaledDownOnANarrowScreen) {
    winsys::HeadlessDesktop desk;
    desk.setScreen({800, 600, 96, 3, 3, 19});
    toolkit::TApplication app{desk};
    TShowListForm popup(app);
    // Fractions are cut off: 269 becomes 210 and 207 becomes 161.
    EXPECT_EQ(popup.Width(), 269 * 800 / 1024);
    EXPECT_EQ(popup.Height(), 207 * 800 / 1024);
    EXPECT_EQ(popup.lbItems.Width(), popup.Width());
    EXPECT_LT(popup.lbItems.Font().size, 13);

    // A second desktop with the default screen shows the unscaled sizes, so the smaller ones above
    // come from the narrow screen alone.
    winsys::HeadlessDesktop wide;
    toolkit::TApplication wideApp{wide};
    TShowListForm design(wideApp);
    EXPECT_EQ(design.Width(), 269);
    EXPECT_EQ(design.Height(), 207);
    EXPECT_EQ(design.lbItems.Font().size, 13);
}

} // namespace
} // namespace kv::forms
