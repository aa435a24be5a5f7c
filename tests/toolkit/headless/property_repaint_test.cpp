// A control's and a menu item's properties show themselves: a value that
// changes what is drawn repaints without the form asking, and setting the
// value a property already has repaints nothing. Counted on the headless
// desktop, whose windows paint only what was asked of them, and looked at by
// the pixel.
#include "rtl/cp1251.h"
#include "toolkit/edit.h"
#include "toolkit/popup_menu.h"
#include "toolkit/scripted/form_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::toolkit;
using namespace kv::literals;

class CountingForm : public TForm {
public:
    using TForm::TForm;
    void Paint(Canvas& canvas, const Rect& area) override {
        ++Paints;
        TForm::Paint(canvas, area);
    }
    int Paints = 0;
};

class PropertyRepaint : public ::testing::Test {
protected:
    PropertyRepaint() {
        Form.SetClientSize(300, 200);
        Edit.SetBounds(10, 10, 200, 21);
        Edit.ParentFont = false; // its own font is the one drawn
    }
    void SetUp() override {
        if (!test::HasDisplay(*Desktop)) GTEST_SKIP() << "no display to make windows on";
    }
    // Paints what is waiting to be painted, and answers how many times the form was painted for it.
    int PaintsNow() {
        const int before = Form.Paints;
        Form.Handle()->update();
        return Form.Paints - before;
    }

    std::unique_ptr<kv::winsys::Desktop> Desktop = kv::winsys::makeDesktop();
    kv::winsys::ScriptedInput& Screen = Desktop->scriptedInput();
    TApplication App{*Desktop};
    CountingForm Form{App};
    TEdit& Edit = Form.Make<TEdit>();
};

TEST_F(PropertyRepaint, AChangedValueRepaintsBySelfAndTheSameValueDoesNot) {
    struct Property {
        const char* Name;
        std::function<void(TEdit&)> SetOther; // a value other than the edit's first one
        bool Drawn;                           // whether the value takes part in the picture
    };
    const Property properties[] = {
        {"Font", [](TEdit& e) { e.SetFont({.face = "Arial", .size = 14}); }, true},
        {"font colour", [](TEdit& e) { e.SetFontColor(kv::winsys::colors::kRed); }, true},
        {"ReadOnly", [](TEdit& e) { e.SetReadOnly(true); }, true},
        {"Visible", [](TEdit& e) { e.SetVisible(false); }, true},
        {"Enabled", [](TEdit& e) { e.SetEnabled(false); }, true},
        // Neither names nor the keyboard's order nor anchors (they act on the
        // parent's next resize) change what is drawn.
        {"Name", [](TEdit& e) { e.SetName("edCliPhone"); }, false},
        {"TabOrder", [](TEdit& e) { e.SetTabOrder(3); }, false},
        {"TabStop", [](TEdit& e) { e.SetTabStop(false); }, false},
        {"Anchors", [](TEdit& e) { e.SetAnchors(akRight | akBottom); }, false},
    };
    Form.Show();
    for (const Property& p : properties) {
        SCOPED_TRACE(p.Name);
        ASSERT_LE(PaintsNow(), 1) << "whatever was waiting is painted first";
        p.SetOther(Edit);
        EXPECT_EQ(PaintsNow(), p.Drawn ? 1 : 0) << "a new value";
        p.SetOther(Edit);
        EXPECT_EQ(PaintsNow(), 0) << "the same value again";
    }
}

// The menu's own window, while it shows: the rows of its items and which of
// them are drawn in the text's black (not greyed).
struct MenuLook {
    int Rows = 0;
    std::vector<bool> Black;
};

MenuLook LookOf(kv::winsys::Window& menu) {
    constexpr int kRowHeight = 18; // the menu's rows, inside a two-pixel frame
    const kv::winsys::Image shot = menu.picture();
    MenuLook look;
    look.Rows = (shot.height() - 4) / kRowHeight;
    for (int row = 0; row < look.Rows; ++row) {
        bool black = false;
        for (int y = 2 + row * kRowHeight; y < 2 + (row + 1) * kRowHeight; ++y)
            for (int x = 20; x < shot.width() - 4; ++x) {
                const Color c = shot.pixel(x, y);
                black = black || (c.red() < 0x50 && c.green() < 0x50 && c.blue() < 0x50);
            }
        look.Black.push_back(black);
    }
    return look;
}

TEST_F(PropertyRepaint, AShownMenuFollowsItsItems) {
    TPopupMenu menu;
    menu.Add("Открыть"_w);
    TMenuItem& print = menu.Add("Печать"_w);
    struct Step {
        const char* What;
        std::function<void()> Change;
        std::vector<bool> Black; // per row shown
    };
    const Step steps[] = {
        {"disabled: greyed in its place", [&] { print.SetEnabled(false); }, {true, false}},
        {"hidden: its row goes", [&] { print.SetVisible(false); }, {true}},
        {"shown again, still greyed", [&] { print.SetVisible(true); }, {true, false}},
        {"enabled again", [&] { print.SetEnabled(true); }, {true, true}},
    };
    Form.Show();
    // Each tick, inside the menu's own loop, changes an item and looks at the menu.
    std::size_t next = 0;
    std::vector<MenuLook> seen;
    const kv::winsys::TimerId timer = App.StartTimer(std::chrono::milliseconds(1), [&] {
        kv::winsys::Window* shown = Desktop->activeWindow();
        if (!menu.Showing() || !shown || next == std::size(steps)) return;
        steps[next++].Change();
        seen.push_back(LookOf(*shown));
        if (next == std::size(steps)) Screen.pressKey(kv::winsys::keys::kEscape);
    });
    EXPECT_EQ(menu.Popup(Form, Form.ClientToScreen({10, 10})), nullptr);
    App.StopTimer(timer);
    ASSERT_EQ(seen.size(), std::size(steps));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].Rows, static_cast<int>(steps[i].Black.size())) << steps[i].What;
        EXPECT_EQ(seen[i].Black, steps[i].Black) << steps[i].What;
    }
}

} // namespace
