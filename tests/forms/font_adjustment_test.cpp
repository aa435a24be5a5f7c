#include "forms/font_adjustment.h"
#include "toolkit/edit.h"
#include "toolkit/label.h"
#include "toolkit/panel.h"

#include <gtest/gtest.h>

namespace kv::forms {
namespace {

using toolkit::TFont;
using winsys::FontUnit;

winsys::ScreenInfo ScreenAt(int dotsPerInch) {
    winsys::ScreenInfo screen;
    screen.dotsPerInch = dotsPerInch;
    return screen;
}

TFont FontOf(std::string face, int size, FontUnit unit = FontUnit::Points) {
    TFont font;
    font.face = std::move(face);
    font.size = size;
    font.unit = unit;
    return font;
}

struct AdjustCase {
    TFont Before;
    bool Shrink;
    int DotsPerInch;
    TFont After;
};

TEST(AdjustFont, SwapsTheFaceAndShrinksLargerTexts) {
    const AdjustCase cases[] = {
        {FontOf("MS Sans Serif", 10), true, 120, FontOf("Arial", 8)},
        {FontOf("ms sans serif", 12), true, 120, FontOf("Arial", 10)},
        {FontOf("MS Sans Serif", 9), true, 120, FontOf("Arial", 9)},
        {FontOf("MS Sans Serif", 12), false, 120, FontOf("Arial", 12)},
        {FontOf("Tahoma", 12), true, 120, FontOf("Tahoma", 12)},
        // 16 pixels at 120 dots per inch are 10 points; 13 pixels are 8.
        {FontOf("MS Sans Serif", 16, FontUnit::Pixels), true, 120, FontOf("Arial", 8)},
        {FontOf("MS Sans Serif", 13, FontUnit::Pixels), true, 120, FontOf("Arial", 13, FontUnit::Pixels)},
    };
    for (const AdjustCase& c : cases) {
        TFont font = c.Before;
        AdjustFont(font, c.Shrink, ScreenAt(c.DotsPerInch));
        EXPECT_EQ(font, c.After) << c.Before.face << " " << c.Before.size;
    }
}

// A panel in a panel, a label and an edit in the inner one, all with their own fonts.
struct NestedControls {
    toolkit::TPanel Outer;
    toolkit::TPanel* Inner;
    toolkit::TLabel* Label;
    toolkit::TEdit* Edit;
    toolkit::TLabel* Follower;

    NestedControls() {
        Inner = &Outer.Make<toolkit::TPanel>();
        Label = &Inner->Make<toolkit::TLabel>();
        Edit = &Inner->Make<toolkit::TEdit>();
        Follower = &Inner->Make<toolkit::TLabel>();
        for (toolkit::TControl* c :
             {static_cast<toolkit::TControl*>(&Outer), static_cast<toolkit::TControl*>(Inner),
              static_cast<toolkit::TControl*>(Label), static_cast<toolkit::TControl*>(Edit)}) {
            c->ParentFont = false;
            c->SetFont(FontOf("MS Sans Serif", 12));
        }
    }
};

TEST(AdjustFonts, ReachesNestedControlsAndKeepsEditSizes) {
    NestedControls form;
    AdjustFonts(form.Outer, true, ScreenAt(120));
    EXPECT_EQ(form.Outer.Font(), FontOf("Arial", 12)); // the control's own font is never shrunk
    EXPECT_EQ(form.Inner->Font(), FontOf("Arial", 10));
    EXPECT_EQ(form.Label->Font(), FontOf("Arial", 10));
    EXPECT_EQ(form.Edit->Font(), FontOf("Arial", 12));
    // A label taking its parent's font shows the parent's change, shrunk once.
    EXPECT_EQ(form.Follower->EffectiveFont(), FontOf("Arial", 10));
}

TEST(AdjustFonts, LeavesEverythingAloneAtTheStandardResolution) {
    NestedControls form;
    AdjustFonts(form.Outer, true, ScreenAt(96));
    EXPECT_EQ(form.Label->Font(), FontOf("MS Sans Serif", 12));
    EXPECT_EQ(form.Inner->Font(), FontOf("MS Sans Serif", 12));
    EXPECT_TRUE(IsStandardDpi(ScreenAt(96)));
    EXPECT_FALSE(IsStandardDpi(ScreenAt(120)));
}

TEST(AdjustFonts, WithoutShrinkingOnlySwapsTheFace) {
    NestedControls form;
    AdjustFonts(form.Outer, false, ScreenAt(144));
    EXPECT_EQ(form.Label->Font(), FontOf("Arial", 12));
    EXPECT_EQ(form.Inner->Font(), FontOf("Arial", 12));
}

} // namespace
} // namespace kv::forms
