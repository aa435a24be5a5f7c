// The control tree: every control of a form, with its place, its look and
// its part in focus and the keyboard. A control draws itself; the form owns
// the one system window they are drawn in.
#pragma once

#include "winsys/canvas.h"
#include "winsys/keys.h"
#include "winsys/window.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kv::toolkit {

using winsys::Canvas;
using winsys::Color;
using winsys::Point;
using winsys::Rect;
using winsys::ShiftState;
using TFont = winsys::Font;

class TForm;
class TPopupMenu;

// The sides of its parent a control keeps its distance to when the parent
// is resized.
using TAnchors = unsigned;
inline constexpr TAnchors akLeft = 1;
inline constexpr TAnchors akTop = 2;
inline constexpr TAnchors akRight = 4;
inline constexpr TAnchors akBottom = 8;

class TControl {
public:
    TControl() = default;
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    // The parent owns its children; `Add` hands one over and answers it.
    template <typename T>
    T& Add(std::unique_ptr<T> child) {
        T& added = *child;
        Insert(std::move(child));
        return added;
    }
    template <typename T, typename... Args>
    T& Make(Args&&... args) {
        return Add(std::make_unique<T>(std::forward<Args>(args)...));
    }
    TControl* Parent() const { return FParent; }
    int ControlCount() const { return static_cast<int>(FChildren.size()); }
    TControl& Controls(int index) const { return *FChildren.at(static_cast<std::size_t>(index)); }
    // The form at the root of the tree, or nothing while the control has none.
    virtual TForm* OwnerForm();
    // A control of this subtree by its name (this one included), or nothing.
    TControl* FindComponent(std::string_view name);

    // A name has no part in the picture: setting it repaints nothing.
    void SetName(std::string name) { FName = std::move(name); }
    const std::string& Name() const { return FName; }

    // Bounds relative to the parent's client area.
    void SetBounds(int left, int top, int width, int height);
    Rect BoundsRect() const { return FBounds; }
    int Left() const { return FBounds.left; }
    int Top() const { return FBounds.top; }
    int Width() const { return FBounds.width(); }
    int Height() const { return FBounds.height(); }
    // The bounds in the form's client coordinates.
    Rect FormRect() const;
    // The anchors act on the parent's next resize, on the distances as they
    // are then: setting them moves nothing now.
    void SetAnchors(TAnchors anchors) { FAnchors = anchors; }
    TAnchors Anchors() const { return FAnchors; }

    void SetVisible(bool visible);
    bool Visible() const { return FVisible; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return FEnabled; }
    // Visible, and so are its parents.
    bool Showing() const;
    // Enabled, and so are its parents: a disabled panel disables its children.
    bool EffectivelyEnabled() const;

    // The tab order and the tab stop steer the keyboard only; neither shows.
    void SetTabOrder(int order) { FTabOrder = order; }
    int TabOrder() const { return FTabOrder; }
    void SetTabStop(bool tabStop) { FTabStop = tabStop; }
    bool TabStop() const { return FTabStop; }
    // Takes the keyboard at all (edits, lists, buttons; not labels or panels).
    virtual bool IsFocusable() const { return false; }
    bool CanFocus() const { return IsFocusable() && Showing() && EffectivelyEnabled(); }
    bool Focused() const;
    // Asks the form to give this control the keyboard; false when it cannot.
    bool SetFocus();

    void SetCaption(std::string_view caption);
    const std::string& Caption() const { return FCaption; }

    // Every size drawn from a font is measured as it is painted, so a new
    // font needs a repaint only.
    void SetFont(const TFont& font);
    const TFont& Font() const { return FFont; }
    // The font as it is, in another colour.
    void SetFontColor(Color color);
    bool ParentFont = true;
    const TFont& EffectiveFont() const;
    void SetColor(Color color);
    Color EffectiveColor() const;
    bool ParentColor = false;

    // Bounds and fonts of the subtree times `multiplier` / `divisor`.
    virtual void ScaleBy(int multiplier, int divisor);

    void Invalidate();

    // Painting, in form client coordinates: `area` is FormRect().
    virtual void Paint(Canvas& canvas, const Rect& area);
    void PaintTree(Canvas& canvas);

