// A push button: clicked by the mouse, Space or Enter while focused, Enter
// as the default button, Esc as the cancel button; its modal result ends a
// modal form.
#pragma once

#include "toolkit/control.h"
#include "toolkit/modal_result.h"

#include <functional>

namespace kv::toolkit {

class TButton : public TControl {
public:
    TButton() { SetTabStop(true); }

    bool Default = false;
    bool Cancel = false;
    TModalResult ModalResult = mrNone;
    std::function<void(TButton&)> OnClick;

    void Click();

    bool IsFocusable() const override { return true; }
    bool WantsKey(int key, ShiftState shift) const override;
    void KeyDown(int& key, ShiftState shift) override;
    void KeyPress(char& typed) override;
    void MouseDown(Point at, winsys::MouseButton button) override;
    void MouseUp(Point at, winsys::MouseButton button) override;
    TControl* HotKeyTarget(bool& acted) override;
    void Paint(Canvas& canvas, const Rect& area) override;

private:
    bool FPressed = false;
};

} // namespace kv::toolkit
