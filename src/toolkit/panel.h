// A panel: a container with inner and outer bevels, a border between them
// and its own colour, which its children may take.
#pragma once

#include "toolkit/control.h"

namespace kv::toolkit {

enum class TBevelCut { bvNone, bvLowered, bvRaised };
enum class TBorderStyle { bsNone, bsSingle };

class TPanel : public TControl {
public:
    TBevelCut BevelOuter = TBevelCut::bvRaised;
    TBevelCut BevelInner = TBevelCut::bvNone;
    int BevelWidth = 1;
    int BorderWidth = 0;
    TBorderStyle BorderStyle = TBorderStyle::bsNone;

    void Paint(Canvas& canvas, const Rect& area) override;
};

} // namespace kv::toolkit