    // Keyboard, for the focused control: a handler sets `key` to 0 or
    // answers true to consume.
    virtual void KeyDown(int& key, ShiftState shift) { (void)key, (void)shift; }
    virtual void KeyUp(int& key, ShiftState shift) { (void)key, (void)shift; }
    virtual void KeyPress(char& typed) { (void)typed; }
    // A dialog key (Tab, Enter, Esc, arrows) this control handles itself.
    virtual bool WantsKey(int key, ShiftState shift) const { return (void)key, (void)shift, false; }
    // Mouse, in the control's own coordinates.
    virtual void MouseDown(Point at, winsys::MouseButton button) { (void)at, (void)button; }
    virtual void MouseUp(Point at, winsys::MouseButton button) { (void)at, (void)button; }
    // The mouse moved while a button pressed on this control is held.
    virtual void MouseMove(Point at, ShiftState shift) { (void)at, (void)shift; }
    // The second press of a double click, after its MouseDown.
    virtual void DblClick(Point at, winsys::MouseButton button) { (void)at, (void)button; }
    // The wheel turned over the control (winsys::kWheelNotch a notch, above 0
    // away from the operator); a control that scrolls by it answers true, and
    // otherwise its parent is offered the turn.
    virtual bool MouseWheel(int delta, ShiftState shift) { return (void)delta, (void)shift, false; }
    // The menu a right click on the control opens; none: its parent's, up
    // to the form's.
    TPopupMenu* PopupMenu = nullptr;
    // The menu a right click on the control opens, by that rule, or nothing.
    TPopupMenu* EffectivePopupMenu() const;
    // The deepest showing, enabled control under a form point.
    TControl* ControlAt(Point formPoint);

    // Focus notices, after the move.
    virtual void DoEnter() {}
    virtual void DoExit() {}

    // The events a form's code hangs on a control. The form fires them: enter
    // after the control's own DoEnter, exit after its DoExit; key-down and
    // key-press before the control handles the key, which a handler consumes
    // by setting it to 0.
    std::function<void(TControl&)> OnEnter, OnExit;
    std::function<void(TControl&, int& key, ShiftState shift)> OnKeyDown;
    std::function<void(TControl&, char& typed)> OnKeyPress;
    // An Alt hot key matched this control's caption: the control to focus,
    // if any; a control that acts on its own (a button clicks) sets `acted`.
    virtual TControl* HotKeyTarget(bool& acted) { return (void)acted, CanFocus() ? this : nullptr; }

    // The control following `from` in tab order among the subtree's
    // focusable tab stops, wrapping; nothing when there is none.
    TControl* FindNextControl(TControl* from, bool forward);
    void TabList(std::vector<TControl*>& out);

    static Color DefaultColor() { return winsys::colors::kFace; }

protected:
    virtual void Insert(std::unique_ptr<TControl> child);
    virtual void ParentResized(int dw, int dh);
    // The subtree's painting, where it shows inside `within` (form client
    // coordinates).
    void PaintTree(Canvas& canvas, const Rect& within);
    // While the control paints: the part of `area` its parents leave in
    // view, all a paint needs to lay out.
    const Rect& ShownPart() const { return FShownPart; }
    // Puts children whose place follows the control's state (its scroll
    // bars) where that state says, before they are hit or painted.
    virtual void ArrangeChildren() {}
    Color FColor = DefaultColor();
    // While a subtree is scaled its children are scaled, not re-anchored.
    bool FScaling = false;

private:
    TControl* FParent = nullptr;
    std::vector<std::unique_ptr<TControl>> FChildren;
    std::string FName;
    Rect FBounds;
    TAnchors FAnchors = akLeft | akTop;
    bool FVisible = true;
    bool FEnabled = true;
    int FTabOrder = 0;
    bool FTabStop = false;
    std::string FCaption;
    TFont FFont;
    Rect FShownPart;
};

// The character a caption's "&" marks (upper-cased), or 0.
char HotKeyOf(std::string_view caption);
// The caption without its "&" marks ("&&" shows one "&").
std::string StripHotKey(std::string_view caption);

} // namespace kv::toolkit
