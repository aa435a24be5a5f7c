// A field is greyed only when it is disabled itself: on a disabled panel it
// keeps its colours (it takes no keyboard there), as the system draws the
// windows of a disabled parent.
#include "toolkit/edit.h"
#include "toolkit/memo.h"
#include "toolkit/panel.h"
#include "toolkit/scripted/form_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::toolkit;
using kv::winsys::Color;

class DisabledLook : public test::FormFixture {
protected:
    // Pixels inside a control in the form's picture that are `colour`, or
    // with `reddish` any strongly red one (text is smoothed at its edges).
    int Pixels(const kv::winsys::Image& shot, const TControl& control, Color colour, bool reddish = false) {
        const Point origin = Form.Handle()->clientToScreen({});
        const Rect window = Form.Handle()->bounds();
        const Rect r = control.FormRect();
        int found = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                const Color c = shot.pixel(origin.x - window.left + x, origin.y - window.top + y);
                const bool red = c.red() > 180 && c.green() < 100 && c.blue() < 100;
                found += (reddish ? red : c == colour) ? 1 : 0;
            }
        return found;
    }
    TPanel& Panel = Place<TPanel>(Form, 0, 0, 300, 200, "panel");
    TEdit& Sum = Place<TEdit>(Panel, 10, 10, 120, 22, "sum");
    TMemo& Notes = Place<TMemo>(Panel, 10, 40, 120, 60, "notes");
    TEdit& Off = Place<TEdit>(Form, 150, 10, 120, 22, "off");
};

TEST_F(DisabledLook, FieldsOnADisabledPanelKeepTheirColours) {
    for (TEdit* edit : {&Sum, static_cast<TEdit*>(&Notes), &Off}) {
        edit->SetText("12.50");
        edit->ParentFont = false;
        edit->SetFontColor(kv::winsys::colors::kRed);
    }
    Panel.SetEnabled(false);
    Off.SetEnabled(false);
    Form.Show();
    const kv::winsys::Image shot = Form.Picture();
    EXPECT_GT(Pixels(shot, Sum, {}, true), 0);
    EXPECT_GT(Pixels(shot, Sum, Color{0xFFFFFF}), 0) << "its own background";
    EXPECT_GT(Pixels(shot, Notes, {}, true), 0);
    EXPECT_EQ(Pixels(shot, Off, {}, true), 0) << "disabled itself: greyed";
    EXPECT_FALSE(Sum.CanFocus()) << "and still takes no keyboard";
}

} // namespace
