// What a long text and folded panels leave of painting. An edit lays out
// only the part of its text that shows, yet its picture is to the pixel what
// drawing the whole text clipped to the field gives; and controls their
// parents leave out of view are not painted at all.
#include "toolkit/classic_look.h"
#include "toolkit/edit.h"
#include "toolkit/panel.h"
#include "toolkit/scripted/form_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace kv::toolkit;
using kv::winsys::Image;

class LongTextPaint : public test::FormFixture {
protected:
    // The field's pixels in the window's picture that differ from `expected`.
    int DifferingPixels(const Image& shot, const Image& expected, const Rect& field) const {
        const Rect r = ImageRect(field);
        int differing = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                differing += shot.pixel(x, y) == expected.pixel(x, y) ? 0 : 1;
        return differing;
    }
    // A rectangle of the form's client area in the window's picture.
    Rect ImageRect(const Rect& client) const {
        const Point origin = Form.Handle()->clientToScreen({});
        const Rect window = Form.Handle()->bounds();
        return client.offset(origin.x - window.left, origin.y - window.top);
    }
    // The field as drawing the whole text gives it: every place measured,
    // the text drawn in full and clipped to the inside of the sunken border.
    Image WholeTextDrawn(Image picture, const TEdit& edit, const std::string& text) {
        const auto canvas = App.Desktop().imageCanvas(picture);
        const Rect area = ImageRect(edit.FormRect());
        DrawSunkenField(*canvas, area, kWindowColor);
        const Rect inside = area.inflate(-2, -2);
        canvas->setFont(edit.EffectiveFont());
        const int height = canvas->textExtent("Wg").height;
        const int y = inside.top + std::max(0, (inside.height() - height) / 2);
        const auto part = [&](int from, int to) {
            return std::string_view(text).substr(static_cast<std::size_t>(from),
                                                 static_cast<std::size_t>(to - from));
        };
        const auto x = [&](int place) { return inside.left + 1 + canvas->textExtent(part(0, place)).width; };
        canvas->pushClip(inside);
        canvas->textOut({inside.left + 1, y}, text);
        const int from = edit.SelStart();
        const int to = from + edit.SelLength();
        if (from < to) {
            canvas->fillRect({x(from), y, x(to), y + height}, kSelectionColor);
            kv::winsys::Font inverse = edit.EffectiveFont();
            inverse.color = kSelectionTextColor;
            canvas->setFont(inverse);
            canvas->textOut({x(from), y}, part(from, to));
        }
        canvas->line({x(edit.CaretPos()), y}, {x(edit.CaretPos()), y + height}, kv::winsys::colors::kBlack);
        canvas->popClip();
        return picture;
    }
};

TEST_F(LongTextPaint, AnEditShowsWhatTheWholeTextDrawnAndClippedShows) {
    // Kerned pairs, wide and narrow letters, Cyrillic and digits, far past the field's edge.
    std::string text;
    while (text.size() < 1500)
        text += "AVAWAY To 4951234567, \xC6\xE8\xEB\xE8\xF9\xE5 \xB9 7; ";
    TEdit& edit = Place<TEdit>(Form, 10, 10, 150, 21, "edLong");
    edit.SetText(text);
    Form.Show();
    edit.SetFocus();
    const struct {
        int Anchor, Length;
        const char* What;
    } cases[] = {
        {0, 0, "the caret at the start"},
        {9, 0, "the caret in view"},
        {1400, 0, "the caret far past the edge"},
        {3, 8, "a selection in view"},
        {12, 1000, "a selection running past the edge"},
        {900, 300, "a selection past the edge"},
        {0, 1500, "all selected"},
    };
    for (const auto& c : cases) {
        edit.SetSelection(c.Anchor, c.Length);
        const Image shot = Form.Picture();
        EXPECT_EQ(DifferingPixels(shot, WholeTextDrawn(shot, edit, text), edit.FormRect()), 0) << c.What;
    }
}

class CountingControl : public TControl {
public:
    void Paint(Canvas& canvas, const Rect& area) override {
        ++Paints;
        TControl::Paint(canvas, area);
    }
    int Paints = 0;
};

TEST_F(LongTextPaint, WhatAFoldedOrANarrowParentLeavesOutOfViewIsNotPainted) {
    TPanel& folded = Place<TPanel>(Form, 0, 20, 300, 1, "pnlFolded");
    auto& onItsLine = Place<CountingControl>(folded, 0, 0, 100, 20);
    auto& below = Place<CountingControl>(folded, 0, 5, 100, 20);
    auto& belowsChild = Place<CountingControl>(below, 0, 0, 50, 10);
    TPanel& narrow = Place<TPanel>(Form, 0, 60, 50, 50, "pnlNarrow");
    auto& beside = Place<CountingControl>(narrow, 60, 0, 40, 20);
    auto& across = Place<CountingControl>(narrow, 40, 0, 40, 20);
    Form.Show();
    (void)Form.Picture();
    EXPECT_GE(onItsLine.Paints, 1) << "its top line shows on the folded panel's";
    EXPECT_GE(across.Paints, 1);
    EXPECT_EQ(below.Paints, 0);
    EXPECT_EQ(belowsChild.Paints, 0);
    EXPECT_EQ(beside.Paints, 0);
}

} // namespace
