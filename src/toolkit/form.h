// A form: the root of a control tree in one top-level window. It owns the
// keyboard route (menu shortcuts, dialog keys, the key preview, then the
// focused control), focus, modal showing and the window messages sent to it.
#pragma once

#include "toolkit/application.h"
#include "toolkit/control.h"
#include "toolkit/modal_result.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace kv::toolkit {

class TPopupMenu;
class TButton;

enum class TFormBorderStyle { bsDialog, bsNone };
enum class TPosition { poDesigned, poScreenCenter };

class TForm : public TControl, private winsys::WindowEvents {
public:
    explicit TForm(TApplication& application);
    ~TForm() override;

    TApplication& Application() const { return FApplication; }
    TForm* OwnerForm() override { return this; }
    // The system window, made on first showing; nothing before.
    winsys::Window* Handle() const { return FWindow.get(); }

    TFormBorderStyle BorderStyle = TFormBorderStyle::bsDialog;
    TPosition Position = TPosition::poDesigned;
    bool KeyPreview = false;
    // The visible shape in window coordinates; none: the whole window.
    void SetWindowRegion(const winsys::Region& region);

    // The client area's size; the window's bounds follow from the border.
    void SetClientSize(int width, int height);
    // Where the window's top-left corner goes on the screen.
    void SetScreenPosition(Point origin) { FOrigin = origin; }
    Point ClientToScreen(Point client) const;

    void Show();
    void Hide();
    // While a mouse button is held on the form: the window follows the mouse
    // until the button is released, as when its caption is dragged.
    void BeginWindowMove();
    // Shows the form and runs the desktop's loop until ModalResult is set or
    // the form is hidden; the module's other forms are disabled meanwhile,
    // and the form that was active gets the activation and its focus back.
    // mrNone when the loop ended without the form's say (nothing left to
    // happen, or the system quitting).
    [[nodiscard]] TModalResult ShowModal();
    TModalResult ModalResult = mrNone;
    bool Modal() const { return FModal; }

    TControl* ActiveControl() const { return FActive; }
    // Moves the keyboard to `control` when it can take it.
    bool FocusControl(TControl* control);
    // Records that `control` has the keyboard now; forms override it to
    // learn of every move, whatever caused it.
    virtual void SetFocusedControl(TControl* control);
    void SelectNext(bool forward);

    // A dialog key offered before the focused control sees it; true consumes it.
    virtual bool CMDialogKey(int key, ShiftState shift);
    // With KeyPreview, every key before the focused control; 0 consumes it.
    virtual void FormKeyDown(int& key, ShiftState shift);
    virtual void FormKeyUp(int& key, ShiftState shift);
    virtual void FormKeyPress(char& typed) { (void)typed; }
    // A character typed with Alt; by default the hot-key search over the captions.
    virtual void WMSysChar(char typed);
    // A window message by number, from the toolkit's own calls or sent or
    // posted by a host to the window; answers whether it was handled. By
    // default a character typed with Alt (its UTF-16 unit) goes to WMSysChar.
    virtual bool WndMessage(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam);
    bool Perform(std::uint32_t message, std::intptr_t wparam, std::intptr_t lparam) {
        return WndMessage(message, wparam, lparam);
    }
    // The control an Alt hot key names, searched depth first; it may act
    // itself (a button clicks) and answer nothing.
    TControl* FindHotKeyTarget(TControl& within, char typed, bool& acted);

    std::function<void(TForm&)> OnCreate, OnDestroy, OnShow, OnHide, OnActivate, OnDeactivate;
    std::function<void(TForm&, int&key, ShiftState)> OnKeyDown, OnKeyUp;

    // The window as the operator sees it (the window layer's picture).
    winsys::Image Picture();
    // The extent of one line of text in a font, measured without painting.
    winsys::Size TextExtent(const TFont& font, std::string_view text) const;
    void InvalidateWindow();
    // Makes the window now, still hidden, rather than when it is first
    // shown: a form whose handle the host keeps has one from the start.
    void HandleNeeded() { MakeWindow(); }

    // Scaling a whole form: its controls, fonts and client size.
    void ScaleBy(int multiplier, int divisor) override;

    void Paint(Canvas& canvas, const Rect& area) override;

private:
    void MakeWindow();
    void onPaint(Canvas& surface) override;
    void onKeyDown(const winsys::KeyEvent& key) override;
    void onKeyUp(const winsys::KeyEvent& key) override;
    void onChar(char typed) override;
    void onAltChar(char typed) override;
    void onMouseDown(const winsys::MouseEvent& mouse) override;
    void onMouseUp(const winsys::MouseEvent& mouse) override;
    void onMouseMove(const winsys::MouseEvent& mouse) override;
    void onMouseWheel(const winsys::MouseEvent& mouse, int delta) override;
    void onMouseDoubleClick(const winsys::MouseEvent& mouse) override;
    void onActivate(bool active) override;
    void onCloseRequest() override;
    bool onMessage(std::uint32_t number, std::uintptr_t wparam, std::intptr_t lparam) override;
    std::string focusName() const override { return FActive ? FActive->Name() : std::string(); }
    bool DefaultDialogKey(int key, ShiftState shift);
    TButton* FindButton(bool defaultButton);

    TApplication& FApplication;
    std::unique_ptr<winsys::Window> FWindow;
    winsys::Region FRegion;
    Point FOrigin;
    TControl* FActive = nullptr;
    TControl* FPressed = nullptr;
    bool FModal = false;
    bool FSwallowChar = false;
};

} // namespace kv::toolkit
