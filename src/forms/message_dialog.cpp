#include "forms/message_dialog.h"

#include "forms/font_adjustment.h"
#include "forms/narrow_screen.h"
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

constexpr int kFontPoints = 11;
constexpr int kIconSide = winsys::kIconSize;
constexpr std::string_view kAverageLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

struct KindLook {
    std::string_view Caption;
    std::optional<winsys::SystemIcon> Icon;
};

// By kind; the custom kind takes the application's title instead.
constexpr std::array<KindLook, 5> kKinds{{
    {"ВНИМАНИЕ !"_w, winsys::SystemIcon::Exclamation},
    {"ОШИБКА !!"_w, winsys::SystemIcon::Hand},
    {"Информация"_w, winsys::SystemIcon::Asterisk},
    {"Подтвердите .."_w, winsys::SystemIcon::Question},
    {{}, std::nullopt},
}};

struct ButtonKind {
    std::string_view Name;
    std::string_view Caption;
    TModalResult Result;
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
    int HMargin, VMargin, HSpacing, VSpacing, ButtonWidth, ButtonHeight, ButtonSpacing;

    explicit DialogMetrics(winsys::Size average)
        : HMargin(MulDiv(8, average.width, 4)), VMargin(MulDiv(8, average.height, 8)),
          HSpacing(MulDiv(10, average.width, 4)), VSpacing(MulDiv(10, average.height, 8)),
          ButtonWidth(MulDiv(50, average.width, 4)), ButtonHeight(MulDiv(14, average.height, 8)),
          ButtonSpacing(MulDiv(4, average.width, 4)) {}
};

// Bits beyond the table are masked off, as AddButtons never reaches them; both must count the same
// buttons or the row would be off centre.
int ButtonCount(TMsgDlgButtons shown) { return std::popcount(shown & ((1u << kButtonKinds.size()) - 1)); }

int GroupWidth(int count, const DialogMetrics& m) {
    return count == 0 ? 0 : count * m.ButtonWidth + (count - 1) * m.ButtonSpacing;
}

winsys::Size AverageCharSize(const toolkit::TForm& form) {
    const winsys::Size letters = form.TextExtent(form.Font(), kAverageLetters);
    return {letters.width / static_cast<int>(kAverageLetters.size()), letters.height};
}

winsys::Size TextSize(toolkit::TForm& form, std::string_view text, int width) {
    winsys::Image scratch(1, 1);
    const auto canvas = form.Application().Desktop().imageCanvas(scratch);
    canvas->setFont(form.Font());
    return canvas->textRect(text, width, winsys::text::kWordBreak | winsys::text::kExpandTabs);
}

void SetDialogFont(toolkit::TForm& form, const winsys::ScreenInfo& screen) {
    const int size = screen.width < kDesignScreenWidth ? MulDiv(kFontPoints, screen.width, kDesignScreenWidth)
                                                       : kFontPoints;
    toolkit::TFont font = form.Font();
    font.face = "MS Sans Serif";
    font.charset = winsys::charsets::kRussian;
    font.size = size;
    font.unit = winsys::FontUnit::Points;
    font.color = winsys::colors::kBlack;
    font.bold = true;
    form.SetFont(font);
}

void AddIcon(toolkit::TForm& form, winsys::SystemIcon icon, const DialogMetrics& m) {
    auto& image = form.Make<toolkit::TImage>();
    image.SetName("Image");
    image.SetBounds(m.HMargin, m.VMargin, kIconSide, kIconSide);
    if (const auto canvas = image.PictureCanvas()) canvas->drawIcon({0, 0}, icon);
}

