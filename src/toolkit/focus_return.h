// What a modal window of the module (a form shown modally, a pop-up menu)
// takes from the form under it and gives back when it closes. The system
// hands the activation of a closing window to its owner, which for the
// module's windows is the host's window: left to the system, the operator's
// next keys would go to the host instead of the field that opened the
// window.
#pragma once

namespace kv::toolkit {

class TApplication;
class TControl;
class TForm;

class TFocusReturn {
public:
    // Remembers the module's active form and the control focused on it.
    explicit TFocusReturn(TApplication& application);
    TFocusReturn(const TFocusReturn&) = delete;
    TFocusReturn& operator=(const TFocusReturn&) = delete;

    // After the modal window is hidden. `keptActivation`: the modal window
    // was still the active one when its loop ended; a window the operator
    // activated instead keeps the activation. A form gone or hidden
    // meanwhile gets nothing back.
    void Restore(bool keptActivation);

private:
    bool FormStillThere() const;
    bool ControlStillThere() const;

    TApplication& FApplication;
    TForm* FForm = nullptr;
    TControl* FControl = nullptr;
};

} // namespace kv::toolkit
