// A sample form with every control, pictured for a person to look at
// (pictures/toolkit_sample_form.png under the build folder).
#include "rtl/cp1251.h"
#include "toolkit/button.h"
#include "toolkit/edit.h"
#include "toolkit/image.h"
#include "toolkit/label.h"
#include "toolkit/list_box.h"
#include "toolkit/mask_edit.h"
#include "toolkit/memo.h"
#include "toolkit/page_control.h"
#include "toolkit/panel.h"
#include "toolkit/rich_edit.h"
#include "toolkit/scripted/form_fixture.h"
#include "toolkit/tab_set.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace kv::toolkit;
using namespace kv::literals;
namespace colors = kv::winsys::colors;

// One form is filled with the toolkit's controls, shown, saved as a picture and then probed at
// chosen pixels. Controls are placed relative to their parent, while the probes start from each
// control's corner and are moved into the picture's coordinates. The colours, selections and
// enabled states set while building are what the probes look for later, so a change to the layout
// or a state may call for new probe offsets.
class SampleForm : public test::FormFixture {
protected:
    // The target is the control the label's marked character belongs to; without one the label is
    // plain text.
    TLabel& Caption(TControl& parent, int left, int top, std::string_view text, TControl* target = nullptr) {
        TLabel& label = Place<TLabel>(parent, left, top, 110, 16);
        label.SetCaption(text);
        label.FocusControl = target;
        return label;
    }
};

