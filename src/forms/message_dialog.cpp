/*
 * Builds and runs a message box with an icon, a wrapped text, a centred row of buttons and an
 * optional timeout. CreateMessageDialog fixes the font first, because the margins, button sizes
 * and text size are all measured with it; from these it works out the client size, places the
 * children and starts the countdown. A button is one bit of a set, and that bit number picks its
 * row in the button table. ShowMessageDialog runs the finished form modally and returns its
 * result.
 */
#include "forms/message_dialog.h"

#include "forms/font_adjustment.h"
#include "rtl/cp1251.h"
#include "toolkit/button.h"
#include "toolkit/image.h"
#include "toolkit/label.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>

namespace kv::forms {

using namespace kv::literals;
using toolkit::TModalResult;

namespace {

// Screens narrower than this get a proportionally smaller dialog.
constexpr int kDesignScreenWidth = 1024;
constexpr int kFontPoints = 11;
constexpr int kIconSide = winsys::icon_size;
constexpr std::string_view kAverageLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

// A kind without an icon also gives up its caption: the window title is then the application's.
struct KindLook {
    std::string_view caption;
    std::optional<winsys::SystemIcon> icon;
};

// By kind; the custom kind takes the application's title instead.
constexpr std::array<KindLook, 5> kKinds{{
    {"ВНИМАНИЕ !"_w, winsys::SystemIcon::exclamation},
    {"ОШИБКА !!"_w, winsys::SystemIcon::hand},
    {"Информация"_w, winsys::SystemIcon::asterisk},
    {"Подтвердите .."_w, winsys::SystemIcon::question},
    {{}, std::nullopt},
}};

// The row's index is its bit number, so moving a row ties its name, caption and result to another
// flag. Help has result 0 and acts through its click handler instead.
struct ButtonKind {
    std::string_view name;
    std::string_view caption;
    TModalResult result;
};

// By bit of the button set, in the order they are laid out.
constexpr std::array<ButtonKind, 11> kButtonKinds{{
    {"Yes", "Да"_w, 6},
    {"No", "Нет"_w, 7},
    {"OK", "OK", 1},
    {"Cancel", "Отмена"_w, 2},
    {"Abort", "Прервать"_w, 3},
    {"Retry", "Повтор"_w, 4},
    {"Ignore", "Пропустить"_w, 5},
    {"All", "Все"_w, 8},
    {"NoToAll", "Нет для всех"_w, 9},
    {"YesToAll", "Да для всех"_w, 10},
    {"Help", "&Справка"_w, 0},
}};
// Must stay the index of the Help row, the one button that gets a click handler.
constexpr int kHelpBit = 10;

// The first of these present is the default button, taken by Enter...
constexpr std::array<TMsgDlgButtons, 3> kDefaultOrder{buttons::mbOK, buttons::mbYes, buttons::mbRetry};
// ...and the first of these the cancel button, taken by Esc.
constexpr std::array<TMsgDlgButtons, 3> kCancelOrder{buttons::mbCancel, buttons::mbNo, buttons::mbOK};

// a * b / c rounded to nearest, halves away from zero, as the system's
// dialog units are converted.
int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    // The product is taken in 64 bits so that it cannot overflow. For 50 * 7 / 4 the result is
    // (350 + 2) / 4 = 88, and for -50 it is -88.
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    const std::int64_t half = (c < 0 ? -c : c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitude = ((product < 0 ? -product : product) + half) / (c < 0 ? -c : c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

// Order decides, not bit position: for Yes, No and Cancel the default is Yes and the cancel button
// Cancel, while a lone OK is both. Zero means none is present, and no button's flag equals zero.
TMsgDlgButtons FirstPresent(TMsgDlgButtons shown, const std::array<TMsgDlgButtons, 3>& order) {
    for (const TMsgDlgButtons b : order)
        if (shown & b) return b;
    return 0;
}

// Margins, spacing and button sizes in units of the font's average character.
struct DialogMetrics {
    int h_margin, v_margin, h_spacing, v_spacing, button_width, button_height, button_spacing;

    // An average character of 7 by 13 gives margins of 14 and 13, spacings of 18 and 16, and
    // buttons of 88 by 23 set 7 apart.
    explicit DialogMetrics(winsys::Size average)
        : h_margin(MulDiv(8, average.width, 4)), v_margin(MulDiv(8, average.height, 8)),
          h_spacing(MulDiv(10, average.width, 4)), v_spacing(MulDiv(10, average.height, 8)),
          button_width(MulDiv(50, average.width, 4)), button_height(MulDiv(14, average.height, 8)),
          button_spacing(MulDiv(4, average.width, 4)) {}
};

// Bits beyond the table are masked off, as AddButtons never reaches them; both must count the same
// buttons or the row would be off centre.
int ButtonCount(TMsgDlgButtons shown) { return std::popcount(shown & ((1u << kButtonKinds.size()) - 1)); }

int GroupWidth(int count, const DialogMetrics& m) {
    // Three buttons of 88 set 7 apart take 264 + 14 = 278. Without the test, no buttons would give
    // a negative width.
    return count == 0 ? 0 : count * m.button_width + (count - 1) * m.button_spacing;
}

winsys::Size AverageCharSize(const toolkit::TForm& form) {
    const winsys::Size letters = form.TextExtent(form.Font, kAverageLetters);
    // The width is the mean over the 52 letters, rounded down; the height is that of the whole
    // line.
    return {letters.width / static_cast<int>(kAverageLetters.size()), letters.height};
}

winsys::Size TextSize(toolkit::TForm& form, std::string_view text, int width) {
    // The one-pixel image merely supplies a canvas to measure on, so the text can be sized before
    // the dialog is laid out.
    winsys::Image scratch(1, 1);
    const auto canvas = form.Application().Desktop().imageCanvas(scratch);
    canvas->setFont(form.Font);
    return canvas->textRect(text, width, winsys::text::word_break | winsys::text::expand_tabs);
}

void SetDialogFont(toolkit::TForm& form, const winsys::ScreenInfo& screen) {
    // A screen 800 wide gives 11 * 800 / 1024, rounded to 9 points.
    const int size = screen.width < kDesignScreenWidth ? MulDiv(kFontPoints, screen.width, kDesignScreenWidth)
                                                       : kFontPoints;
    form.Font.face = "MS Sans Serif";
    form.Font.charset = winsys::charsets::russian;
    form.Font.size = size;
    form.Font.unit = winsys::FontUnit::points;
    form.Font.color = winsys::colors::black;
    form.Font.bold = true;
}

void AddIcon(toolkit::TForm& form, winsys::SystemIcon icon, const DialogMetrics& m) {
    auto& image = form.Make<toolkit::TImage>();
    image.Name = "Image";
    image.SetBounds(m.h_margin, m.v_margin, kIconSide, kIconSide);
    if (const auto canvas = image.PictureCanvas()) canvas->drawIcon({0, 0}, icon);
}

void AddButtons(TMessageForm& form, TMsgDlgButtons shown, int client_width, int top, const DialogMetrics& m) {
    const int group_width = GroupWidth(ButtonCount(shown), m);
    const TMsgDlgButtons default_button = FirstPresent(shown, kDefaultOrder);
    const TMsgDlgButtons cancel_button = FirstPresent(shown, kCancelOrder);
    int left = (client_width - group_width) / 2;
    for (std::size_t bit = 0; bit < kButtonKinds.size(); ++bit) {
        const TMsgDlgButtons flag = 1u << bit;
        if (!(shown & flag)) continue;
        const ButtonKind& kind = kButtonKinds[bit];
        auto& button = form.Make<toolkit::TButton>();
        button.Name = kind.name;
        button.SetCaption(kind.caption);
        button.ModalResult = kind.result;
        button.Default = flag == default_button;
        button.Cancel = flag == cancel_button;
        // Tab order follows the bit numbers; buttons left out leave gaps but do not disturb the
        // order.
        button.TabOrder = static_cast<int>(bit);
        button.SetBounds(left, top, m.button_width, m.button_height);
        if (bit == kHelpBit) button.OnClick = [&form](toolkit::TButton&) { form.HelpButtonClick(); };
        // Enter answers the default button, whichever button the dialog opens on.
        if (button.Default) form.FocusControl(&button);
        // Reached for shown buttons only, so those left out take no room in the row.
        left += m.button_width + m.button_spacing;
    }
}

} // namespace

TMessageForm::TMessageForm(toolkit::TApplication& application)
    : toolkit::TForm(application), timer_(std::make_unique<toolkit::TTimer>(application)) {
    timer_->OnTimer = [this](toolkit::TTimer&) { CountdownTick(); };
}

TMessageForm::~TMessageForm() {
    // The handler holds a pointer to this form, so the timer is stopped and unhooked before the
    // members go.
    timer_->SetEnabled(false);
    timer_->OnTimer = nullptr;
}

void TMessageForm::CountdownTick() {
    // A count of zero or less means no timeout. It also stops later ticks from setting the result
    // again once the count has run out.
    if (Countdown <= 0) return;
    // With a timeout of 3, the third tick sets the result.
    if (--Countdown == 0) ModalResult = TimeoutResult;
}

void TMessageForm::HelpButtonClick() {
    if (OnHelp) OnHelp(*this);
}

std::unique_ptr<TMessageForm> CreateMessageDialog(toolkit::TApplication& application, std::string_view text,
                                                  TMsgDlgType kind, TMsgDlgButtons shown,
                                                  TModalResult timeout_result, std::int32_t timeout_seconds) {
    const winsys::ScreenInfo screen = application.Desktop().screen();
    auto form = std::make_unique<TMessageForm>(application);
    if (screen.width < kDesignScreenWidth) form->ScaleBy(screen.width, kDesignScreenWidth);
    form->BorderStyle = toolkit::TFormBorderStyle::bsDialog;
    SetDialogFont(*form, screen);

    const DialogMetrics m(AverageCharSize(*form));
    // Lines are broken at half the screen's width at most; a shorter text keeps its own width.
    const winsys::Size text_size = TextSize(*form, text, screen.width / 2);
    const auto index = static_cast<std::size_t>(kind);
    // A kind outside the table is treated as the last row: no icon, and the application's title.
    const KindLook look = index < kKinds.size() ? kKinds[index] : kKinds.back();
    const int icon_text_width = text_size.width + (look.icon ? kIconSide + m.h_spacing : 0);
    const int icon_text_height = look.icon ? std::max(text_size.height, kIconSide) : text_size.height;
    const int group_width = GroupWidth(ButtonCount(shown), m);
    const int client_width = std::max(icon_text_width, group_width) + 2 * m.h_margin;
    // For a text of 200 by 13 with no icon, one button and the 7 by 13 character above, the client
    // area is 228 wide and 13 + 23 + 16 + 26 = 78 high. The button's top is then at 42 and its
    // bottom at 65, one margin above the edge.
    const int client_height = icon_text_height + m.button_height + m.v_spacing + 2 * m.v_margin;
    form->SetClientSize(client_width, client_height);
    // Centring needs the outer size, so the frame on both sides and the caption are added to the
    // client area.
    const int outer_width = client_width + 2 * screen.frame_width;
    const int outer_height = client_height + 2 * screen.frame_height + screen.caption_height;
    form->SetScreenPosition({screen.width / 2 - outer_width / 2, screen.height / 2 - outer_height / 2});
    form->SetCaption(look.icon ? look.caption : std::string_view(application.Title));

    if (look.icon) AddIcon(*form, *look.icon, m);
    auto& message = form->Make<toolkit::TLabel>();
    message.Name = "Message";
    message.WordWrap = true;
    message.SetCaption(text);
    // Without an icon the text starts at the margin; with one, it starts after the icon and the
    // spacing.
    message.SetBounds(icon_text_width - text_size.width + m.h_margin, m.v_margin, text_size.width,
                      text_size.height);
    AddButtons(*form, shown, client_width, icon_text_height + m.v_margin + m.v_spacing, m);

    // Count and result are set before the timer is enabled, and the interval of 1000 milliseconds
    // makes the count one of seconds. The timer is enabled even without a timeout; its ticks then
    // do nothing.
    form->Countdown = timeout_seconds;
    form->TimeoutResult = timeout_result;
    form->CountdownTimer().SetInterval(1000);
    form->CountdownTimer().SetEnabled(true);
    // Runs last so that the label and buttons already exist; without shrinking, the sizes set
    // above stay.
    AdjustFonts(*form, false, screen);
    return form;
}

TModalResult ShowMessageDialog(toolkit::TApplication& application, std::string_view text, TMsgDlgType kind,
                               TMsgDlgButtons shown, TModalResult timeout_result,
                               std::int32_t timeout_seconds) {
    // The dialog is owned here and destroyed on return, after its result has been taken.
    const std::unique_ptr<TMessageForm> dialog =
        CreateMessageDialog(application, text, kind, shown, timeout_result, timeout_seconds);
    return dialog->ShowModal();
}

} // namespace kv::forms
