// The keyboard of every blank form: Tab and Enter run the field left through
// its exit handler, the form's own keys (the menu, Esc, Alt), the keys
// offered to the host, the Alt hot keys over the captions, the page turned
// by a window message, and the field-exit protocol itself.
#include "blank/rmt_blank.h"
#include "forms/custom_mtf_form.h"
#include "plugin/host_requests.h"
#include "toolkit/memo.h"

#include <utility>

namespace kv::forms {

using toolkit::ShiftState;
using toolkit::TControl;
namespace keys = winsys::keys;
namespace shift = winsys::shift;

namespace {

// The host's shift state: bit 0 Shift, bit 1 Alt, bit 2 Ctrl.
std::uint32_t HostShiftState(ShiftState state) {
    return ((state & shift::kShift) ? 1u : 0u) | ((state & shift::kAlt) ? 2u : 0u) |
           ((state & shift::kCtrl) ? 4u : 0u);
}

bool IsFunctionKey(int key) { return key >= keys::kF1 && key <= keys::kF24; }

// A memo that takes this key as its own text.
bool MemoTakes(const TControl& control, int key) {
    const auto* memo = dynamic_cast<const toolkit::TMemo*>(&control);
    return memo && ((key == keys::kTab && memo->WantTabs) || (key == keys::kEnter && memo->WantReturns));
}

} // namespace

// The field-exit protocol.

void TfmCustomMTF::RegisterExitHandler(const TControl& control, tExitProc handler) {
    ExitHandlers.Register(control, std::move(handler));
}

void TfmCustomMTF::RunExitHandler(TControl& control, std::int32_t reason, TControl*& next) {
    ExitHandlers.Run(control, reason, next);
    // One move runs the field's handler once.
    if (&control == LastFocused) LastFocused = nullptr;
}

// Focus moved whatever way: the field left runs its handler now, after the
// new control has the focus.
void TfmCustomMTF::SetFocusedControl(TControl* control) {
    TForm::SetFocusedControl(control);
    // Taken before the handler runs: a handler that moves the focus itself
    // comes back here and must not run again for the same move.
    if (TControl* left = std::exchange(LastFocused, nullptr)) {
        TControl* next = nullptr;
        RunExitHandler(*left, ExitByFocus, next);
    }
    LastFocused = ActiveControl();
}

void TfmCustomMTF::CommitInput() {
    TControl* active = ActiveControl();
    if (!active || !active->EffectivelyEnabled()) return;
    TControl* next = nullptr;
    RunExitHandler(*active, ExitByFocus, next);
}

// Dialog keys.

bool TfmCustomMTF::CMDialogKey(int key, ShiftState state) {
    if (key != keys::kTab && key != keys::kEnter) return TForm::CMDialogKey(key, state);
    TControl* active = ActiveControl();
    if (!active || !active->EffectivelyEnabled() || MemoTakes(*active, key))
        return TForm::CMDialogKey(key, state);
    LastFocused = nullptr;
    TControl* next = nullptr;
    RunExitHandler(*active, ExitByKey, next);
    bool forward = true;
    if (key == keys::kTab) {
        next = nullptr; // Tab keeps to the tab order whatever the handler said
        forward = (state & shift::kShift) == 0;
    }
    if (next && next->CanFocus()) {
        FocusControl(next);
    } else {
        TControl* from = ActiveControl();
        if (TControl* following = FindNextControl(from, forward); following && following != from)
            FocusControl(following);
    }
    // A field the key left the focus in (a handler kept it there, or there is
    // nowhere to go) still runs its handler when it is left later.
    if (ActiveControl() == active) LastFocused = active;
    return true;
}

// The key preview.

void TfmCustomMTF::FormKeyDown(int& key, ShiftState state) {
    if (key == keys::kPause || key == keys::kApps) {
        if (FCurrentBlank) {
            const winsys::Rect header = pnlHeader->FormRect();
            (void)BlankMenu.Popup(*this, ClientToScreen({header.left, header.top + pnlHeader->Height()}));
        }
        key = 0;
        return;
    }
    if (key == keys::kMenu) {
        key = 0;
        return;
    }
    if (key == keys::kEscape) {
        BindBlank(nullptr);
        key = 0;
        return;
    }
    if (IsFunctionKey(key)) OfferToHost(key, state);
    if (key != 0 && (state & shift::kAlt) == 0) OfferToHost(key, state);
    if (key != 0) TForm::FormKeyDown(key, state);
}

void TfmCustomMTF::FormKeyUp(int& key, ShiftState state) {
    if (key == keys::kMenu) {
        key = 0;
        return;
    }
    TForm::FormKeyUp(key, state);
}

void TfmCustomMTF::OfferToHost(int& key, ShiftState state) {
    auto code = static_cast<std::uint16_t>(key);
    const bool handled = plugin::rqHostKey(code, HostShiftState(state));
    key = handled ? 0 : code;
}

// Alt hot keys.

void TfmCustomMTF::onWMSYSCHAR(char typed) { (void)FindHotKeyTarget(*this, typed); }

bool TfmCustomMTF::FindHotKeyTarget(TControl& within, char typed) {
    bool acted = false;
    TControl* target = TForm::FindHotKeyTarget(within, typed, acted);
    if (!target) return acted;
    if (TControl* active = ActiveControl(); active && active->CanFocus()) {
        TControl* ignored = nullptr;
        RunExitHandler(*active, ExitByKey, ignored);
    }
    if (target->CanFocus()) FocusControl(target);
    return true;
}

// Window messages.

bool TfmCustomMTF::WndMessage(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam) {
    if (message == kNextPageMessage) {
        onWMNEXTPAGE(wparam);
        return true;
    }
    return TForm::WndMessage(message, wparam, lparam);
}

void TfmCustomMTF::onWMNEXTPAGE(std::intptr_t direction) {
    tbsPages->SelectNext(direction == 0);
    tbsPagesClick();
}

} // namespace kv::forms
