#include "toolkit/label.h"

#include "toolkit/classic_look.h"

namespace kv::toolkit {

winsys::TextFlags TLabel::Flags() const {
    winsys::TextFlags flags = winsys::text::kExpandTabs;
    if (WordWrap) flags |= winsys::text::kWordBreak;
    if (Alignment == TAlignment::taCenter) flags |= winsys::text::kCenter;
    if (Alignment == TAlignment::taRightJustify) flags |= winsys::text::kRight;
    if (Layout == TTextLayout::tlCenter) flags |= winsys::text::kVcenter;
    return flags;
}

TControl* TLabel::HotKeyTarget(bool& acted) {
    (void)acted;
    return FocusControl && FocusControl->CanFocus() ? FocusControl : nullptr;
}

void TLabel::MouseDown(Point at, winsys::MouseButton button) {
    if (OnMouseDown) OnMouseDown(*this, at, button);
}

void TLabel::Paint(Canvas& canvas, const Rect& area) {
    if (!Transparent) canvas.fillRect(area, EffectiveColor());
    // A copy, so that greying does not reach the font the label shares.
    TFont font = EffectiveFont();
    // Only a label disabled itself is greyed: on a disabled panel it keeps
    // its colour, as the system's labels do.
    if (!Enabled()) font.color = kGrayTextColor;
    canvas.setFont(font);
    DrawCaption(canvas, area, Caption(), Flags(), font.color);
}

} // namespace kv::toolkit
