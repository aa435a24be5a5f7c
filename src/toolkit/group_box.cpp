#include "toolkit/group_box.h"

#include "toolkit/classic_look.h"

namespace kv::toolkit {

TControl* TGroupBox::HotKeyTarget(bool& acted) {
    (void)acted;
    // Only direct children are tried, and `acted` stays untouched because nothing is clicked here.
    for (int i = 0; i < ControlCount(); ++i)
        if (TControl& child = Controls(i); child.CanFocus()) return &child;
    return nullptr;
}

void TGroupBox::Paint(Canvas& canvas, const Rect& area) {
    canvas.fillRect(area, EffectiveColor());
    const TFont& font = EffectiveFont();
    canvas.setFont(font);
    const std::string shown = StripHotKey(Caption());
    const winsys::Size caption = shown.empty() ? winsys::Size{0, 0} : canvas.textExtent(shown);
    // The frame's top line runs through the middle of the caption, as the
    // system draws it: an etched line (shadow, then highlight inside).
    const int top = area.top + (caption.height > 0 ? caption.height / 2 : 0);
    const Rect frame{area.left, top, area.right, area.bottom};
    canvas.frameRect({frame.left, frame.top, frame.right - 1, frame.bottom - 1}, winsys::colors::kShadow);
    canvas.frameRect({frame.left + 1, frame.top + 1, frame.right, frame.bottom}, winsys::colors::kHighlight);
    if (shown.empty()) return;
    const Rect text{area.left + 8, area.top, area.left + 8 + caption.width + 2, area.top + caption.height};
    canvas.fillRect(text, EffectiveColor());
    DrawCaption(canvas, {text.left + 1, text.top, text.right, text.bottom}, Caption(), winsys::text::kNone,
                Enabled() ? font.color : kGrayTextColor);
}

} // namespace kv::toolkit
