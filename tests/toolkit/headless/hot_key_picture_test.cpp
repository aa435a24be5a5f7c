// Captions as drawn: the character a "&" marks is underlined, and nothing
// else is, on buttons and labels alike.
#include "rtl/cp1251.h"
#include "toolkit/button.h"
#include "toolkit/label.h"
#include "toolkit/scripted/form_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::toolkit;
using namespace kv::literals;

// Captions are compared by counting dark pixels: a control whose caption marks a character must
// hold more ink than a twin of the same size without the mark. Each case places its own row of two
// buttons and two labels, shows the form and takes a fresh picture. Ink then turns each control's
// place on the form into a place in that picture.
class HotKeyPicture : public test::FormFixture {
protected:
    // Dark pixels inside a control as the form's picture shows it.
    int Ink(const kv::winsys::Image& shot, const TControl& control) {
        // The picture includes the window's frame and caption, so client coordinates are shifted
        // by the client origin's distance from the window's corner.
        const Point origin = Form.Handle()->clientToScreen({});
        const Rect window = Form.Handle()->bounds();
        const Rect r = control.FormRect();
        int dark = 0;
        // Two pixels are left out on each side to keep the outermost border out of the count.
        for (int y = r.top + 2; y < r.bottom - 2; ++y)
            for (int x = r.left + 2; x < r.right - 2; ++x)
                dark += shot.pixel(origin.x - window.left + x, origin.y - window.top + y).red() < 100 ? 1 : 0;
        return dark;
    }
};

TEST_F(HotKeyPicture, TheMarkedCharacterIsUnderlined) {
    const struct {
        std::string_view Marked;
        std::string_view Plain;
        bool Underlined;
    } cases[] = {
        {"&Да"_w, "Да"_w, true},
        {"Н&ет"_w, "Нет"_w, true},
        {"A&&B", "A&&B", false}, // "&&" shows one "&" and marks nothing
    };
    int top = 5;
    for (const auto& c : cases) {
        SCOPED_TRACE(kv::cp1251::toUtf8(c.Marked));
        TButton& markedButton = Place<TButton>(Form, 5, top, 70, 24);
        TButton& plainButton = Place<TButton>(Form, 80, top, 70, 24);
        TLabel& markedLabel = Place<TLabel>(Form, 160, top, 60, 20);
        TLabel& plainLabel = Place<TLabel>(Form, 230, top, 60, 20);
        markedButton.SetCaption(c.Marked);
        plainButton.SetCaption(c.Plain);
        markedLabel.SetCaption(c.Marked);
        plainLabel.SetCaption(c.Plain);
        Form.Show();
        const kv::winsys::Image shot = Form.Picture();
        if (c.Underlined) {
            // The margin of 3 asks for a run of extra pixels, not a stray one.
            EXPECT_GT(Ink(shot, markedButton), Ink(shot, plainButton) + 3);
            EXPECT_GT(Ink(shot, markedLabel), Ink(shot, plainLabel) + 3);
        } else {
            // Both captions are the same text here, so the counts must match exactly.
            EXPECT_EQ(Ink(shot, markedButton), Ink(shot, plainButton));
            EXPECT_EQ(Ink(shot, markedLabel), Ink(shot, plainLabel));
        }
        top += 30;
    }
}

} // namespace
