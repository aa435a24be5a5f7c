#include "toolkit/focus_return.h"

#include "toolkit/application.h"
#include "toolkit/form.h"

#include <algorithm>
#include <vector>

namespace kv::toolkit {

TFocusReturn::TFocusReturn(TApplication& application) : FApplication(application) {
    FForm = FApplication.ActiveForm();
    if (FForm) FControl = FForm->ActiveControl();
}

void TFocusReturn::Restore(bool keptActivation) {
    if (!keptActivation || !FormStillThere()) return;
    winsys::Window* window = FForm->Handle();
    if (!window || !window->visible() || !window->enabled()) return;
    window->activate();
    window->setFocus();
    if (FControl && FForm->ActiveControl() != FControl && ControlStillThere()) FForm->FocusControl(FControl);
}

// Only pointers compared: what was remembered may have been destroyed.
bool TFocusReturn::FormStillThere() const {
    if (!FForm) return false;
    const std::vector<TForm*>& forms = FApplication.Forms();
    return std::find(forms.begin(), forms.end(), FForm) != forms.end();
}

bool TFocusReturn::ControlStillThere() const {
    std::vector<TControl*> focusable;
    FForm->TabList(focusable);
    return std::find(focusable.begin(), focusable.end(), FControl) != focusable.end();
}

} // namespace kv::toolkit
