// A window like the operator's editing window: a bevelled panel full of
// labels and edit boxes, a header with a symbol and bold Cyrillic text, an
// icon, a tab strip and the black drop-shadow panels. The pictures and the
// repaint benchmark draw it.
#pragma once

#include "rtl/cp1251.h"
#include "winsys/desktop.h"

#include <string>

namespace kv::winsys::testing {

// The client area includes the shadow strips: the panel itself takes 439 - 8 = 431 by 522 - 10 =
// 512 pixels.
inline constexpr Size kSampleClient{439, 522};
inline constexpr int kShadowRight = 8;
inline constexpr int kShadowBottom = 10;

// The caption bar and frame cut away, the shadow panels showing below and
// to the right: the shape of the module's dialogs.
inline Region DropShadowRegion(const ScreenInfo& screen, Size outer) {
    const int cx = screen.frameWidth;
    const int cy = screen.frameHeight;
    const int ch = screen.captionHeight;
    return {{
        {cx + kShadowRight, ch + cy + kShadowBottom, outer.width - cx, outer.height - cy},
        {cx, ch + cy, outer.width - kShadowRight - cx + 1, outer.height - kShadowBottom - cy + 1},
    }};
}

inline Rect SampleBounds(const ScreenInfo& screen, Point origin) {
    return Rect::fromSize(origin, {kSampleClient.width + 2 * screen.frameWidth,
                                   kSampleClient.height + 2 * screen.frameHeight + screen.captionHeight});
}

class SampleForm : public WindowEvents {
public:
    void onPaint(Canvas& c) override {
        using namespace kv::literals;
        const int w = kSampleClient.width;
        const int h = kSampleClient.height;
        c.fillRect({w - kShadowRight, 0, w, h}, colors::kBlack);
        c.fillRect({0, h - kShadowBottom, w, h}, colors::kBlack);
        const Rect main{0, 0, w - kShadowRight, h - kShadowBottom};
        c.fillRect(main, Color{0xFFFFE0});
        c.frameRect(main, colors::kBlack);
        c.bevel(main.inflate(-1, -1), colors::kShadow, colors::kHighlight, 2);

        Font symbol;
        symbol.face = "Wingdings";
        symbol.size = 35;
        symbol.unit = FontUnit::Pixels;
        symbol.charset = charsets::kSymbol;
        c.setFont(symbol);
        c.textOut({6, 6}, "\xF6");

        Font label = BaseFont();
        c.setFont(label);
        c.textOut({36, 6}, "14.12.2026 10:15");
        label.bold = true;
        c.setFont(label);
        c.textOut({36, 24}, "Спр.Кредит"_w);
        label.size = 16;
        c.setFont(label);
        c.textOut({160, 12}, "№ 100234"_w);
        c.drawIcon({w - kShadowRight - 44, 10}, SystemIcon::Exclamation);
        c.bevel({4, 50, w - kShadowRight - 4, 52}, colors::kShadow, colors::kHighlight);

        c.setFont(BaseFont());
        static constexpr std::string_view kLabels[] = {
            "Телефон плательщика"_w, "Фамилия И.О."_w, "Адрес"_w,     "Лицевой счёт"_w,
            "Остаток на счёте"_w,    "Услуга"_w,       "Стоимость"_w, "Примечание"_w,
        };
        int y = 60;
        for (int row = 0; row < 16; ++row, y += 26) {
            c.drawText({10, y + 3, 150, y + 21}, kLabels[row % 8], text::kNone);
            const Rect edit{150, y, w - kShadowRight - 12, y + 21};
            c.fillRect(edit, colors::kWhite);
            c.bevel(edit, colors::kShadow, colors::kHighlight);
            c.bevel(edit.inflate(-1, -1), colors::kDarkShadow, colors::kLight);
            c.drawText(edit.inflate(-4, -3), "Иванов Пётр Сергеевич, ул. Ленина 12-34"_w, text::kNone);
        }
        const Rect tabs{2, h - kShadowBottom - 24, w - kShadowRight - 2, h - kShadowBottom - 2};
        c.fillRect(tabs, Color{0xFFFFD0});
        static constexpr std::string_view kTabs[] = {" Осн.поля"_w, " Доп.поля"_w, " История "_w};
        for (int tab = 0; tab < 3; ++tab) {
            const Rect r{6 + tab * 80, tabs.top, 6 + tab * 80 + 76, tabs.bottom};
            c.fillRect(r, tab == 0 ? Color{0xFFFFE0} : Color{0xEEEEEE});
            c.bevel(r, colors::kHighlight, colors::kShadow);
            c.drawText(r, kTabs[tab], text::kCenter | text::kVcenter);
        }
    }

    static Font BaseFont() {
        Font f;
        f.size = 13;
        f.unit = FontUnit::Pixels;
        f.charset = charsets::kRussian;
        return f;
    }
};

} // namespace kv::winsys::testing
