/*
 * Checks the info panel from text to pixels: plain text is framed as an HTML page, the drawing
 * library is looked for in the module's folder, and the page is drawn into the picture of an image
 * control. The drawing tests share a fixture that supplies that control; they give it and a
 * library to a panel, render, and read the picture back. Most of their checks rest on the page
 * background being 0xFFFFC0, so a pixel of another colour counts as text. With no usable library
 * the panel draws an error line on white instead.
 */
#include "forms/info_panel.h"
#include "log/log_test_support.h"
#include "log/module_log.h"
#include "platform/platform.h"
#include "rtl/cp1251.h"
#include "toolkit/panel.h"
#include "toolkit/scripted/form_fixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace kv::forms {
namespace {

using namespace kv::literals;

// The drawing tests depend on three values here: the 0xFFFFC0 background, which they treat as
// empty, the left margin of 5 and the top margin of 3.
constexpr std::string_view kHead =
    "<body scroll=\"no\" color=\"black\" bgcolor=\"#FFFFC0\" "
    "style=\"scrollbar-3dlight-color:#FFFFC0;scrollbar-arrow-color:#FFFFC0;scrollbar-base-color:#FFFFC0;"
    "scrollbar-darkshadow-color:#FFFFC0;scrollbar-face-color:#FFFFC0;scrollbar-highlight-color:#FFFFC0;"
    "scrollbar-shadow-color:#FFFFC0;\"  topmargin=\"3\" leftmargin=\"5\" rightmargin=\"0\" "
    "bottommargin=\"0\">"
    "<font face=\"serif,tahoma\"><b>";
constexpr std::string_view kTail = "</b></font></body>";

TEST(InfoPanelHtml, PlainTextIsFramedAndAPageIsPassedOn) {
    struct Case {
        std::string_view Text;
        std::string Expected;
    };
    const std::string head(kHead);
    // A break tag follows every line of framed text, the last one too, so two lines give two
    // breaks. In the fourth case the empty line between one and two adds its own, while the line
    // end after two adds none.
    const Case cases[] = {
        {"", head + std::string(kTail)},
        {" \r\n ", head + std::string(kTail)},
        {"first\r\nsecond", head + "first<br>second<br>" + std::string(kTail)},
        {"  one  \n\n  two \r\n", head + "one<br><br>two<br>" + std::string(kTail)},
        {"  <p>x</p></body> ", "  <p>x</p></body> "}, // untouched, blanks included
        {"<BODY>x</BODY>",
         head + "<BODY>x</BODY><br>" + std::string(kTail)}, // the end tag is looked for as written
    };
    for (const Case& c : cases)
        EXPECT_EQ(InfoPanelHtml(c.Text), c.Expected) << c.Text;
}

TEST(HtmlLibraryPath, BesideTheModuleOnly) {
    const std::string name = platform::libraryFileName("Pirvex");
    EXPECT_EQ(HtmlLibraryPath(""), "") << "no folder: nothing is looked for by the bare name";
    EXPECT_EQ(HtmlLibraryPath("pt_Kolvane.dll"), "");
    const std::string module = platform::moduleFilePath();
    EXPECT_EQ(HtmlLibraryPath(module), platform::extractFileDir(module) + name);
    EXPECT_NE(platform::extractFileDir(module), "");
}

class InfoPanelTest : public toolkit::test::FormFixture {
protected:
    InfoPanelTest() {
        toolkit::TPanel& pnlAddInfo = Place<toolkit::TPanel>(Form, 10, 10, 280, 80, "pnlAddInfo");
        Image = &Place<toolkit::TImage>(pnlAddInfo, 0, 0, 280, 80, "imgAdditionalInfo");
    }
    toolkit::TImage* Image = nullptr;
};

TEST_F(InfoPanelTest, DrawsThroughTheLibraryBesideTheModule) {
    const auto library = THtmlLibrary::LoadBesideModule(App.Desktop());
    ASSERT_TRUE(library->CanDraw());
    TInfoPanel panel(*Image, library.get());
    panel.RenderInfoPanel("  Баланс: 120.50\r\n  Владелец: Иванов  "_w);
    EXPECT_EQ(panel.GetInfoPanelText(), "Баланс: 120.50\r\n  Владелец: Иванов"_w);
    const winsys::Image& picture = Image->Picture();
    // The picture is 10 pixels wider and 15 higher than the 280 by 80 control: 280 + 10 = 290 and
    // 80 + 15 = 95. The first point checked below lies outside the control's size but inside the
    // picture.
    ASSERT_EQ(picture.width(), 290);
    ASSERT_EQ(picture.height(), 95);
    EXPECT_EQ(picture.pixel(280, 90), (winsys::Color{0xFFFFC0})) << "the page's background to the corner";
    EXPECT_EQ(picture.pixel(0, 0), (winsys::Color{0xFFFFC0}));
    // Text in the first two lines, none below them.
    EXPECT_FALSE(winsys::Rect::fromSize({0, 0}, {290, 40})
                     .intersect(picture.boundsOfNot(winsys::Color{0xFFFFC0}))
                     .empty());
    // The page starts 3 pixels above and left of the picture: its left
    // margin of 5 puts the text 2 pixels in, its top margin of 3 at the top.
    const winsys::Rect text = picture.boundsOfNot(winsys::Color{0xFFFFC0});
    EXPECT_GE(text.left, 1);
    EXPECT_LE(text.left, 3);
    EXPECT_LE(text.top, 5);
    EXPECT_LE(text.bottom, 45);
}

TEST_F(InfoPanelTest, KeepsItsPictureBetweenRedrawsUntilThePanelsSizeChanges) {
    const auto library = THtmlLibrary::LoadBesideModule(App.Desktop());
    TInfoPanel panel(*Image, library.get());
    panel.RenderInfoPanel("first");
    // The address of the pixels tells a redraw in place from a newly allocated picture; the size
    // alone would be the same in both.
    const std::uint32_t* kept = Image->Picture().data();
    panel.RenderInfoPanel("second");
    EXPECT_EQ(Image->Picture().data(), kept) << "redrawn in place";
    EXPECT_EQ(panel.GetInfoPanelText(), "second");

    Image->SetBounds(0, 0, 200, 60);
    panel.RenderInfoPanel("third");
    EXPECT_EQ(Image->Picture().width(), 210);
    EXPECT_EQ(Image->Picture().height(), 75);
}

TEST_F(InfoPanelTest, APageBeyondItsBoundIsCutAndTheLogSaysSoOnce) {
    log::testing::TempFolder host;
    log::StartLog(host.Path("host.exe"), "/opt/module/pt_Kolvane.so");
    const auto library = THtmlLibrary::LoadBesideModule(App.Desktop());
    TInfoPanel panel(*Image, library.get());
    // The text ends with a closing body tag, so it is passed on unframed and its length is exactly
    // head, blanks and tail. The blanks draw nothing, which leaves the x as the only thing that
    // can differ from the background.
    const std::string head = "<body bgcolor=\"#FFFFC0\" topmargin=0 leftmargin=0>";
    const std::string tail = "x</body>";
    const auto textDrawn = [&](std::size_t blanks) {
        panel.RenderInfoPanel(head + std::string(blanks, ' ') + tail);
        return !Image->Picture().boundsOfNot(winsys::Color{0xFFFFC0}).empty();
    };
    // With this many blanks the page is kMaxInfoPanelPage bytes long. Adding the 8 bytes of tail
    // as further blanks pushes the x to offset kMaxInfoPanelPage, just past the last byte kept.
    const std::size_t within = kMaxInfoPanelPage - head.size() - tail.size();
    EXPECT_TRUE(textDrawn(within)) << "a page of the bound is drawn whole";
    // Its "x" the first character past the bound.
    EXPECT_FALSE(textDrawn(within + tail.size())) << "the text at its end is cut off";
    EXPECT_FALSE(textDrawn(within + tail.size())) << "and on every redraw";
    log::StopLog();

    std::string logged;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(host.Path("Logs")))
        if (entry.is_regular_file()) logged += log::testing::ContentOf(entry.path().string());
    const std::string line = "Info panel -> page of " + std::to_string(kMaxInfoPanelPage + tail.size()) +
                             " bytes cut at " + std::to_string(kMaxInfoPanelPage) + " bytes";
    const std::size_t at = logged.find(line);
    EXPECT_NE(at, std::string::npos) << logged;
    EXPECT_EQ(logged.find(line, at + 1), std::string::npos) << "one line for the text, not one a redraw";
}

TEST_F(InfoPanelTest, WithoutTheLibraryShowsTheErrorLine) {
    const THtmlLibrary missing(platform::extractFileDir(platform::moduleFilePath()) + "missing_library",
                               App.Desktop());
    EXPECT_FALSE(missing.CanDraw());
    // The cast gives both entries one type; a bare nullptr beside a pointer would leave the list's
    // type undeducible.
    for (const THtmlLibrary* library : {&missing, static_cast<const THtmlLibrary*>(nullptr)}) {
        TInfoPanel panel(*Image, library);
        panel.RenderInfoPanel("<body>x</body>");
        const winsys::Image& picture = Image->Picture();
        // The error line is drawn on white, so here white and not the page colour is the empty
        // background.
        const winsys::Rect drawn = picture.boundsOfNot(winsys::colors::kWhite);
        EXPECT_EQ(drawn.left, 0) << "the line starts left of the picture";
        EXPECT_EQ(drawn.top, 0);
        EXPECT_GT(drawn.right, 100);
        EXPECT_LT(drawn.bottom, 15);
        EXPECT_EQ(picture.pixel(200, 50), winsys::colors::kWhite);
    }
}

} // namespace
} // namespace kv::forms
