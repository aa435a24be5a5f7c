#include "toolkit/label.h"

#include "toolkit/classic_look.h"

namespace kv::toolkit {

winsys::text_flags TLabel::Flags() const {
    winsys::text_flags flags = winsys::text::expand_tabs;
    if (WordWrap) flags |= winsys::text::word_break;
    if (Alignment == TAlignment::taCenter) flags |= winsys::text::center;
    if (Alignment == TAlignment::taRightJustify) flags |= winsys::text::right;
    return flags;
}

void TLabel::AdjustBounds(Canvas& measuring) {
    if (!AutoSize) return;
    measuring.setFont(EffectiveFont());
    const winsys::Size needed =
        measuring.textRect(StripHotKey(Caption()), WordWrap ? Width() : 100000, Flags());
    SetBounds(Left(), Top(), WordWrap ? Width() : needed.width, needed.height);
}

TControl* TLabel::HotKeyTarget(bool& acted) {
    (void)acted;
    return FocusControl && FocusControl->CanFocus() ? FocusControl : nullptr;
}

void TLabel::Paint(Canvas& canvas, const Rect& area) {
    if (!Transparent) canvas.fillRect(area, EffectiveColor());
    TFont font = EffectiveFont();
    if (!EffectivelyEnabled()) font.color = kGrayTextColor;
    canvas.setFont(font);
    const std::string shown = StripHotKey(Caption());
    canvas.drawText(area, shown, Flags());
    // The hot key's character is underlined, on a one-line caption drawn from the left.
    const std::size_t mark = Caption().find('&');
    if (WordWrap || Alignment != TAlignment::taLeftJustify || mark == std::string::npos ||
        mark + 1 >= Caption().size() || Caption()[mark + 1] == '&' ||
        Caption().find('&', mark + 1) != std::string::npos)
        return;
    const int left = area.left + canvas.textExtent(std::string_view(shown).substr(0, mark)).width;
    const winsys::Size hot = canvas.textExtent(std::string_view(shown).substr(mark, 1));
    canvas.line({left, area.top + hot.height - 2}, {left + hot.width, area.top + hot.height - 2}, font.color);
}

} // namespace kv::toolkit
