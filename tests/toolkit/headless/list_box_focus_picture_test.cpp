// A focused list box shows its focus whatever it holds: around the selected
// item, and on the top row when nothing is selected in view or the list is
// empty. Looked at by the pixel.
#include "toolkit/list_box.h"
#include "toolkit/scripted/form_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::toolkit;

class ListBoxFocus : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::HasDisplay(*Desktop)) GTEST_SKIP() << "no display to make windows on";
        Form.SetClientSize(200, 120);
        Other.SetBounds(10, 10, 80, 20);
        Other.SetTabStop(true);
        List.SetBounds(10, 40, 150, 70);
        List.SetTabStop(true);
        Form.Show();
    }
    // The list's pixels, as the form draws them.
    std::vector<Color> ListPixels() {
        kv::winsys::Window& window = *Form.Handle();
        window.update();
        const kv::winsys::Image shot = window.picture();
        const kv::winsys::Point client = window.clientToScreen({0, 0});
        const int left = client.x - window.bounds().left, top = client.y - window.bounds().top;
        std::vector<Color> pixels;
        for (int y = 40; y < 110; ++y)
            for (int x = 10; x < 160; ++x)
                pixels.push_back(shot.pixel(left + x, top + y));
        return pixels;
    }

    std::unique_ptr<kv::winsys::Desktop> Desktop = kv::winsys::makeDesktop();
    TApplication App{*Desktop};
    TForm Form{App};
    TListBox& Other = Form.Make<TListBox>();
    TListBox& List = Form.Make<TListBox>();
};

TEST_F(ListBoxFocus, AFocusedListShowsItsFocusWithOrWithoutASelection) {
    struct Case {
        const char* What;
        std::vector<std::string> Items;
        int Selected;
    };
    const Case cases[] = {
        {"empty", {}, -1},
        {"items, none selected", {"UV", "VZ"}, -1},
        {"an item selected", {"UV", "VZ"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        List.SetItems(c.Items);
        List.SetItemIndex(c.Selected);
        Form.SetFocusedControl(&Other);
        const std::vector<Color> unfocused = ListPixels();
        Form.SetFocusedControl(&List);
        ASSERT_TRUE(List.Focused());
        EXPECT_NE(ListPixels(), unfocused) << "the focus shows";
    }
}

} // namespace
