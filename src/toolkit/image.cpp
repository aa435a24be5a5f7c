/*
 * Keeps one picture, replaced whole or drawn into through a canvas, and paints it at the control's
 * top-left corner.
 */
#include "toolkit/image.h"

#include "toolkit/form.h"

namespace kv::toolkit {

void TImage::SetPicture(winsys::Image picture) {
    picture_ = std::move(picture);
    Invalidate();
}

std::unique_ptr<winsys::Canvas> TImage::PictureCanvas() {
    TForm* form = OwnerForm();
    // The desktop that makes canvases is reached through the form, so without one there is nothing
    // to draw with.
    if (!form) return nullptr;
    if (picture_.empty()) picture_ = winsys::Image(Width(), Height(), EffectiveColor());
    Invalidate();
    return form->Application().Desktop().imageCanvas(picture_);
}

void TImage::Paint(winsys::Canvas& canvas, const Rect& area) {
    canvas.fillRect(area, EffectiveColor());
    if (!picture_.empty()) canvas.drawImage({area.left, area.top}, picture_);
}

} // namespace kv::toolkit
