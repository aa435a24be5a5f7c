// A window like the operator's editing window: a bevelled panel full of
// labels and edit boxes, a header with a symbol and bold Cyrillic text, an
// icon, a tab strip and the black drop-shadow panels. The pictures and the
// repaint benchmark draw it.
#pragma once

#include "rtl/cp1251.h"
#include "winsys/desktop.h"

#include <string>

namespace kv::winsys::testing {

inline constexpr size kSampleClient{439, 522};
inline constexpr int kShadowRight = 8;
inline constexpr int kShadowBottom = 10;

// The caption bar and frame cut away, the shadow panels showing below and
// to the right: the shape of the module's dialogs.
inline region drop_shadow_region(const screen_info& screen, size outer) {
    const int cx = screen.frame_width;
    const int cy = screen.frame_height;
    const int ch = screen.caption_height;
    return {{
        {cx + kShadowRight, ch + cy + kShadowBottom, outer.width - cx, outer.height - cy},
        {cx, ch + cy, outer.width - kShadowRight - cx + 1, outer.height - kShadowBottom - cy + 1},
    }};
}

inline rect sample_bounds(const screen_info& screen, point origin) {
    return rect::from_size(origin, {kSampleClient.width + 2 * screen.frame_width,
                                    kSampleClient.height + 2 * screen.frame_height + screen.caption_height});
}

class sample_form : public window_events {
public:
    void on_paint(canvas& c) override {
        using namespace kv::literals;
        const int w = kSampleClient.width;
        const int h = kSampleClient.height;
        c.fill_rect({w - kShadowRight, 0, w, h}, colors::black);
        c.fill_rect({0, h - kShadowBottom, w, h}, colors::black);
        const rect main{0, 0, w - kShadowRight, h - kShadowBottom};
        c.fill_rect(main, color{0xFFFFE0});
        c.frame_rect(main, colors::black);
        c.bevel(main.inflate(-1, -1), colors::shadow, colors::highlight, 2);

        font symbol;
        symbol.face = "Wingdings";
        symbol.size = 35;
        symbol.unit = font_unit::pixels;
        symbol.charset = charsets::symbol;
        c.set_font(symbol);
        c.text_out({6, 6}, "\xF6");

        font label = base_font();
        c.set_font(label);
        c.text_out({36, 6}, "14.12.2026 10:15");
        label.bold = true;
        c.set_font(label);
        c.text_out({36, 24}, "Спр.Кредит"_w);
        label.size = 16;
        c.set_font(label);
        c.text_out({160, 12}, "№ 100234"_w);
        c.draw_icon({w - kShadowRight - 44, 10}, system_icon::exclamation);
        c.bevel({4, 50, w - kShadowRight - 4, 52}, colors::shadow, colors::highlight);

        c.set_font(base_font());
        static constexpr std::string_view kLabels[] = {
            "Телефон плательщика"_w, "Фамилия И.О."_w, "Адрес"_w,     "Лицевой счёт"_w,
            "Остаток на счёте"_w,    "Услуга"_w,       "Стоимость"_w, "Примечание"_w,
        };
        int y = 60;
        for (int row = 0; row < 16; ++row, y += 26) {
            c.draw_text({10, y + 3, 150, y + 21}, kLabels[row % 8], text::none);
            const rect edit{150, y, w - kShadowRight - 12, y + 21};
            c.fill_rect(edit, colors::white);
            c.bevel(edit, colors::shadow, colors::highlight);
            c.bevel(edit.inflate(-1, -1), colors::dark_shadow, colors::light);
            c.draw_text(edit.inflate(-4, -3), "Иванов Пётр Сергеевич, ул. Ленина 12-34"_w, text::none);
        }
        const rect tabs{2, h - kShadowBottom - 24, w - kShadowRight - 2, h - kShadowBottom - 2};
        c.fill_rect(tabs, color{0xFFFFD0});
        static constexpr std::string_view kTabs[] = {" Осн.поля"_w, " Доп.поля"_w, " История "_w};
        for (int tab = 0; tab < 3; ++tab) {
            const rect r{6 + tab * 80, tabs.top, 6 + tab * 80 + 76, tabs.bottom};
            c.fill_rect(r, tab == 0 ? color{0xFFFFE0} : color{0xEEEEEE});
            c.bevel(r, colors::highlight, colors::shadow);
            c.draw_text(r, kTabs[tab], text::center | text::vcenter);
        }
    }

    static font base_font() {
        font f;
        f.size = 13;
        f.unit = font_unit::pixels;
        f.charset = charsets::russian;
        return f;
    }
};

} // namespace kv::winsys::testing
