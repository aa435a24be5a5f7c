// The module's own panel templates, one for each screen width, filled with
// an account's values and drawn by the real library as the credit form's
// panel on a screen of that width: everything they show fits the panel, no
// line cut at its bottom or right edge. Pictures of the form on each screen
// (pictures/info_panel_template_<width>.png under the build folder).
#include "callorder/call_order_blank.h"
#include "forms/credit_enquiry_form_fixture.h"
#include "forms/info_panel.h"
#include "platform/platform.h"
#include "winsys/picture_support.h"
#include "winsys/posix/headless_desktop.h"

#include <gtest/gtest.h>
#include <string>

namespace kv::testing {
namespace {

using winsys::ScreenInfo;

// An enquiry whose panel template is the module's own for a screen width, as
// the module finds it by its file name.
class tTemplatedEnquiry : public tCreditSpravkaMTF {
public:
    tTemplatedEnquiry(std::uint32_t hostRef, std::int32_t high, std::int32_t low, int screenWidth)
        : tCreditSpravkaMTF(hostRef, 0, high, low), ScreenWidth(screenWidth) {}
    std::string LoadInfoTemplate() override {
        const std::string module = platform::extractFileDir(platform::moduleFilePath()) + "pt_Kolvane.dll";
        return callorder::ReadInfoTemplate(module, ScreenWidth);
    }

private:
    int ScreenWidth;
};

// An account's owner and installation place as the office tells them.
struct tAccountValues {
    const char* What;
    std::string_view Owner, Street, House, Flat;
};

class InfoPanelTemplateFit : public CreditOffice {
protected:
    InfoPanelTemplateFit() {
        plugin::Descriptor().BlankClass = &tCreditSpravkaMTFClass::Class();
        S.Office().Directory.Currencies = {{3, std::string("руб."_w)}};
        S.Office().Blanks[kHostRef].OrderNo = 4217;
        S.Office().Blanks[kHostRef].OrderTime = At(2024, 3, 5, 9, 7, 0);
        host::Account& a = Payer();
        a.Balance = Units(12'507'500);
        a.Type = 1;
        a.AccountId = "4951234567-01";
        a.City = std::string("Москва"_w);
        a.PlaceInfo = std::string("АТС-234, кросс 5"_w);
    }
    void Give(const tAccountValues& values) {
        host::Account& a = Payer();
        a.Owner = values.Owner;
        a.Street = values.Street;
        a.House = values.House;
        a.Flat = values.Flat;
    }
};

TEST_F(InfoPanelTemplateFit, WhatEachScreensTemplateShowsFitsThePanel) {
    const tAccountValues accounts[] = {
        {"typical", "Петров Иван Сергеевич"_w, "ул. Садовая"_w, "12", "34"},
        {"long", "Константинопольская Александра Владимировна"_w, "Большая Переяславская ул."_w, "112",
         "1034"},
    };
    const ScreenInfo screens[] = {
        {800, 600, 96, 3, 3, 19}, {1024, 768, 96, 3, 3, 19}, {1280, 1024, 96, 3, 3, 19}};
    for (const ScreenInfo& screen : screens)
        for (const tAccountValues& account : accounts) {
            SCOPED_TRACE(std::to_string(screen.width) + ", " + account.What + " values");
            Give(account);
            winsys::HeadlessDesktop desktop;
            desktop.setScreen(screen);
            toolkit::TApplication app{desktop};
            const auto form = forms::TfmCustomMTF::Create<TfmCreditEnquiryTest>(app);
            const auto blank = std::make_shared<tTemplatedEnquiry>(kHostRef, kTarHigh, kTarLow, screen.width);
            blank->AfterCreate(false);
            blank->SetCliPhone(kPayer);
            form->BindBlank(blank.get());
            const std::string page = form->GetInfoPanelText();
            ASSERT_NE(page.find("font-size"), std::string::npos) << "the module's own template";
            EXPECT_NE(page.find(std::string(account.Owner)), std::string::npos);
            EXPECT_NE(page.find("АТС-234"_w), std::string::npos);
            if (account.What == std::string_view("typical"))
                KeepPicture(form->Picture(), "info_panel_template_" + std::to_string(screen.width) + ".png");

            // The same page drawn as wide as the panel but with room below,
            // where nothing it holds is cut.
            const toolkit::TImage& shown = *form->imgAdditionalInfo;
            toolkit::TForm probe{app};
            toolkit::TImage& tall = probe.Make<toolkit::TImage>();
            tall.SetBounds(0, 0, shown.Width(), 4 * shown.Height());
            const auto library = forms::THtmlLibrary::LoadBesideModule(desktop);
            forms::TInfoPanel(tall, library.get()).RenderInfoPanel(page);
            const winsys::Rect ink = tall.Picture().boundsOfNot(winsys::Color{0xFFFFC0});
            EXPECT_GT(ink.height(), shown.Height() / 2) << "four lines of text";
            EXPECT_LE(ink.bottom, shown.Height()) << "the panel is " << shown.Height() << " pixels high";
            EXPECT_LE(ink.right, shown.Width()) << "the panel is " << shown.Width() << " pixels wide";
            form->BindBlank(nullptr);
        }
}

} // namespace
} // namespace kv::testing
