// A label's colour on the headless desktop: greyed when it is disabled
// itself, kept on a disabled panel (a locked header still shows its red
// symbol).
#include "toolkit/classic_look.h"
#include "toolkit/label.h"
#include "toolkit/panel.h"
#include "toolkit/scripted/form_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::toolkit;
namespace colors = kv::winsys::colors;

class LabelColour : public test::FormFixture {
protected:
    // Whether any pixel of the control's place in the picture has this colour.
    bool Shows(const kv::winsys::Image& shot, const TControl& control, kv::winsys::Color colour) {
        const Point client = Form.Handle()->clientToScreen({});
        const Rect window = Form.Handle()->bounds();
        const Rect r = control.FormRect();
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (shot.pixel(client.x - window.left + x, client.y - window.top + y) == colour) return true;
        return false;
    }
    TLabel& Red(TControl& parent, int top) {
        TLabel& label = Place<TLabel>(parent, 5, top, 60, 30);
        label.ParentFont = false;
        label.SetFont({.size = 20, .bold = true, .color = colors::kRed});
        label.SetCaption("XX");
        return label;
    }
};

TEST_F(LabelColour, IsGreyedOnlyWhenDisabledItself) {
    TPanel& header = Place<TPanel>(Form, 0, 0, 200, 100, "pnlHeader");
    TLabel& onPanel = Red(header, 5);
    TLabel& disabled = Red(Form, 120);
    header.SetEnabled(false);
    disabled.SetEnabled(false);
    Form.Show();
    const kv::winsys::Image shot = Form.Picture();
    EXPECT_TRUE(Shows(shot, onPanel, colors::kRed)) << "a disabled panel's label keeps its colour";
    EXPECT_FALSE(Shows(shot, disabled, colors::kRed));
    EXPECT_TRUE(Shows(shot, disabled, kGrayTextColor));
}

} // namespace
