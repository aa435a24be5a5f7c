// The base blank form on the headless desktop: pictures of a bound credit
// enquiry's main and history pages (pictures/blank_form_main.png and
// pictures/blank_form_history.png under the build folder), the annulled
// order's red symbol, and a question nobody answers, on the virtual clock.
#include "forms/blank_form_fixture.h"
#include "winsys/image.h"
#include "winsys/picture_support.h"
#include "winsys/posix/headless_desktop.h"

#include <gtest/gtest.h>

namespace kv::testing {
namespace {

using winsys::Color;
using winsys::Image;
using winsys::Rect;

// Whether any pixel of the window picture inside `area` (form client
// coordinates) has this colour.
bool HasColour(const Image& shot, const TfmCustomMTF& form, const Rect& area, Color colour) {
    return CountClientPixels(shot, form.Application().Desktop().screen(), area, colour) > 0;
}

class BlankFormPicture : public BlankFormOffice<TfmCustomMTF> {};

TEST_F(BlankFormPicture, AnEnquiryOnTheMainAndHistoryPages) {
    blank::tBlankHistory& history = Enquiry->GetHistory();
    history.Add("Создан оператором 12"_w, At(2024, 3, 5, 9, 7, 0));
    history.Add("Присоединен вызов [Канал=3,АОН=4951234567]"_w, At(2024, 3, 5, 9, 7, 41));
    history.Add("Взят оператором 15"_w, At(2024, 3, 6, 11, 30, 2));
    Enquiry->SetStatus(blank::stAnnulled);
    Enquiry->ShowForm(0);

    const Image main = Form->Picture();
    KeepPicture(main, "blank_form_main.png");
    const winsys::ScreenInfo screen = Desktop->screen();
    EXPECT_EQ(main.width(), TfmCustomMTF::kClientWidth + 2 * screen.frameWidth);
    EXPECT_FALSE(main.opaque(2, 2)) << "the caption bar is cut away";
    EXPECT_TRUE(HasColour(main, *Form, Form->lblSource->FormRect(), winsys::colors::kRed))
        << "the annulled order's symbol";
    const Rect shadow = Form->pnlBShadow->FormRect();
    EXPECT_TRUE(HasColour(main, *Form,
                          {shadow.right - 20, shadow.top + 2, shadow.right - 2, shadow.bottom - 2},
                          winsys::colors::kBlack))
        << "the drop shadow";
    EXPECT_FALSE(HasColour(main, *Form, Form->pcPages->FormRect(), winsys::colors::kNavy))
        << "no history shown";

    const Rect tabs = Form->tbsPages->FormRect();
    Screen.click(Form->ClientToScreen({tabs.left + 200, tabs.top + 10})); // " История "
    Screen.deliverInput();
    ASSERT_EQ(Form->tbsPages->TabIndex(), 2);
    EXPECT_EQ(Form->pcPages->ActivePage(), Form->tsHistory);
    const Image page = Form->Picture();
    KeepPicture(page, "blank_form_history.png");
    const Rect box = Form->edHistory->FormRect();
    EXPECT_TRUE(HasColour(page, *Form, box, winsys::colors::kNavy)) << "the day lines";
    EXPECT_TRUE(HasColour(page, *Form, box, Color{0xFFFFF0})) << "the history's own background";
}

TEST_F(BlankFormPicture, AQuestionNobodyAnswersCountsAsCancelAfterTenSeconds) {
    auto& headless = dynamic_cast<winsys::HeadlessDesktop&>(*Desktop);
    Enquiry->SetCliPhone(kPayer);
    Enquiry->ShowForm(0);
    const auto before = headless.elapsed();
    Screen.pressKey(keys::kDel); // annul, and then nothing
    Screen.deliverInput();
    EXPECT_EQ((headless.elapsed() - before).count(), TfmCustomMTF::kQuestionSeconds * 1000);
    EXPECT_EQ(Count(host::RequestCode::rqBlankAnnul), 0);
    EXPECT_EQ(Enquiry->GetStatus(), blank::stNew);
    EXPECT_EQ(Form->CurrentBlank(), Enquiry.get());
}

// Another of the module's own windows taking the activation unbinds the
// blank; a question (modal) does not, as the test above shows.
TEST_F(BlankFormPicture, AnotherOfTheModulesWindowsTakingOverUnbindsTheBlank) {
    Enquiry->ShowForm(0);
    toolkit::TForm other{App};
    other.SetClientSize(100, 60);
    other.Show();
    EXPECT_EQ(Form->CurrentBlank(), nullptr);
    EXPECT_FALSE(Form->Visible());
    EXPECT_EQ(S.Office().FormHidden, 1);
}

TEST_F(BlankFormPicture, ActivationWaitsWhileTheHostIsBusy) {
    struct Counting : TfmCustomMTF {
        explicit Counting(toolkit::TApplication& application) : TfmCustomMTF(application) {}
        void OnActivated() override { ++Activations; }
        int Activations = 0;
    };
    plugin::Descriptor().Form.reset();
    auto made = TfmCustomMTF::Create<Counting>(App);
    Counting& form = *made;
    plugin::Descriptor().Form = std::move(made);

    S.Office().Busy = 1;
    Enquiry->ShowForm(0);
    EXPECT_EQ(form.Activations, 0);
    EXPECT_GE(Count(host::RequestCode::rqHostBusy), 1);
    form.Hide();
    S.Office().Busy = 0;
    Enquiry->ShowForm(0);
    EXPECT_EQ(form.Activations, 1);
}

// Below 1024 pixels across the whole window shrinks with the screen.
TEST(BlankFormScreen, ShrinksOnANarrowScreen) {
    winsys::HeadlessDesktop desktop;
    winsys::ScreenInfo narrow;
    narrow.width = 800;
    narrow.height = 600;
    desktop.setScreen(narrow);
    toolkit::TApplication app{desktop};
    const auto form = TfmCustomMTF::Create<TfmCustomMTF>(app);
    // Multiplying before dividing matters in whole numbers: 800 / 1024 alone would be 0. The
    // height uses the ratio of the widths too.
    EXPECT_EQ(form->Width(), TfmCustomMTF::kClientWidth * 800 / 1024);
    EXPECT_EQ(form->Height(), TfmCustomMTF::kClientHeight * 800 / 1024);
    // The panel's place and width may be rounded separately when scaled, so this checks that no
    // gap opens at the right edge.
    EXPECT_EQ(form->pnlRShadow->Left() + form->pnlRShadow->Width(), form->Width());
}

} // namespace
} // namespace kv::testing
