// The credit enquiry's default panel page with an account's values, drawn by
// the real library as the operator sees it, and the panel without the library.
#include "credit/credit_enquiry_blank.h"
#include "forms/info_panel.h"
#include "rtl/cp1251.h"
#include "toolkit/panel.h"
#include "toolkit/scripted/form_fixture.h"
#include "winsys/picture_support.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>

namespace kv::forms {
namespace {

using namespace kv::literals;

// The page with each macro replaced by a sample value; longer names first so
// that none is taken for the start of another.
std::string WithSampleValues(std::string page) {
    // The page is in code page 1251, so Cyrillic values are converted by _w, while plain ASCII
    // ones are the same bytes either way.
    const std::pair<std::string_view, std::string_view> values[] = {
        {"%Account_Currency[]", "руб."_w},
        {"%Account_Status", "ПРОСМОТР"_w},
        {"%Account_Type", "кредитный"_w},
        {"%Account_Summ", "1 250.75"},
        {"%Account_ID", "4952345678-01"},
        {"%Account_Group", "Население"_w},
        {"%Account_Info", "Льгота: ветеран труда"_w},
        {"%Account_FIO", "Петров Иван Сергеевич"_w},
        {"%GTS_City", "Москва"_w},
        {"%GTS_Street", "ул. Садовая"_w},
        {"%GTS_House", "12"},
        {"%GTS_Flat", "34"},
        {"%GTS_Info", "АТС-234, кросс 5"_w},
    };
    // The search goes on behind the inserted value, so a replacement is never scanned again and
    // differing lengths do no harm. "%Account_ID" found at 10 becomes 13 characters, and the next
    // search starts at 23.
    for (const auto& [macro, value] : values)
        for (std::size_t at = page.find(macro); at != std::string::npos;
             at = page.find(macro, at + value.size()))
            page.replace(at, macro.size(), value);
    return page;
}

// Lays out an image inside a panel on a form. The tests draw into the image through TInfoPanel and
// check the image's own picture, while the saved file shows the entire form.
class InfoPanelPicture : public toolkit::test::FormFixture {
protected:
    InfoPanelPicture() {
        // The form leaves 5 pixels around the 440 by 120 panel, and the image fills that panel
        // completely.
        Form.SetClientSize(450, 130);
        toolkit::TPanel& pnlAddInfo = Place<toolkit::TPanel>(Form, 5, 5, 440, 120, "pnlAddInfo");
        Image = &Place<toolkit::TImage>(pnlAddInfo, 0, 0, 440, 120, "imgAdditionalInfo");
    }
    void Save(const char* name) {
        // The form is shown first so that there is a window to take the picture of.
        Form.Show();
        kv::testing::KeepPicture(Form.Picture(), name);
    }
    // Set by the constructor to the image placed on the form; it is only borrowed here.
    toolkit::TImage* Image = nullptr;
};

TEST_F(InfoPanelPicture, TheCreditEnquirysDefaultPageWithAnAccount) {
    // The blank serves only as the source of its default template; the account's values come from
    // the table above.
    credit::tCreditSpravkaMTF blank(0, 0, -1, -1);
    const std::string page = WithSampleValues(blank.GetDefaultInfoTemplate());
    // A macro that has no sample value would leave its percent sign behind and stop the test
    // before anything is drawn. The page is converted to UTF-8 so that the failure message can be
    // read.
    ASSERT_EQ(page.find('%'), std::string::npos) << cp1251::toUtf8(page);
    // The panel receives a plain pointer, so the library is declared first and outlives it.
    const auto library = THtmlLibrary::LoadBesideModule(App.Desktop());
    TInfoPanel panel(*Image, library.get());
    panel.RenderInfoPanel(page);
    Save("info_panel_credit_enquiry.png");

    const winsys::Image& picture = Image->Picture();
    const winsys::Color yellow{0xFFFFC0};
    EXPECT_EQ(picture.pixel(0, 0), yellow);
    // This point lies outside the 440 by 120 control, so the picture has to be larger than what
    // the panel shows, with the page's background reaching that far.
    EXPECT_EQ(picture.pixel(445, 130), yellow);
    // Six lines of 16-pixel text from 3 pixels above the panel's top.
    const winsys::Rect text = picture.boundsOfNot(yellow);
    EXPECT_LE(text.left, 3);
    EXPECT_LE(text.top, 3);
    // Five lines would end at about 5 * 16 - 3 = 77, so ink below that proves a sixth line. The
    // upper limit of 120 is the panel's height.
    EXPECT_GT(text.bottom, 5 * 16 - 3);
    EXPECT_LT(text.bottom, 6 * 20);
    EXPECT_LT(text.right, 440) << "every line fits the panel";
}

TEST_F(InfoPanelPicture, APageWithATable) {
    const auto library = THtmlLibrary::LoadBesideModule(App.Desktop());
    TInfoPanel panel(*Image, library.get());
    panel.RenderInfoPanel(
        "<html><head><style>body { background-color: #FFFFC0; font-family: Verdana; font-size: 12px;"
        " margin: 3px 0px 0px 4px }</style></head><body>"
        "<center><b>Счет 4952345678</b></center>"
        "<table border=1 cellspacing=0 cellpadding=3 width=100% bordercolor=#2F6DFF>"
        "<tr bgcolor=#7297CE><th><font color=white>Услуга</font></th><th><font "
        "color=white>Сумма</font></th></tr>"
        "<tr><td>Справка о&nbsp;задолженности по&nbsp;счету</td><td align=right>25.00</td></tr>"
        "<tr><td bgcolor=#D4D0C8><i>Итого</i></td><td align=right><b>25.00</b></td></tr></table>"
        "<font color=red>Внимание:</font> <u>кредит исчерпан</u></body></html>"_w);
    Save("info_panel_table.png");
    const winsys::Image& picture = Image->Picture();
    // The header row's colour under its cells, and the sheet's background below the table.
    const winsys::Rect header = picture.boundsOfNot(winsys::Color{0xFFFFC0});
    // The page's left margin is 4 pixels, so the table's border may start no further right.
    EXPECT_LE(header.left, 4);
    // The header's exact height depends on the font, so one column is searched downwards until the
    // colour turns up.
    bool headerColour = false;
    for (int y = 0; y < 60 && !headerColour; ++y)
        headerColour = picture.pixel(200, y) == winsys::Color{0x7297CE};
    EXPECT_TRUE(headerColour);
    EXPECT_EQ(picture.pixel(430, 125), (winsys::Color{0xFFFFC0}));
}

TEST_F(InfoPanelPicture, TheErrorLineWithoutTheLibrary) {
    // Without a library the panel draws a line of its own instead of the page. The background is
    // then white, not the template's yellow, which is why the ink is measured against white.
    TInfoPanel panel(*Image, nullptr);
    panel.RenderInfoPanel("x");
    Save("info_panel_without_library.png");
    const winsys::Rect text = Image->Picture().boundsOfNot(winsys::colors::kWhite);
    EXPECT_EQ(text.left, 0);
    EXPECT_EQ(text.top, 0);
    // Ink less than 12 pixels high leaves room for a single small line only.
    EXPECT_LT(text.bottom, 12);
}

} // namespace
} // namespace kv::forms
