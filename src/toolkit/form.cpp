/*
 * Joins a tree of controls to one system window, whose events come in through the on... methods.
 * Keys pass the popup menu's shortcuts, dialog handling and the form's preview before they reach
 * active_, the control with the focus; an earlier stage can consume them. Mouse presses go to the
 * control under the pointer, which pressed_ remembers until the release. The window is made on
 * first need, so the tree can be built and changed before it exists.
 */
#include "toolkit/form.h"

#include "rtl/cp1251.h"
#include "toolkit/button.h"
#include "toolkit/popup_menu.h"

namespace kv::toolkit {

namespace {

bool IsDialogKey(int key) {
    namespace keys = winsys::keys;
    return key == keys::tab || key == keys::enter || key == keys::escape || key == keys::left ||
           key == keys::up || key == keys::right || key == keys::down;
}

} // namespace

TForm::TForm(TApplication& application) : application_(application) {
    Font.charset = winsys::charsets::russian;
    application_.AddForm(this);
}

TForm::~TForm() {
    if (OnDestroy) OnDestroy(*this);
    application_.RemoveForm(this);
    if (window_) window_->hide();
}

void TForm::MakeWindow() {
    if (window_) return;
    const winsys::ScreenInfo screen = application_.Desktop().screen();
    const bool framed = BorderStyle == TFormBorderStyle::bsDialog;
    // The form's bounds are its client area, so the frame goes around them: client 300 by 200 with
    // a frame of 3 and a caption of 19 needs 306 by 225.
    const int outer_width = Width() + (framed ? 2 * screen.frame_width : 0);
    const int outer_height = Height() + (framed ? 2 * screen.frame_height + screen.caption_height : 0);
    Point origin = origin_;
    if (Position == TPosition::poScreenCenter)
        origin = {(screen.width - outer_width) / 2, (screen.height - outer_height) / 2};
    winsys::WindowOptions options;
    options.caption = Caption();
    options.border = framed ? winsys::Border::dialog : winsys::Border::none;
    options.bounds = Rect::fromSize(origin, {outer_width, outer_height});
    window_ = application_.Desktop().createWindow(options, *this);
    if (!region_.whole()) window_->setRegion(region_);
    // Runs after window_ is set, so a handler that leads back to MakeWindow returns at once.
    if (OnCreate) OnCreate(*this);
}

void TForm::SetWindowRegion(const winsys::Region& region) {
    region_ = region;
    if (window_) window_->setRegion(region);
}

void TForm::SetClientSize(int width, int height) { SetBounds(0, 0, width, height); }

Point TForm::ClientToScreen(Point client) const {
    if (!window_) return {origin_.x + client.x, origin_.y + client.y};
    return window_->clientToScreen(client);
}

void TForm::Show() {
    MakeWindow();
    window_->setCaption(Caption());
    // Focus is settled before the window appears. An active control that can still take the focus
    // keeps it; otherwise the first usable tab stop gets it.
    if (!active_ || !active_->CanFocus()) FocusControl(FindNextControl(nullptr, true));
    window_->show();
    SetVisible(true);
    if (OnShow) OnShow(*this);
}

void TForm::Hide() {
    // OnHide does not run for a window already hidden. The form's own visible flag stays set, so
    // the next Show can focus a control before it calls SetVisible.
    if (!window_ || !window_->visible()) return;
    window_->hide();
    if (OnHide) OnHide(*this);
}

TModalResult TForm::ShowModal() {
    // A result left from an earlier run would end the loop at once.
    ModalResult = mrNone;
    std::vector<winsys::Window*> disabled;
    for (TForm* other : application_.Forms()) {
        winsys::Window* w = other->window_.get();
        // Only windows enabled now are noted, so a nested modal form does not re-enable those an
        // outer one has disabled. The pointers are used again after the loop, so these windows
        // must outlive it.
        if (other != this && w && w->enabled()) {
            w->setEnabled(false);
            disabled.push_back(w);
        }
    }
    Show();
    modal_ = true;
    const winsys::LoopEnd end =
        application_.Desktop().runLoop([this] { return ModalResult != mrNone || !window_->visible(); });
    modal_ = false;
    // The others are enabled before this window hides, so that one of them can become active next.
    for (winsys::Window* w : disabled)
        w->setEnabled(true);
    Hide();
    if (end != winsys::LoopEnd::done) return mrNone;
    return ModalResult == mrNone ? mrCancel : ModalResult;
}

void TForm::BeginWindowMove() {
    // The move takes the release: the control pressed never sees it.
    pressed_ = nullptr;
    if (window_) window_->startMove();
}

bool TForm::FocusControl(TControl* control) {
    if (!control || control->OwnerForm() != this || !control->CanFocus()) return false;
    if (control != active_) SetFocusedControl(control);
    // Enter and exit handlers may move the focus again, so the answer is read from active_
    // afterwards.
    return active_ == control;
}

void TForm::SetFocusedControl(TControl* control) {
    TControl* left = active_;
    active_ = control;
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
    TControl* next = FindNextControl(active_, forward);
    if (next && next != active_) FocusControl(next);
}

bool TForm::CMDialogKey(int key, shift_state shift) { return DefaultDialogKey(key, shift); }

bool TForm::DefaultDialogKey(int key, shift_state shift) {
    // The focused control has first claim; answering false lets onKeyDown carry the key on to it.
    if (active_ && active_->CanFocus() && active_->WantsKey(key, shift)) return false;
    switch (key) {
    case winsys::keys::tab:
        SelectNext((shift & winsys::shift::shift) == 0);
        return true;
    case winsys::keys::enter:
    case winsys::keys::escape:
        if (TButton* button = FindButton(key == winsys::keys::enter)) {
            button->Click();
            return true;
        }
        return false;
    default:
        return false;
    }
}

TButton* TForm::FindButton(bool default_button) {
    std::vector<TControl*> all;
    // Tab order decides when several buttons are marked: the first one showing and enabled wins.
    TabList(all);
    for (TControl* c : all)
        if (auto* button = dynamic_cast<TButton*>(c))
            if ((default_button ? button->Default : button->Cancel) && button->Showing() &&
                button->EffectivelyEnabled())
                return button;
    return nullptr;
}

void TForm::FormKeyDown(int& key, shift_state shift) {
    if (OnKeyDown) OnKeyDown(*this, key, shift);
}

void TForm::FormKeyUp(int& key, shift_state shift) {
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
    (void)message, (void)wparam, (void)lparam;
    return false;
}

winsys::Image TForm::Picture() {
    MakeWindow();
    return window_->picture();
}

winsys::Size TForm::TextExtent(const TFont& font, std::string_view text) const {
    // Measuring needs a canvas but not the form's window, so a one-pixel image serves.
    winsys::Image scratch(1, 1);
    const auto canvas = application_.Desktop().imageCanvas(scratch);
    canvas->setFont(font);
    return canvas->textExtent(text);
}

void TForm::InvalidateWindow() {
    if (window_) window_->invalidate();
}

void TForm::ScaleBy(int multiplier, int divisor) {
    if (divisor == 0) return;
    TControl::ScaleBy(multiplier, divisor);
    // The children are scaled already, and resizing without the flag would re-anchor them as well.
    // When the form grows from 200 to 300, a child anchored right only at 150 to 190 is now at 225
    // to 285 and would be pushed on to 325.
    scaling_ = true;
    SetClientSize(Width() * multiplier / divisor, Height() * multiplier / divisor);
    scaling_ = false;
}

void TForm::Paint(Canvas& canvas, const Rect& area) { canvas.fillRect(area, EffectiveColor()); }

void TForm::onPaint(Canvas& surface) { PaintTree(surface); }

void TForm::onKeyDown(const winsys::KeyEvent& event) {
    int key = event.key;
    swallow_char_ = false;
    if (PopupMenu && PopupMenu->IsShortCut(key, event.shift)) {
        swallow_char_ = true;
        return;
    }
    if (IsDialogKey(key) && CMDialogKey(key, event.shift)) {
        // Tab and Enter also bring a character; without this it would reach the control that has
        // just taken the focus.
        swallow_char_ = true;
        return;
    }
    if (KeyPreview) {
        FormKeyDown(key, event.shift);
        if (key == 0) return;
    }
    if (!active_ || !active_->CanFocus()) return;
    if (active_->OnKeyDown) {
        active_->OnKeyDown(*active_, key, event.shift);
        // The handler may have moved the focus or disabled the control, so active_ is tested
        // afresh and the key goes to whichever control holds the focus now.
        if (key == 0 || !active_ || !active_->CanFocus()) return;
    }
    active_->KeyDown(key, event.shift);
}

void TForm::onKeyUp(const winsys::KeyEvent& event) {
    // A key's character comes before its release; what comes after is typed anew.
    swallow_char_ = false;
    int key = event.key;
    if (KeyPreview) {
        FormKeyUp(key, event.shift);
        if (key == 0) return;
    }
    if (active_ && active_->CanFocus()) active_->KeyUp(key, event.shift);
}

void TForm::onChar(char typed) {
    if (swallow_char_) {
        swallow_char_ = false;
        return;
    }
    if (KeyPreview) {
        FormKeyPress(typed);
        if (typed == 0) return;
    }
    if (!active_ || !active_->CanFocus()) return;
    if (active_->OnKeyPress) {
        active_->OnKeyPress(*active_, typed);
        if (typed == 0 || !active_ || !active_->CanFocus()) return;
    }
    active_->KeyPress(typed);
}

void TForm::onAltChar(char typed) { WMSysChar(typed); }

void TForm::onMouseDown(const winsys::MouseEvent& mouse) {
    TControl* hit = ControlAt(mouse.position);
    if (mouse.button == winsys::MouseButton::right && PopupMenu && (!hit || hit == this)) {
        PopupMenu->Popup(*this, ClientToScreen(mouse.position));
        return;
    }
    if (!hit || hit == this) return;
    if (hit->CanFocus()) FocusControl(hit);
    // Set before MouseDown, since a press that leads to BeginWindowMove must be able to clear it.
    pressed_ = hit;
    const Rect at = hit->FormRect();
    hit->MouseDown({mouse.position.x - at.left, mouse.position.y - at.top}, mouse.button);
}

void TForm::onMouseUp(const winsys::MouseEvent& mouse) {
    TControl* target = pressed_;
    // Cleared before the call, so whatever MouseUp sets off finds no press pending. The pressed
    // control gets the release even when the pointer has left it, so the coordinates may be
    // negative or beyond its size.
    pressed_ = nullptr;
    if (!target) return;
    const Rect at = target->FormRect();
    target->MouseUp({mouse.position.x - at.left, mouse.position.y - at.top}, mouse.button);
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

void TForm::onCloseRequest() {
    // A modal form only sets its result: the loop then ends, and ShowModal enables the other
    // windows before hiding this one.
    if (modal_)
        ModalResult = mrCancel;
    else
        Hide();
}

} // namespace kv::toolkit
