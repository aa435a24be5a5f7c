#include "toolkit/image.h"

#include "toolkit/form.h"

namespace kv::toolkit {

void TImage::SetPicture(winsys::Image picture) {
    FPicture = std::move(picture);
    Invalidate();
}

std::unique_ptr<winsys::Canvas> TImage::PictureCanvas() {
    TForm* form = OwnerForm();
    if (!form) return nullptr;
    if (FPicture.empty()) FPicture = winsys::Image(Width(), Height(), EffectiveColor());
    Invalidate();
    return form->Application().Desktop().imageCanvas(FPicture);
}

void TImage::Paint(winsys::Canvas& canvas, const Rect& area) {
    canvas.fillRect(area, EffectiveColor());
    if (!FPicture.empty()) canvas.drawImage({area.left, area.top}, FPicture);
}

} // namespace kv::toolkit
