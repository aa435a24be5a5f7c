#include "toolkit/form.h"

#include "rtl/cp1251.h"
#include "toolkit/button.h"
#include "toolkit/focus_return.h"
#include "toolkit/popup_menu.h"
#include "winsys/window_messages.h"

namespace kv::toolkit {

namespace {

bool IsDialogKey(int key) {
    namespace keys = winsys::keys;
    return key == keys::kTab || key == keys::kEnter || key == keys::kEscape || key == keys::kLeft ||
           key == keys::kUp || key == keys::kRight || key == keys::kDown;
}

} // namespace

TForm::TForm(TApplication& application) : FApplication(application) {
    TFont russian = Font();
    russian.charset = winsys::charsets::kRussian;
    SetFont(russian);
    FApplication.AddForm(this);
}

TForm::~TForm() {
    if (OnDestroy) OnDestroy(*this);
    FApplication.RemoveForm(this);
    if (FWindow) FWindow->hide();
}

void TForm::MakeWindow() {
    if (FWindow) return;
    const winsys::ScreenInfo screen = FApplication.Desktop().screen();
    const bool framed = BorderStyle == TFormBorderStyle::bsDialog;
    const int outerWidth = Width() + (framed ? 2 * screen.frameWidth : 0);
    const int outerHeight = Height() + (framed ? 2 * screen.frameHeight + screen.captionHeight : 0);
    Point origin = FOrigin;
    if (Position == TPosition::poScreenCenter)
        origin = {(screen.width - outerWidth) / 2, (screen.height - outerHeight) / 2};
    winsys::WindowOptions options;
    options.caption = Caption();
    options.border = framed ? winsys::Border::Dialog : winsys::Border::None;
    options.bounds = Rect::fromSize(origin, {outerWidth, outerHeight});
    FWindow = FApplication.Desktop().createWindow(options, *this);
    if (!FRegion.whole()) FWindow->setRegion(FRegion);
    if (OnCreate) OnCreate(*this);
}

void TForm::SetWindowRegion(const winsys::Region& region) {
    FRegion = region;
    if (FWindow) FWindow->setRegion(region);
}

void TForm::SetClientSize(int width, int height) { SetBounds(0, 0, width, height); }

Point TForm::ClientToScreen(Point client) const {
    if (!FWindow) return {FOrigin.x + client.x, FOrigin.y + client.y};
    return FWindow->clientToScreen(client);
}

void TForm::Show() {
    MakeWindow();
    FWindow->setCaption(Caption());
    if (!FActive || !FActive->CanFocus()) FocusControl(FindNextControl(nullptr, true));
    FWindow->show();
    SetVisible(true);
    if (OnShow) OnShow(*this);
}

void TForm::Hide() {
    if (!FWindow || !FWindow->visible()) return;
    FWindow->hide();
    if (OnHide) OnHide(*this);
}

TModalResult TForm::ShowModal() {
    ModalResult = mrNone;
    TFocusReturn back(FApplication);
    std::vector<winsys::Window*> disabled;
    for (TForm* other : FApplication.Forms()) {
        winsys::Window* w = other->FWindow.get();
        if (other != this && w && w->enabled()) {
            w->setEnabled(false);
            disabled.push_back(w);
        }
    }
    Show();
    FModal = true;
    const winsys::LoopEnd end =
        FApplication.Desktop().runLoop([this] { return ModalResult != mrNone || !FWindow->visible(); });
    FModal = false;
    const bool keptActivation = FWindow->active();
    for (winsys::Window* w : disabled)
        w->setEnabled(true);
    Hide();
    back.Restore(keptActivation);
    if (end != winsys::LoopEnd::Done) return mrNone;
    return ModalResult == mrNone ? mrCancel : ModalResult;
}

void TForm::BeginWindowMove() {
    // The move takes the release: the control pressed never sees it.
    FPressed = nullptr;
    if (FWindow) FWindow->startMove();
}

bool TForm::FocusControl(TControl* control) {
    if (!control || control->OwnerForm() != this || !control->CanFocus()) return false;
    if (control != FActive) SetFocusedControl(control);
    return FActive == control;
}

void TForm::SetFocusedControl(TControl* control) {
    TControl* left = FActive;
    FActive = control;
    if (left) {
        left->DoExit();
        if (left->OnExit) left->OnExit(*left);
    }
    if (control) {
        control->DoEnter();
        if (control->OnEnter) control->OnEnter(*control);
    }
    InvalidateWindow();
}

void TForm::SelectNext(bool forward) {
    TControl* next = FindNextControl(FActive, forward);
    if (next && next != FActive) FocusControl(next);
}

bool TForm::CMDialogKey(int key, ShiftState shift) { return DefaultDialogKey(key, shift); }

bool TForm::DefaultDialogKey(int key, ShiftState shift) {
    if (FActive && FActive->CanFocus() && FActive->WantsKey(key, shift)) return false;
    switch (key) {
    case winsys::keys::kTab:
        SelectNext((shift & winsys::shift::kShift) == 0);
        return true;
    case winsys::keys::kEnter:
    case winsys::keys::kEscape:
        if (TButton* button = FindButton(key == winsys::keys::kEnter)) {
            button->Click();
            return true;
        }
        return false;
    default:
        return false;
    }
}

TButton* TForm::FindButton(bool defaultButton) {
    std::vector<TControl*> all;
    TabList(all);
    for (TControl* c : all)
        if (auto* button = dynamic_cast<TButton*>(c))
            if ((defaultButton ? button->Default : button->Cancel) && button->Showing() &&
                button->EffectivelyEnabled())
                return button;
    return nullptr;
}

void TForm::FormKeyDown(int& key, ShiftState shift) {
    if (OnKeyDown) OnKeyDown(*this, key, shift);
}

void TForm::FormKeyUp(int& key, ShiftState shift) {
    if (OnKeyUp) OnKeyUp(*this, key, shift);
}

void TForm::WMSysChar(char typed) {
    bool acted = false;
    if (TControl* target = FindHotKeyTarget(*this, typed, acted)) FocusControl(target);
}

TControl* TForm::FindHotKeyTarget(TControl& within, char typed, bool& acted) {
    const char wanted = cp1251::toUpper(typed);
    for (int i = 0; i < within.ControlCount(); ++i) {
        TControl& child = within.Controls(i);
        // A caption without a mark yields 0, which the first test keeps from matching. A match
        // that is hidden or disabled ends the search at this level.
        if (wanted != 0 && HotKeyOf(child.Caption()) == wanted) {
            if (!child.Showing() || !child.EffectivelyEnabled()) return nullptr;
            return child.HotKeyTarget(acted);
        }
        // `acted` ends the search too: a control that acted may have nothing to focus, and a
        // second match must not act as well.
        if (child.Showing() && child.EffectivelyEnabled())
            if (TControl* found = FindHotKeyTarget(child, typed, acted); found || acted) return found;
    }
    return nullptr;
}

bool TForm::WndMessage(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam) {
    (void)lparam;
    if (message != winsys::messages::kSysChar) return false;
    WMSysChar(winsys::messages::characterOf(static_cast<std::uintptr_t>(wparam)));
    return true;
}

winsys::Image TForm::Picture() {
    MakeWindow();
    return FWindow->picture();
}

winsys::Size TForm::TextExtent(const TFont& font, std::string_view text) const {
    winsys::Image scratch(1, 1);
    const auto canvas = FApplication.Desktop().imageCanvas(scratch);
    canvas->setFont(font);
    return canvas->textExtent(text);
}

void TForm::InvalidateWindow() {
    if (FWindow) FWindow->invalidate();
}

void TForm::ScaleBy(int multiplier, int divisor) {
    if (divisor == 0) return;
    TControl::ScaleBy(multiplier, divisor);
    FScaling = true;
    SetClientSize(Width() * multiplier / divisor, Height() * multiplier / divisor);
    FScaling = false;
}

void TForm::Paint(Canvas& canvas, const Rect& area) { canvas.fillRect(area, EffectiveColor()); }

void TForm::onPaint(Canvas& surface) { PaintTree(surface); }

void TForm::onKeyDown(const winsys::KeyEvent& event) {
    int key = event.key;
    FSwallowChar = false;
    if (PopupMenu && PopupMenu->IsShortCut(key, event.shift)) {
        FSwallowChar = true;
        return;
    }
    if (IsDialogKey(key) && CMDialogKey(key, event.shift)) {
        FSwallowChar = true;
        return;
    }
    if (KeyPreview) {
        FormKeyDown(key, event.shift);
        if (key == 0) return;
    }
    if (!FActive || !FActive->CanFocus()) return;
    if (FActive->OnKeyDown) {
        FActive->OnKeyDown(*FActive, key, event.shift);
        if (key == 0 || !FActive || !FActive->CanFocus()) return;
    }
    FActive->KeyDown(key, event.shift);
}

void TForm::onKeyUp(const winsys::KeyEvent& event) {
    // A key's character comes before its release; what comes after is typed anew.
    FSwallowChar = false;
    int key = event.key;
    if (KeyPreview) {
        FormKeyUp(key, event.shift);
        if (key == 0) return;
    }
    if (FActive && FActive->CanFocus()) FActive->KeyUp(key, event.shift);
}

void TForm::onChar(char typed) {
    if (FSwallowChar) {
        FSwallowChar = false;
        return;
    }
    if (KeyPreview) {
        FormKeyPress(typed);
        if (typed == 0) return;
    }
    if (!FActive || !FActive->CanFocus()) return;
    if (FActive->OnKeyPress) {
        FActive->OnKeyPress(*FActive, typed);
        if (typed == 0 || !FActive || !FActive->CanFocus()) return;
    }
    FActive->KeyPress(typed);
}

void TForm::onAltChar(char typed) { WMSysChar(typed); }

void TForm::onMouseDown(const winsys::MouseEvent& mouse) {
    TControl* hit = ControlAt(mouse.position);
    // A right click opens the menu of the control under it or of the
    // nearest parent with one; the control's own press is not seen then.
    TPopupMenu* menu = (hit ? hit : this)->EffectivePopupMenu();
    if (mouse.button == winsys::MouseButton::Right && menu) {
        menu->Popup(*this, ClientToScreen(mouse.position));
        return;
    }
    if (!hit || hit == this) return;
    if (hit->CanFocus()) FocusControl(hit);
    FPressed = hit;
    const Rect at = hit->FormRect();
    hit->MouseDown({mouse.position.x - at.left, mouse.position.y - at.top}, mouse.button);
}

void TForm::onMouseUp(const winsys::MouseEvent& mouse) {
    TControl* target = FPressed;
    FPressed = nullptr;
    if (!target) return;
    const Rect at = target->FormRect();
    target->MouseUp({mouse.position.x - at.left, mouse.position.y - at.top}, mouse.button);
}

// The mouse is the pressed control's until the button is released, wherever it goes.
void TForm::onMouseMove(const winsys::MouseEvent& mouse) {
    if (!FPressed) return;
    const Rect at = FPressed->FormRect();
    FPressed->MouseMove({mouse.position.x - at.left, mouse.position.y - at.top}, mouse.shift);
}

void TForm::onMouseWheel(const winsys::MouseEvent& mouse, int delta) {
    for (TControl* c = ControlAt(mouse.position); c; c = c->Parent())
        if (c->MouseWheel(delta, mouse.shift)) return;
}

void TForm::onMouseDoubleClick(const winsys::MouseEvent& mouse) {
    onMouseDown(mouse);
    // Looked up again, because the press just handled may have moved or hidden controls.
    TControl* hit = ControlAt(mouse.position);
    if (!hit || hit == this) return;
    const Rect at = hit->FormRect();
    hit->DblClick({mouse.position.x - at.left, mouse.position.y - at.top}, mouse.button);
}

void TForm::onActivate(bool active) {
    if (active && OnActivate) OnActivate(*this);
    if (!active && OnDeactivate) OnDeactivate(*this);
}

// A host's message to the window goes the way of the toolkit's own calls.
bool TForm::onMessage(std::uint32_t number, std::uintptr_t wparam, std::intptr_t lparam) {
    return Perform(number, static_cast<std::intptr_t>(wparam), lparam);
}

void TForm::onCloseRequest() {
    if (FModal)
        ModalResult = mrCancel;
    else
        Hide();
}

} // namespace kv::toolkit
