/*
 * Checks how fonts are adapted to a screen whose resolution is not the standard one: first one
 * font at a time through a table of cases, then over a small tree of nested controls. Each test
 * passes in its own made-up screen, so the real display's resolution plays no part. The tree is
 * built afresh for every test because the adjustment rewrites its fonts in place.
 */
#include "forms/font_adjustment.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/panel.h"

#include <gtest/gtest.h>

namespace kv::forms {
namespace {

using toolkit::TFont;
using winsys::FontUnit;

winsys::ScreenInfo ScreenAt(int dots_per_inch) {
    winsys::ScreenInfo screen;
    screen.dots_per_inch = dots_per_inch;
    return screen;
}

TFont FontOf(std::string face, int size, FontUnit unit = FontUnit::points) {
    TFont font;
    font.face = std::move(face);
    font.size = size;
    font.unit = unit;
    return font;
}

// `after` is compared as a whole font, so a case also pins the unit the size ends up in.
struct AdjustCase {
    TFont before;
    bool shrink;
    int dots_per_inch;
    TFont after;
};

// The face matches whatever its letter case, and a font of another face keeps its size too.
// Shrinking takes 2 points off the sizes 10 and 12 but leaves 9 alone. A shrunk pixel size comes
// back in points, while one too small to shrink stays in pixels.
TEST(AdjustFont, SwapsTheFaceAndShrinksLargerTexts) {
    const AdjustCase cases[] = {
        {FontOf("MS Sans Serif", 10), true, 120, FontOf("Arial", 8)},
        {FontOf("ms sans serif", 12), true, 120, FontOf("Arial", 10)},
        {FontOf("MS Sans Serif", 9), true, 120, FontOf("Arial", 9)},
        {FontOf("MS Sans Serif", 12), false, 120, FontOf("Arial", 12)},
        {FontOf("Tahoma", 12), true, 120, FontOf("Tahoma", 12)},
        // 16 pixels at 120 dots per inch are 10 points; 13 pixels are 8.
        {FontOf("MS Sans Serif", 16, FontUnit::pixels), true, 120, FontOf("Arial", 8)},
        {FontOf("MS Sans Serif", 13, FontUnit::pixels), true, 120, FontOf("Arial", 13, FontUnit::pixels)},
    };
    for (const AdjustCase& c : cases) {
        TFont font = c.before;
        AdjustFont(font, c.shrink, ScreenAt(c.dots_per_inch));
        EXPECT_EQ(font, c.after) << c.before.face << " " << c.before.size;
    }
}

// A panel in a panel, a label and an edit in the inner one, all with their own fonts.
struct NestedControls {
    toolkit::TPanel outer;
    toolkit::TPanel* inner;
    toolkit::TLabel* label;
    toolkit::TEdit* edit;
    toolkit::TLabel* follower;

    NestedControls() {
        inner = &outer.Make<toolkit::TPanel>();
        label = &inner->Make<toolkit::TLabel>();
        edit = &inner->Make<toolkit::TEdit>();
        follower = &inner->Make<toolkit::TLabel>();
        // `follower` is left out on purpose: it gets no font of its own, so the test can see what
        // it takes from `inner`.
        for (toolkit::TControl* c :
             {static_cast<toolkit::TControl*>(&outer), static_cast<toolkit::TControl*>(inner),
              static_cast<toolkit::TControl*>(label), static_cast<toolkit::TControl*>(edit)}) {
            c->ParentFont = false;
            c->Font = FontOf("MS Sans Serif", 12);
        }
    }
};

TEST(AdjustFonts, ReachesNestedControlsAndKeepsEditSizes) {
    NestedControls form;
    AdjustFonts(form.outer, true, ScreenAt(120));
    EXPECT_EQ(form.outer.Font, FontOf("Arial", 12)); // the control's own font is never shrunk
    EXPECT_EQ(form.inner->Font, FontOf("Arial", 10));
    EXPECT_EQ(form.label->Font, FontOf("Arial", 10));
    // An edit gets the new face but keeps its 12 points, unlike the label beside it.
    EXPECT_EQ(form.edit->Font, FontOf("Arial", 12));
    // A label taking its parent's font shows the parent's change, shrunk once.
    EXPECT_EQ(form.follower->EffectiveFont(), FontOf("Arial", 10));
}

TEST(AdjustFonts, LeavesEverythingAloneAtTheStandardResolution) {
    NestedControls form;
    // At 96 dots per inch even the face stays, although shrinking is asked for.
    AdjustFonts(form.outer, true, ScreenAt(96));
    EXPECT_EQ(form.label->Font, FontOf("MS Sans Serif", 12));
    EXPECT_EQ(form.inner->Font, FontOf("MS Sans Serif", 12));
    EXPECT_TRUE(IsStandardDpi(ScreenAt(96)));
    EXPECT_FALSE(IsStandardDpi(ScreenAt(120)));
}

TEST(AdjustFonts, WithoutShrinkingOnlySwapsTheFace) {
    NestedControls form;
    AdjustFonts(form.outer, false, ScreenAt(144));
    EXPECT_EQ(form.label->Font, FontOf("Arial", 12));
    EXPECT_EQ(form.inner->Font, FontOf("Arial", 12));
}

} // namespace
} // namespace kv::forms
