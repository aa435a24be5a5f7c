/*
 * Turns mouse, key and hot-key input into `Click`, which runs the handler and then hands the modal
 * result to the owning form. `FPressed` holds the state between a left press and its release and
 * selects the pressed look in `Paint`.
 */
#include "toolkit/button.h"

#include "toolkit/classic_look.h"
#include "toolkit/form.h"

namespace kv::toolkit {

void TButton::Click() {
    // The handler runs first, so a `ModalResult` it sets takes effect in this same click. With
    // `mrNone` the form's result is left alone.
    if (OnClick) OnClick(*this);
    if (ModalResult != mrNone)
        if (TForm* form = OwnerForm()) form->ModalResult = ModalResult;
}

bool TButton::WantsKey(int key, ShiftState shift) const {
    (void)shift;
    return key == winsys::keys::kEnter;
}

void TButton::KeyDown(int& key, ShiftState shift) {
    (void)shift;
    if (key != winsys::keys::kEnter) return;
    // Cleared before the click so that the caller sees the key as used.
    key = 0;
    Click();
}

void TButton::KeyPress(char& typed) {
    if (typed != ' ') return;
    typed = 0;
    Click();
}

void TButton::MouseDown(Point at, winsys::MouseButton button) {
    (void)at;
    FPressed = button == winsys::MouseButton::Left;
    Invalidate();
}

void TButton::MouseUp(Point at, winsys::MouseButton button) {
    // The state is cleared before `Click` runs. Releasing outside the button only lets it up,
    // without a click.
    const bool wasPressed = FPressed;
    FPressed = false;
    Invalidate();
    if (wasPressed && button == winsys::MouseButton::Left && Rect{0, 0, Width(), Height()}.contains(at))
        Click();
}

TControl* TButton::HotKeyTarget(bool& acted) {
    acted = true;
    Click();
    return nullptr;
}

void TButton::Paint(Canvas& canvas, const Rect& area) {
    Rect face = area;
    // The black frame takes the outer pixel, so the face shrinks by one on each side.
    if (Default || Focused()) {
        canvas.frameRect(area, winsys::colors::kBlack);
        face = area.inflate(-1, -1);
    }
    DrawButtonFace(canvas, face, FPressed);
    TFont font = EffectiveFont();
    if (!EffectivelyEnabled()) font.color = kGrayTextColor;
    canvas.setFont(font);
    // The caption moves one pixel right and down with the pressed face.
    const Rect text = FPressed ? face.offset(1, 1) : face;
    DrawCaption(canvas, text, Caption(), winsys::text::kCenter | winsys::text::kVcenter, font.color);
    if (Focused()) DrawFocusRect(canvas, face.inflate(-2, -2));
}

} // namespace kv::toolkit
