// What a program driving the screen reads as the focus: the focused control's
// name in the active form, and a menu's highlighted item while the menu's
// loop waits, looked at from inside that loop as pt-host looks.
#include "rtl/cp1251.h"
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/popup_menu.h"
#include "winsys/posix/headless_desktop.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using namespace kv::toolkit;
using namespace kv::literals;
namespace keys = kv::winsys::keys;

TEST(FocusName, IsTheActiveFormsControlOrTheMenusHighlightedItem) {
    kv::winsys::HeadlessDesktop screen;
    TApplication app{screen};
    TForm form{app};
    form.SetClientSize(200, 100);
    TEdit& first = form.Make<TEdit>();
    first.SetBounds(10, 10, 150, 21);
    first.SetName("edFirst");
    TEdit& second = form.Make<TEdit>();
    second.SetBounds(10, 40, 150, 21);
    second.SetName("edSecond");
    EXPECT_EQ(screen.focusName(), "") << "no window active";
    form.Show();
    form.FocusControl(&first);
    EXPECT_EQ(screen.focusName(), "edFirst");
    screen.pressKey(keys::kTab);
    screen.deliverInput();
    EXPECT_EQ(screen.focusName(), "edSecond");

    TPopupMenu menu;
    menu.Add("Печать"_w).SetName("miPrint");
    menu.AddSeparator();
    menu.Add("Отложить"_w).SetName("miPostpone");
    std::vector<std::string> seen;
    screen.setInputSource([&] {
        seen.push_back(screen.focusName());
        if (seen.size() < 3)
            screen.pressKey(keys::kDown);
        else
            screen.pressKey(keys::kEscape);
        return true;
    });
    EXPECT_EQ(menu.Popup(form, form.ClientToScreen({10, 70})), nullptr);
    // None highlighted as it opens; Down skips the separator.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "miPrint", "miPostpone"}));
    EXPECT_EQ(screen.focusName(), "edSecond") << "the form has its focus back";
}

} // namespace
