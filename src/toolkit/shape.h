// A rectangle shape: an outline in the pen's colour around a fill in the
// brush's. One pixel high it is a line, as the fields' underlines are.
#pragma once

#include "toolkit/control.h"

namespace kv::toolkit {

class TShape : public TControl {
public:
    Color PenColor = winsys::colors::kBlack;
    Color BrushColor = winsys::colors::kHighlight;

    void Paint(Canvas& canvas, const Rect& area) override;
};

} // namespace kv::toolkit
