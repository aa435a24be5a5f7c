// An image: a kept picture the control shows, and a canvas that draws into it.
#pragma once

#include "toolkit/control.h"
#include "winsys/image.h"

#include <memory>

namespace kv::toolkit {

class TImage : public TControl {
public:
    TImage() { ParentColor = true; }

    winsys::Image& Picture() { return FPicture; }
    void SetPicture(winsys::Image picture);
    // A canvas drawing into the kept picture (made the control's size when
    // empty); what it drew shows once the canvas is gone.
    std::unique_ptr<winsys::Canvas> PictureCanvas();

    void Paint(winsys::Canvas& canvas, const Rect& area) override;

private:
    winsys::Image FPicture;
};

} // namespace kv::toolkit
