// A label: a caption, wrapped or not; its "&" hot key sends the keyboard to
// the control it names. It is greyed only when disabled itself, not by a
// disabled parent.
#pragma once

#include "toolkit/control.h"

#include <functional>

namespace kv::toolkit {

enum class TAlignment { taLeftJustify, taCenter, taRightJustify };
// Where a single line sits in the label's height.
enum class TTextLayout { tlTop, tlCenter };

class TLabel : public TControl {
public:
    TLabel() { ParentColor = true; }

    TControl* FocusControl = nullptr;
    bool WordWrap = false;
    bool Transparent = false;
    TAlignment Alignment = TAlignment::taLeftJustify;
    TTextLayout Layout = TTextLayout::tlTop;
    std::function<void(TLabel&, Point at, winsys::MouseButton button)> OnMouseDown;

    TControl* HotKeyTarget(bool& acted) override;
    void MouseDown(Point at, winsys::MouseButton button) override;
    void Paint(Canvas& canvas, const Rect& area) override;

private:
    winsys::TextFlags Flags() const;
};

} // namespace kv::toolkit