void AddButtons(TMessageForm& form, TMsgDlgButtons shown, int clientWidth, int top, const DialogMetrics& m) {
    const int groupWidth = GroupWidth(ButtonCount(shown), m);
    const TMsgDlgButtons defaultButton = FirstPresent(shown, kDefaultOrder);
    const TMsgDlgButtons cancelButton = FirstPresent(shown, kCancelOrder);
    int left = (clientWidth - groupWidth) / 2;
    for (std::size_t bit = 0; bit < kButtonKinds.size(); ++bit) {
        const TMsgDlgButtons flag = 1u << bit;
        if (!(shown & flag)) continue;
        const ButtonKind& kind = kButtonKinds[bit];
        auto& button = form.Make<toolkit::TButton>();
        button.SetName(std::string(kind.Name));
        button.SetCaption(kind.Caption);
        button.ModalResult = kind.Result;
        button.Default = flag == defaultButton;
        button.Cancel = flag == cancelButton;
        button.SetTabOrder(static_cast<int>(bit));
        button.SetBounds(left, top, m.ButtonWidth, m.ButtonHeight);
        if (bit == kHelpBit) button.OnClick = [&form](toolkit::TButton&) { form.HelpButtonClick(); };
        // Enter answers the default button, whichever button the dialog opens on.
        if (button.Default) form.FocusControl(&button);
        left += m.ButtonWidth + m.ButtonSpacing;
    }
}

} // namespace

TMessageForm::TMessageForm(toolkit::TApplication& application)
    : toolkit::TForm(application), FTimer(std::make_unique<toolkit::TTimer>(application)) {
    FTimer->OnTimer = [this](toolkit::TTimer&) { CountdownTick(); };
}

TMessageForm::~TMessageForm() {
    FTimer->SetEnabled(false);
    FTimer->OnTimer = nullptr;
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
                                                  TModalResult timeoutResult, std::int32_t timeoutSeconds) {
    const winsys::ScreenInfo screen = application.Desktop().screen();
    auto form = std::make_unique<TMessageForm>(application);
    FitToNarrowScreen(*form, screen);
    form->BorderStyle = toolkit::TFormBorderStyle::bsDialog;
    SetDialogFont(*form, screen);

    const DialogMetrics m(AverageCharSize(*form));
    const winsys::Size textSize = TextSize(*form, text, screen.width / 2);
    const auto index = static_cast<std::size_t>(kind);
    const KindLook look = index < kKinds.size() ? kKinds[index] : kKinds.back();
    const int iconTextWidth = textSize.width + (look.Icon ? kIconSide + m.HSpacing : 0);
    const int iconTextHeight = look.Icon ? std::max(textSize.height, kIconSide) : textSize.height;
    const int groupWidth = GroupWidth(ButtonCount(shown), m);
    const int clientWidth = std::max(iconTextWidth, groupWidth) + 2 * m.HMargin;
    const int clientHeight = iconTextHeight + m.ButtonHeight + m.VSpacing + 2 * m.VMargin;
    form->SetClientSize(clientWidth, clientHeight);
    const int outerWidth = clientWidth + 2 * screen.frameWidth;
    const int outerHeight = clientHeight + 2 * screen.frameHeight + screen.captionHeight;
    form->SetScreenPosition({screen.width / 2 - outerWidth / 2, screen.height / 2 - outerHeight / 2});
    form->SetCaption(look.Icon ? look.Caption : std::string_view(application.Title));

    if (look.Icon) AddIcon(*form, *look.Icon, m);
    auto& message = form->Make<toolkit::TLabel>();
    message.SetName("Message");
    message.WordWrap = true;
    message.SetCaption(text);
    message.SetBounds(iconTextWidth - textSize.width + m.HMargin, m.VMargin, textSize.width, textSize.height);
    AddButtons(*form, shown, clientWidth, iconTextHeight + m.VMargin + m.VSpacing, m);

    form->Countdown = timeoutSeconds;
    form->TimeoutResult = timeoutResult;
    form->CountdownTimer().SetInterval(1000);
    form->CountdownTimer().SetEnabled(true);
    AdjustFonts(*form, false, screen);
    return form;
}

TModalResult ShowMessageDialog(toolkit::TApplication& application, std::string_view text, TMsgDlgType kind,
                               TMsgDlgButtons shown, TModalResult timeoutResult,
                               std::int32_t timeoutSeconds) {
    const std::unique_ptr<TMessageForm> dialog =
        CreateMessageDialog(application, text, kind, shown, timeoutResult, timeoutSeconds);
    return dialog->ShowModal();
}

} // namespace kv::forms
