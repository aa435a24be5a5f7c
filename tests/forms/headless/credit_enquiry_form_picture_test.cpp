// The credit enquiry form on the headless desktop: pictures of the empty
// form, of an enquiry with its paying number, account and services and of
// the history page of a long history with its scroll bars
// (pictures/credit_enquiry_form.png, credit_enquiry_form_loaded.png and
// credit_enquiry_history.png under the build folder), and what the folds
// leave of the window.
#include "forms/credit_enquiry_form_fixture.h"
#include "toolkit/rich_edit.h"
#include "winsys/image.h"
#include "winsys/picture_support.h"

#include <gtest/gtest.h>

namespace kv::testing {
namespace {

using winsys::Color;
using winsys::Image;
using winsys::Rect;

class CreditEnquiryFormPicture : public CreditEnquiryFormOffice {
protected:
    // The window picture's pixels inside a form rectangle that satisfy `wanted`.
    template <class Wanted>
    int Pixels(const Image& shot, const Rect& area, Wanted wanted) const {
        return CountClientPixels(shot, Desktop->screen(), area, wanted);
    }
    int Pixels(const Image& shot, const TControl& control, Color colour) const {
        return CountClientPixels(shot, Desktop->screen(), control.FormRect(), colour);
    }
    static bool Dark(Color c) { return c.red() < 90 && c.green() < 90 && c.blue() < 90; }
    static bool Greenish(Color c) { return c.green() > 90 && c.red() < 60 && c.blue() < 60; }
};

TEST_F(CreditEnquiryFormPicture, TheEmptyForm) {
    Form->ShowBlankText(nullptr, 0);
    const Image shot = Form->Picture();
    KeepPicture(shot, "credit_enquiry_form.png");
    const winsys::ScreenInfo screen = Desktop->screen();
    EXPECT_EQ(shot.width(), TfmSpravkaMTF::kClientWidth + 2 * screen.frameWidth);
    EXPECT_EQ(shot.height(), TfmSpravkaMTF::kClientHeight + 2 * screen.frameHeight + screen.captionHeight);

    // Nothing of the folded panels shows: the page between the calling
    // side's heading and the panel holds only the authorisation row.
    const Rect calling = Form->pnlCallingParty->FormRect();
    const Rect row = Form->pnlAuthorizeData->FormRect();
    EXPECT_EQ(row.top, calling.top + 16);
    EXPECT_EQ(Form->pnlAddInfo->FormRect().top, row.bottom + 1) << "the folded calling fields";
    EXPECT_EQ(calling.top, Form->Panel1->FormRect().top + 1) << "the folded called side";
    // No dark pixel (text) between the authorisation row and the panel, nor
    // under the services but above the money line.
    EXPECT_EQ(Pixels(shot, {row.left, row.bottom, row.right, Form->pnlAddInfo->FormRect().top}, Dark), 0);
    const Rect boxes = Form->gbServices->FormRect();
    EXPECT_EQ(Pixels(shot, {row.left, boxes.bottom, row.right, Form->pnlPayment->FormRect().top}, Dark), 0);

    // The paying number's underline, as every field's.
    const toolkit::TShape* line = Form->Underlines.back();
    EXPECT_EQ(line->Name(), "edCliPhoneUnderline");
    EXPECT_EQ(Pixels(shot, *line, Color{0x808080}), line->Width());
    EXPECT_EQ(line->Width(), Form->edCliPhone->Width());
    EXPECT_GE(Pixels(shot, *Form->edCliPhone, winsys::colors::kWhite), (Form->edCliPhone->Width() - 1) * 20)
        << "a white field without a border, empty but for the caret";
    EXPECT_TRUE(Form->btnInfo->Showing()) << "no blank decides yet";
}

TEST_F(CreditEnquiryFormPicture, AnEnquiryWithItsPayingNumberAccountAndServices) {
    Enquiry->SetCliPhone(kPayer);
    ASSERT_TRUE(Enquiry->SetServices("W1,N2"));
    ASSERT_TRUE(Enquiry->SetSLNotes("W1"));
    Enquiry->ShowForm(0);
    ASSERT_EQ(Enquiry->GetAccountState(), blank::asViewOnly);
    EXPECT_EQ(Focused(), "edCliPhone") << "shown for the first time";
    Alt("у"_w[0]); // on to the services, as the operator goes

    const Image shot = Form->Picture();
    KeepPicture(shot, "credit_enquiry_form_loaded.png");
    EXPECT_EQ(Form->edCliPhone->Text(), kPayer);
    EXPECT_GT(Pixels(shot, Form->edCliPhone->FormRect(), Greenish), 0) << "a known number: green";
    EXPECT_GT(Pixels(shot, Form->imgAdditionalInfo->FormRect(), Dark), 200) << "the account's text";
    EXPECT_GT(Pixels(shot, *Form->lbxServices, winsys::colors::kBlack), 0);
    EXPECT_GT(Pixels(shot, *Form->lbxSLNotes, winsys::colors::kBlack), 0);
    EXPECT_TRUE(Form->btnInfo->Showing());
    EXPECT_GT(Pixels(shot, Form->btnInfo->FormRect(), Dark), 0) << "its caption";
}

// A history longer and wider than its page: both bars show, the last lines
// are in view, and the wheel, the thumb and the arrows move the view.
TEST_F(CreditEnquiryFormPicture, ALongHistoryShowsBothScrollBarsAndScrolls) {
    for (int i = 0; i < 40; ++i)
        Enquiry->GetHistory().Add(i == 30
                                      ? "Изменено: услуги W1, N2, X3, Y4; отметки W1; телефоны 4951234567, "
                                        "4957654321, 4959876543"_w
                                      : "Изменен"_w,
                                  At(2024, 3, 5 + i / 10, 9, i, 0));
    Enquiry->ShowForm(0);
    Form->Perform(forms::kNextPageMessage, 0, 0);
    Form->Perform(forms::kNextPageMessage, 0, 0);
    ASSERT_EQ(Form->pcPages->ActivePage(), Form->tsHistory);
    const toolkit::TRichEdit& history = *Form->edHistory;
    const Image shot = Form->Picture();
    KeepPicture(shot, "credit_enquiry_history.png");

    const toolkit::TScrollBar& down = history.ScrollArea().Vertical();
    const toolkit::TScrollBar& across = history.ScrollArea().Horizontal();
    ASSERT_TRUE(down.Showing());
    ASSERT_TRUE(across.Showing());
    const int lines = static_cast<int>(history.Lines().size());
    EXPECT_EQ(history.TopLine(), lines - history.VisibleLines()) << "the last lines in view";
    EXPECT_EQ(down.Position(), history.TopLine());
    EXPECT_TRUE(across.CanScroll()) << "the long line is wider than the page";
    // Drawn: the arrows' black triangles, and the thumb at the bottom of the track.
    EXPECT_GT(Pixels(shot, down, winsys::colors::kBlack), 2 * 16 - 1);
    EXPECT_GT(Pixels(shot, across, winsys::colors::kBlack), 2 * 16 - 1);
    const Rect thumb = down.ThumbRect().offset(down.FormRect().left, down.FormRect().top);
    EXPECT_EQ(thumb.bottom, down.FormRect().bottom - toolkit::TScrollBar::kThickness);

    const auto at = [&](const TControl& control, winsys::Point point) {
        const Rect r = control.FormRect();
        return Form->ClientToScreen({r.left + point.x, r.top + point.y});
    };
    Screen.mouseWheel(at(history, {40, 40}), winsys::kWheelNotch);
    Screen.deliverInput();
    EXPECT_EQ(history.TopLine(), lines - history.VisibleLines() - 3) << "three lines a notch";
    const winsys::Point grip{8, down.ThumbRect().top + 2};
    Screen.mouseDown(at(down, grip));
    Screen.mouseMove(at(down, {8, 0}));
    Screen.mouseUp(at(down, {8, 0}));
    Screen.deliverInput();
    EXPECT_EQ(history.TopLine(), 0) << "the thumb dragged to the top";
    Screen.click(at(across, {across.Width() - 8, 8}));
    Screen.deliverInput();
    EXPECT_GT(history.ScrollX(), 0);
    KeepPicture(Form->Picture(), "credit_enquiry_history_scrolled.png");
}

} // namespace
} // namespace kv::testing
