// The call-order form on the headless desktop: pictures of the empty form
// and of a loaded order with its services, money and cost lines
// (pictures/call_order_form.png and pictures/call_order_form_loaded.png under
// the build folder), and the duplication warning nobody answers, on the
// virtual clock.
#include "forms/call_order_form_fixture.h"
#include "winsys/image.h"
#include "winsys/picture_support.h"
#include "winsys/posix/headless_desktop.h"

#include <gtest/gtest.h>

namespace kv::testing {
namespace {

using winsys::Color;
using winsys::Image;
using winsys::Rect;

class CallOrderFormPicture : public CallOrderFormOffice {
protected:
    // Pixels of the window picture inside a control that have this colour.
    int Pixels(const Image& shot, const TControl& control, Color colour) const {
        return CountClientPixels(shot, Desktop->screen(), control.FormRect(), colour);
    }

    // Strongly red pixels (text is smoothed at its edges).
    int Reddish(const Image& shot, const TControl& control) const {
        return CountClientPixels(shot, Desktop->screen(), control.FormRect(),
                                 [](Color c) { return c.red() > 180 && c.green() < 100 && c.blue() < 100; });
    }
};

TEST_F(CallOrderFormPicture, TheEmptyForm) {
    Form->ShowBlankText(nullptr, 0);
    const Image shot = Form->Picture();
    KeepPicture(shot, "call_order_form.png");
    const winsys::ScreenInfo screen = Desktop->screen();
    EXPECT_EQ(shot.width(), TfmCustomMTF5::kClientWidth + 2 * screen.frameWidth);
    EXPECT_EQ(shot.height(), TfmCustomMTF5::kClientHeight + 2 * screen.frameHeight + screen.captionHeight);
    // Placed at two fifths of the screen's width, centred in its height.
    const Rect window = Form->Handle()->bounds();
    EXPECT_EQ(window.left, screen.width * 2 / 5 - window.width() / 2);
    EXPECT_EQ(window.top, (screen.height - window.height()) / 2);
    // Every underline is one grey line under its field, as wide as it.
    ASSERT_EQ(Form->Underlines.size(), 12u);
    for (const toolkit::TShape* line : Form->Underlines) {
        EXPECT_EQ(line->Height(), 1) << line->Name();
        EXPECT_EQ(Pixels(shot, *line, Color{0x808080}), line->Width()) << line->Name();
    }
    EXPECT_GT(Pixels(shot, *Form->lblOrderPayment, Color{0xFFFFB0}), 0) << "the cost line's background";
}

TEST_F(CallOrderFormPicture, ALoadedOrderWithServicesAndItsCost) {
    const auto blank = Priced();
    blank->SetCliPhone(kPayer);
    blank->SetDestPlace("САНКТ-ПЕТЕРБУРГ"_w);
    blank->SetDestCode("812");
    blank->SetDestName("ПЕТРОВ П.П."_w);
    blank->SetDestAddress("НЕВСКИЙ ПР. 28"_w);
    ASSERT_TRUE(blank->SetSLNotes("N2"));
    ASSERT_TRUE(blank->SetServices("W1,X3"));
    blank->SetOrderDuration(300);
    blank->SetTalkDuration(125);
    blank->SetTalkStart(At(2024, 3, 5, 10, 2, 0));
    blank->TotalCost = Units(37'500);
    blank->CostAll = Units(50'000);
    blank->MaxDuration = 0;
    blank->ShowForm(0);

    const Image shot = Form->Picture();
    KeepPicture(shot, "call_order_form_loaded.png");
    EXPECT_EQ(Form->edFullSumm->Text(), "3.75");
    EXPECT_GT(Reddish(shot, *Form->edFullSumm), 0) << "money booked: red, though nothing there takes focus";
    EXPECT_EQ(Form->lblOrderPayment->Caption(), " Стоим.заказа: 1.25/5.00 (руб.). "_w);
    EXPECT_GT(Pixels(shot, *Form->lblMaxDuration, winsys::colors::kRed), 0) << "no talk left: red";
    EXPECT_GT(Pixels(shot, *Form->lblMaxDuration, winsys::colors::kWhite), 0) << "in white";
    EXPECT_GT(Pixels(shot, *Form->lbxServices, winsys::colors::kBlack), 0) << "the services' names";
}

TEST_F(CallOrderFormPicture, ADuplicationWarningNobodyAnswersCountsAsNoAfterItsTime) {
    auto& headless = dynamic_cast<winsys::HeadlessDesktop&>(*Desktop);
    const auto blank = Priced();
    blank->SetCliPhone(kPayer);
    blank->TotalCost = Units(10'000);
    blank->ShowForm(0);
    const auto before = headless.elapsed();
    Press(keys::kInsert);
    EXPECT_EQ(Form->ArchiveWarnings, 1);
    EXPECT_EQ((headless.elapsed() - before).count(),
              static_cast<std::int64_t>(TfmCustomMTF5::kDuplicateWarningSeconds) * 1000);
    EXPECT_EQ(Count(host::RequestCode::rqBlankDuplicate), 0);
    EXPECT_EQ(Form->CurrentBlank(), blank.get());
}

} // namespace
} // namespace kv::testing
