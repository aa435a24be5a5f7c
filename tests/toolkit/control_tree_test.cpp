// The control tree on either system: names, anchors, scaling, inherited
// colours and fonts, and enabling that follows the parent.
#include "toolkit/edit.h"
#include "toolkit/form.h"
#include "toolkit/label.h"
#include "toolkit/panel.h"
#include "winsys/desktop.h"

#include <gtest/gtest.h>

namespace {

using namespace kv::toolkit;

// Gives each test a fresh form of 400 by 300 with a panel at (10, 10), which holds an edit and a
// label. SetBounds takes left, top, width and height relative to the parent, and the expected
// numbers below build on these.
class ControlTree : public ::testing::Test {
protected:
    ControlTree() {
        Form.SetClientSize(400, 300);
        Panel.SetName("pnlMain");
        Panel.SetBounds(10, 10, 380, 200);
        Edit.SetName("edCliPhone");
        Edit.SetBounds(20, 30, 100, 21);
        Label.SetName("lblPhone");
        Label.SetBounds(20, 5, 100, 16);
    }
    // Members are built in the order declared and destroyed in reverse. The application needs the
    // desktop and the form needs the application, so this order must stay.
    std::unique_ptr<kv::winsys::Desktop> Desktop = kv::winsys::makeDesktop();
    TApplication App{*Desktop};
    TForm Form{App};
    TPanel& Panel = Form.Make<TPanel>();
    TEdit& Edit = Panel.Make<TEdit>();
    TLabel& Label = Panel.Make<TLabel>();
};

TEST_F(ControlTree, NamesAndPlacesOnTheForm) {
    EXPECT_EQ(Form.FindComponent("edCliPhone"), &Edit);
    EXPECT_EQ(Form.FindComponent("nothing"), nullptr);
    EXPECT_EQ(Edit.OwnerForm(), &Form);
    // The panel's (10, 10) is added to the edit's (20, 30), and 100 by 21 then gives the right and
    // bottom edges 130 and 61.
    EXPECT_EQ(Edit.FormRect(), (Rect{30, 40, 130, 61}));
    EXPECT_EQ(Form.ControlAt({35, 45}), &Edit);
    EXPECT_EQ(Form.ControlAt({300, 150}), &Panel);
    // A control's right and bottom edges lie just outside it.
    struct Hit {
        Point At;
        TControl* Under;
    };
    for (const Hit& h :
         {Hit{{30, 40}, &Edit}, Hit{{129, 60}, &Edit}, Hit{{130, 50}, &Panel}, Hit{{80, 61}, &Panel},
          Hit{{389, 209}, &Panel}, Hit{{390, 100}, &Form}, Hit{{100, 210}, &Form}})
        EXPECT_EQ(Form.ControlAt(h.At), h.Under) << h.At.x << "," << h.At.y;
}

TEST_F(ControlTree, AnchorsFollowTheParentsNewSize) {
    TEdit& stretched = Panel.Make<TEdit>();
    stretched.SetBounds(10, 100, 360, 21);
    stretched.SetAnchors(akLeft | akTop | akRight);
    TEdit& corner = Panel.Make<TEdit>();
    corner.SetBounds(300, 170, 70, 21);
    corner.SetAnchors(akRight | akBottom);
    // The panel grows by 100 across and 50 down. An edge anchored to the right or bottom moves by
    // that much, so the stretched edit's right edge goes from 370 to 470 while its left stays at
    // 10.
    Panel.SetBounds(10, 10, 480, 250);
    EXPECT_EQ(stretched.BoundsRect(), (Rect{10, 100, 470, 121}));
    EXPECT_EQ(corner.BoundsRect(), (Rect{400, 220, 470, 241}));
    EXPECT_EQ(Edit.BoundsRect(), (Rect{20, 30, 120, 51})) << "left and top anchors keep their place";
}

TEST_F(ControlTree, ScalingAWholeFormScalesBoundsFontsAndClientSize) {
    Edit.ParentFont = false;
    Edit.SetFont({.size = 8});
    Panel.SetAnchors(akLeft | akTop | akRight | akBottom);
    // With these anchors the edit would also shift as the panel grows, if scaling went through the
    // ordinary resize. Its left edge must be 20 * 3 / 2 = 30 and nothing more.
    Edit.SetAnchors(akRight | akBottom);
    Form.ScaleBy(3, 2);
    EXPECT_EQ(Form.Width(), 600);
    EXPECT_EQ(Panel.BoundsRect(), (Rect{15, 15, 585, 315}));
    EXPECT_EQ(Edit.BoundsRect(), (Rect{30, 45, 180, 76})) << "scaled once, not moved by its anchors as well";
    EXPECT_EQ(Edit.Font().size, 12);
    Form.ScaleBy(1, 0); // refused, not a division by zero
    EXPECT_EQ(Form.Width(), 600);
}

TEST_F(ControlTree, ScalingKeepsNeighboursAndTheFormsEdgesTouching) {
    // A drop shadow along the right and bottom edges, as on a dialog made for
    // 1024 pixels shown on an 800-pixel screen: scaled sizes alone would round
    // each strip down and leave a gap between it and the edge.
    Form.SetClientSize(393, 172);
    Panel.SetBounds(0, 0, 389, 166);
    TPanel& right = Form.Make<TPanel>();
    right.SetBounds(389, 0, 4, 166);
    TPanel& bottom = Form.Make<TPanel>();
    bottom.SetBounds(0, 166, 393, 6);
    // The factor is 0.78125, so the edge at 389 goes to 303.9 and is cut to 303, and the form's
    // 393 goes to 307. The right strip has to fill 303 to 307, four pixels, although its own width
    // of 4 scales to just 3.
    Form.ScaleBy(800, 1024);
    EXPECT_EQ(Form.Width(), 307);
    EXPECT_EQ(Form.Height(), 134);
    EXPECT_EQ(Panel.BoundsRect(), (Rect{0, 0, 303, 129}));
    EXPECT_EQ(right.BoundsRect(), (Rect{303, 0, 307, 129}));
    EXPECT_EQ(bottom.BoundsRect(), (Rect{0, 129, 307, 134}));
}

TEST_F(ControlTree, ColoursAndFontsComeFromTheParentWhenAsked) {
    Panel.SetColor({0xFFFFB0});
    EXPECT_EQ(Label.EffectiveColor(), (Color{0xFFFFB0})) << "a label takes its parent's colour";
    EXPECT_EQ(Edit.EffectiveColor(), kv::winsys::colors::kWhite);
    TFont large = Form.Font();
    large.size = 16;
    Form.SetFont(large);
    // The size set on the form reaches the label through the panel between them.
    EXPECT_EQ(Label.EffectiveFont().size, 16);
    Label.ParentFont = false;
    // Once cut off from its parent the label uses its own font, which was not set and so has the
    // default size.
    EXPECT_EQ(Label.EffectiveFont().size, kv::winsys::Font{}.size);
}

TEST_F(ControlTree, ADisabledOrHiddenParentTakesItsChildrenOutOfFocus) {
    EXPECT_TRUE(Edit.CanFocus());
    Panel.SetEnabled(false);
    // The edit keeps its own flag, and the parent's state shows only in the effective one. That
    // way enabling the panel again needs no repair of its children.
    EXPECT_TRUE(Edit.Enabled());
    EXPECT_FALSE(Edit.EffectivelyEnabled());
    EXPECT_FALSE(Edit.CanFocus());
    // Enabled again first, so that the checks below fail the focus for being hidden and not for
    // being disabled.
    Panel.SetEnabled(true);
    Panel.SetVisible(false);
    EXPECT_FALSE(Edit.Showing());
    EXPECT_FALSE(Edit.SetFocus());
    EXPECT_FALSE(Label.CanFocus()) << "a label never takes the keyboard";
}

TEST(HotKeys, CaptionMarksAreFoundAndStripped) {
    EXPECT_EQ(HotKeyOf("&1.Dial"), '1');
    // The key comes back in upper case whatever the caption has.
    EXPECT_EQ(HotKeyOf("Save &as"), 'A');
    EXPECT_EQ(HotKeyOf("R&&D"), 0) << "a doubled mark is an ampersand";
    // A mark at the very end has no character after it and so gives no key.
    EXPECT_EQ(HotKeyOf("end&"), 0);
    // A doubled mark shrinks to one ampersand and a single one disappears, leaving the letter it
    // marked.
    EXPECT_EQ(StripHotKey("R&&D &Lab"), "R&D Lab");
}

} // namespace
