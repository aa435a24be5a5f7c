// A group box: a captioned etched frame around the controls it holds. Its
// "&" hot key sends the keyboard to the first control inside that can take
// it.
#pragma once

#include "toolkit/control.h"

namespace kv::toolkit {

class TGroupBox : public TControl {
public:
    TGroupBox() { ParentColor = true; }

    // The first child, in the order the box holds them, that is visible,
    // enabled and takes the keyboard; nothing when there is none.
    TControl* HotKeyTarget(bool& acted) override;
    void Paint(Canvas& canvas, const Rect& area) override;
};

} // namespace kv::toolkit