TEST_F(SampleForm, EveryControlIsDrawnInTheClassicLook) {
    Form.SetCaption("Спр.Кредит — образец"_w);
    Form.SetClientSize(520, 420);
    // The form's font is copied, changed and set back, so that only its face and size differ.
    TFont formFont = Form.Font();
    formFont.face = "MS Sans Serif";
    formFont.size = 8;
    Form.SetFont(formFont);

    TPanel& header = Place<TPanel>(Form, 0, 0, 520, 44, "pnlHeader");
    header.BevelOuter = TBevelCut::bvRaised;
    header.BevelInner = TBevelCut::bvLowered;
    header.BorderWidth = 1;
    header.SetColor({0xFFFFE0});
    TLabel& symbol = Place<TLabel>(header, 6, 4, 36, 36);
    // The label must stop following its parent's font for the one set here to be drawn.
    symbol.ParentFont = false;
    // The size is given in pixels, so the symbol can be fitted to its 36-pixel label.
    symbol.SetFont({.face = "Wingdings",
                    .size = 26,
                    .unit = kv::winsys::FontUnit::Pixels,
                    .charset = kv::winsys::charsets::kSymbol});
    symbol.SetCaption("\xF6");
    TLabel& title = Place<TLabel>(header, 46, 12, 400, 20);
    title.ParentFont = false;
    title.SetFont({.size = 12, .bold = true, .color = colors::kNavy});
    title.SetCaption("Справка о кредите № 100234"_w);
    TImage& picture = Place<TImage>(header, 470, 6, 32, 32);
    {
        // The inner block ends the canvas's life as soon as the icon is drawn, well before the
        // form is shown.
        auto canvas = picture.PictureCanvas();
        canvas->drawIcon({0, 0}, kv::winsys::SystemIcon::Exclamation);
    }

    TPageControl& pages = Place<TPageControl>(Form, 4, 50, 512, 250, "pcPages");
    // The fields go on this first page; the second is added only for its tab.
    TTabSheet& fields = pages.AddPage("Осн.поля"_w, "tsMainFields");
    pages.AddPage("Доп.поля"_w, "tsAddFields");
    TEdit& phone = Place<TEdit>(fields, 120, 8, 150, 21, "edCliPhone");
    phone.SetText("8-495-123-45-67");
    Caption(fields, 8, 11, "&1.Телефон"_w, &phone);
    TEdit& name = Place<TEdit>(fields, 120, 34, 250, 21, "edCliName");
    name.SetText("Иванов Пётр Сергеевич"_w);
    Caption(fields, 8, 37, "&2.Фамилия И.О."_w, &name);
    TMaskEdit& date = Place<TMaskEdit>(fields, 120, 60, 80, 21, "meOrderDate");
    date.SetEditMask("!99/99/9999;1; ");
    date.SetText("15.12.2026");
    Caption(fields, 8, 63, "&7.Дата"_w, &date);
    TMaskEdit& time = Place<TMaskEdit>(fields, 290, 60, 50, 21, "meOrderTime");
    // The 9 makes the hour's tens optional, so "9:05" fits as " 9:05" with the first place blank.
    time.SetEditMask("!90:00;1; ");
    time.SetText("9:05");
    TEdit& locked = Place<TEdit>(fields, 350, 60, 100, 21, "edFullSumm");
    locked.SetText("125,50");
    // Disabled so that the grey background can be probed below.
    locked.SetEnabled(false);
    TCheckListBox& notes = Place<TCheckListBox>(fields, 8, 90, 180, 70, "lbxSLNotes");
    // The items are set before the checks and the selection, which refer to them by index. Rows 0
    // and 2 end up checked and row 1 selected but unchecked, so the picture shows both marks
    // apart.
    notes.Items = {std::string("Срочно"_w), std::string("Повторно"_w), std::string("Льгота"_w),
                   std::string("Ночной тариф"_w)};
    notes.SetChecked(0, true);
    notes.SetChecked(2, true);
    notes.SetItemIndex(1);
    TListBox& services = Place<TListBox>(fields, 196, 90, 150, 70, "lbxServices");
    services.Items = {std::string("Справка о долге"_w), std::string("Справка о платежах"_w),
                      std::string("Выписка"_w)};
    // The selection on row 0 is what the probe of this list relies on.
    services.SetItemIndex(0);
    TListBox& drawn = Place<TListBox>(fields, 354, 90, 146, 70, "lbxOwnerDrawn");
    drawn.Style = TListBoxStyle::lbOwnerDrawFixed;
    drawn.Items = {"A", "B", "C"};
    // The handler paints a block 10 pixels wide, red, green or blue by index, and writes the
    // item's text to the right of it. It ignores the last argument, so its own drawing is the same
    // for a selected row.
    drawn.OnDrawItem = [](TListBox& list, int index, kv::winsys::Canvas& c, const Rect& r, bool) {
        c.fillRect({r.left + 2, r.top + 3, r.left + 12, r.bottom - 3}, {index == 0   ? 0xC00000u
                                                                        : index == 1 ? 0x00A000u
                                                                                     : 0x0000C0u});
        c.textOut({r.left + 16, r.top + 1}, list.Items[static_cast<std::size_t>(index)]);
    };
    TMemo& memo = Place<TMemo>(fields, 8, 166, 240, 50, "mmNotes");
    memo.SetText("Заметка оператора:\r\nперезвонить после 18:00"_w);
    TRichEdit& history = Place<TRichEdit>(fields, 256, 166, 244, 50, "reHistory");
    // The flag makes a line bold and the optional colour applies to that line alone, so the three
    // lines show bold, coloured, and both together.
    history.AppendLine("10:15 Заказ принят"_w, true);
    history.AppendLine("10:16 Счёт проверен"_w, false, {0x008000});
    history.AppendLine("10:17 Остаток 350 руб."_w, true, colors::kRed);

    TButton& ok = Place<TButton>(Form, 300, 310, 100, 25, "btnOk");
    ok.SetCaption("&Исполнить"_w);
    // The black outer frame probed below comes from this setting.
    ok.Default = true;
    TButton& cancel = Place<TButton>(Form, 410, 310, 100, 25, "btnCancel");
    cancel.SetCaption("Отмена"_w);
    cancel.Cancel = true;
    TTabSet& tabs = Place<TTabSet>(Form, 0, 395, 520, 25, "tbsPages");
    tabs.Tabs = {std::string(" Осн.поля"_w), std::string(" Доп.поля"_w), std::string(" История "_w)};
    tabs.SelectedColor = {0xFFFFE0};
    tabs.UnselectedColor = {0xEEEEEE};
    tabs.SetTabIndex(0);

    // Centring makes the window's place depend on the screen, which is why the probes ask the
    // window for its origin.
    Form.Position = TPosition::poScreenCenter;
    Form.Show();
    phone.SetFocus();
    const kv::winsys::Image shot = Form.Picture();
    // The folder is made if it is absent, and the picture is written before the probes so that it
    // is there even when one of them fails.
    std::filesystem::create_directories(KV_PICTURE_FOLDER);
    EXPECT_TRUE(kv::winsys::writePicture(shot, KV_PICTURE_FOLDER "/toolkit_sample_form.png"));

    // Spot checks in window coordinates (the client starts at the frame and caption).
    const Point client = Form.Handle()->clientToScreen({});
    const Rect window = Form.Handle()->bounds();
    // The offsets count from the control's own top left corner, so a nested control needs no sum
    // of its parents' positions.
    const auto at = [&](const TControl& c, int dx, int dy) {
        const Rect r = c.FormRect();
        return shot.pixel(client.x - window.left + r.left + dx, client.y - window.top + r.top + dy);
    };
    // Row 40 is just below the symbol label, which covers rows 4 to 39, and still above the
    // panel's bottom bevel.
    EXPECT_EQ(at(header, 20, 40), (kv::winsys::Color{0xFFFFE0})) << "the panel's own colour";
    EXPECT_EQ(at(phone, 0, 0), colors::kShadow) << "an edit's sunken border";
    EXPECT_EQ(at(name, 5, 5), colors::kWhite);
    EXPECT_EQ(at(locked, 5, 5), colors::kFace) << "a disabled edit is greyed";
    EXPECT_EQ(at(ok, 0, 0), colors::kBlack) << "the default button's frame";
    EXPECT_EQ(at(ok, 1, 1), colors::kHighlight) << "a raised face";
    // The point is 10 pixels from the list's right edge, away from the start of the text, and 8
    // pixels into the first row under a 2-pixel border.
    EXPECT_EQ(at(services, 140, 2 + 8), (kv::winsys::Color{0x0A246A})) << "the selected row";
    // Past the 2-pixel border and one 16-pixel row, 8 pixels further down is the middle of item 1.
    // Five pixels in from the border falls inside its block, which spans 2 to 12, so the green for
    // index 1 is expected.
    EXPECT_EQ(at(drawn, 2 + 5, 2 + 16 + 8), (kv::winsys::Color{0x00A000})) << "drawn by its draw event";
}

} // namespace
