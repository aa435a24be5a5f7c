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

// A form 400 by 300 holds a panel, and the panel holds an edit and a label, so each test has two
// levels of parents to look through.
class ControlTree : public ::testing::Test {
protected:
    ControlTree() {
        form.SetClientSize(400, 300);
        panel.Name = "pnlMain";
        panel.SetBounds(10, 10, 380, 200);
        edit.Name = "edCliPhone";
        edit.SetBounds(20, 30, 100, 21);
        label.Name = "lblPhone";
        label.SetBounds(20, 5, 100, 16);
    }
    // The order of these members matters: each is built from the ones above it and destroyed
    // before them.
    std::unique_ptr<kv::winsys::Desktop> desktop = kv::winsys::makeDesktop();
    TApplication app{*desktop};
    TForm form{app};
    TPanel& panel = form.Make<TPanel>();
    TEdit& edit = panel.Make<TEdit>();
    TLabel& label = panel.Make<TLabel>();
};

TEST_F(ControlTree, NamesAndPlacesOnTheForm) {
    EXPECT_EQ(form.FindComponent("edCliPhone"), &edit);
    EXPECT_EQ(form.FindComponent("nothing"), nullptr);
    EXPECT_EQ(edit.OwnerForm(), &form);
    // The panel's corner (10, 10) is added to the edit's (20, 30), giving (30, 40); its size of
    // 100 by 21 gives the other corner.
    EXPECT_EQ(edit.FormRect(), (Rect{30, 40, 130, 61}));
    // The point lies in both the panel and the edit, and the innermost control is the answer.
    EXPECT_EQ(form.ControlAt({35, 45}), &edit);
    EXPECT_EQ(form.ControlAt({300, 150}), &panel);
}

TEST_F(ControlTree, AnchorsFollowTheParentsNewSize) {
    TEdit& stretched = panel.Make<TEdit>();
    stretched.SetBounds(10, 100, 360, 21);
    stretched.Anchors = akLeft | akTop | akRight;
    TEdit& corner = panel.Make<TEdit>();
    corner.SetBounds(300, 170, 70, 21);
    corner.Anchors = akRight | akBottom;
    // The panel grows by 100 across and 50 down. The stretched edit moves only its right edge,
    // from 370 to 470, while the corner one keeps its size and moves by both amounts.
    panel.SetBounds(10, 10, 480, 250);
    EXPECT_EQ(stretched.BoundsRect(), (Rect{10, 100, 470, 121}));
    EXPECT_EQ(corner.BoundsRect(), (Rect{400, 220, 470, 241}));
    EXPECT_EQ(edit.BoundsRect(), (Rect{20, 30, 120, 51})) << "left and top anchors keep their place";
}

TEST_F(ControlTree, ScalingAWholeFormScalesBoundsFontsAndClientSize) {
    edit.ParentFont = false;
    edit.Font.size = 8;
    panel.Anchors = akLeft | akTop | akRight | akBottom;
    edit.Anchors = akRight | akBottom;
    // Scaling enlarges the parents too, which would normally set the anchors to work; the edit is
    // anchored right and bottom to show that this does not happen here.
    form.ScaleBy(3, 2);
    EXPECT_EQ(form.Width(), 600);
    EXPECT_EQ(panel.BoundsRect(), (Rect{15, 15, 585, 315}));
    EXPECT_EQ(edit.BoundsRect(), (Rect{30, 45, 180, 76})) << "scaled once, not moved by its anchors as well";
    EXPECT_EQ(edit.Font.size, 12);
    form.ScaleBy(1, 0); // refused, not a division by zero
    EXPECT_EQ(form.Width(), 600);
}

TEST_F(ControlTree, ScalingKeepsNeighboursAndTheFormsEdgesTouching) {
    // A drop shadow along the right and bottom edges, as on a dialog made for
    // 1024 pixels shown on an 800-pixel screen: scaled sizes alone would round
    // each strip down and leave a gap between it and the edge.
    form.SetClientSize(393, 172);
    panel.SetBounds(0, 0, 389, 166);
    TPanel& right = form.Make<TPanel>();
    right.SetBounds(389, 0, 4, 166);
    TPanel& bottom = form.Make<TPanel>();
    bottom.SetBounds(0, 166, 393, 6);
    // Edges are scaled and rounded down, and sizes follow from them: 389 becomes 303 and 393
    // becomes 307, so the right strip stays 4 wide. Scaling its width alone would give 3 and end
    // at 306.
    form.ScaleBy(800, 1024);
    EXPECT_EQ(form.Width(), 307);
    EXPECT_EQ(form.Height(), 134);
    EXPECT_EQ(panel.BoundsRect(), (Rect{0, 0, 303, 129}));
    EXPECT_EQ(right.BoundsRect(), (Rect{303, 0, 307, 129}));
    EXPECT_EQ(bottom.BoundsRect(), (Rect{0, 129, 307, 134}));
}

TEST_F(ControlTree, ColoursAndFontsComeFromTheParentWhenAsked) {
    panel.SetColor({0xFFFFB0});
    EXPECT_EQ(label.EffectiveColor(), (Color{0xFFFFB0})) << "a label takes its parent's colour";
    EXPECT_EQ(edit.EffectiveColor(), kv::winsys::colors::white);
    // Set on the form and read on the label, so the font has to pass through the panel.
    form.Font.size = 16;
    EXPECT_EQ(label.EffectiveFont().size, 16);
    label.ParentFont = false;
    EXPECT_EQ(label.EffectiveFont().size, kv::winsys::Font{}.size);
}

TEST_F(ControlTree, ADisabledOrHiddenParentTakesItsChildrenOutOfFocus) {
    EXPECT_TRUE(edit.CanFocus());
    panel.SetEnabled(false);
    // Enabled() reports the control's own flag, which the parent leaves alone;
    // EffectivelyEnabled() takes the parents into account.
    EXPECT_TRUE(edit.Enabled());
    EXPECT_FALSE(edit.EffectivelyEnabled());
    EXPECT_FALSE(edit.CanFocus());
    // Enabled again first, so that hiding is the only reason left for refusing focus.
    panel.SetEnabled(true);
    panel.SetVisible(false);
    EXPECT_FALSE(edit.Showing());
    EXPECT_FALSE(edit.SetFocus());
    EXPECT_FALSE(label.CanFocus()) << "a label never takes the keyboard";
}

TEST(HotKeys, CaptionMarksAreFoundAndStripped) {
    // The key comes back in upper case whatever the caption has, and 0 means none, as for a mark
    // with no character after it.
    EXPECT_EQ(HotKeyOf("&1.Dial"), '1');
    EXPECT_EQ(HotKeyOf("Save &as"), 'A');
    EXPECT_EQ(HotKeyOf("R&&D"), 0) << "a doubled mark is an ampersand";
    EXPECT_EQ(HotKeyOf("end&"), 0);
    EXPECT_EQ(StripHotKey("R&&D &Lab"), "R&D Lab");
}

} // namespace
