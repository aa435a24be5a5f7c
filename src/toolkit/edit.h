// A one-line edit: caret, selection, Home/End and arrows (with Shift to
// select), Backspace and Delete, a maximum length, read-only, the modified
// flag, Windows-1251 typing and a change event.
#pragma once

#include "toolkit/control.h"
#include "toolkit/panel.h"

#include <functional>
#include <string>

namespace kv::toolkit {

enum class TEditCharCase { ecNormal, ecUpperCase };

class TEdit : public TControl {
public:
    TEdit();

    virtual std::string Text() const { return FText; }
    // Sets the text as a program does: the caret goes to the start and the
    // modified flag is left alone.
    virtual void SetText(std::string_view text);

    int MaxLength = 0; // 0: no limit
    // A change repaints the field: a form that gives read-only fields a look
    // of their own asks for no repaint itself.
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return FReadOnly; }
    bool Modified = false;
    TEditCharCase CharCase = TEditCharCase::ecNormal;
    TBorderStyle BorderStyle = TBorderStyle::bsSingle;
    std::function<void(TEdit&)> OnChange;

    int SelStart() const { return FSelectionAnchor < FCaret ? FSelectionAnchor : FCaret; }
    int SelLength() const {
        return FCaret > FSelectionAnchor ? FCaret - FSelectionAnchor : FSelectionAnchor - FCaret;
    }
    std::string SelText() const {
        return FText.substr(static_cast<std::size_t>(SelStart()), static_cast<std::size_t>(SelLength()));
    }
    // Places the caret at `start` and selects `length` characters after it (clamped).
    void SetSelection(int start, int length = 0);
    void SelectAll() { SetSelection(0, static_cast<int>(FText.size())); }
    int CaretPos() const { return FCaret; }

    bool IsFocusable() const override { return true; }
    bool WantsKey(int key, ShiftState shift) const override;
    void KeyDown(int& key, ShiftState shift) override;
    void KeyPress(char& typed) override;
    void MouseDown(Point at, winsys::MouseButton button) override;
    void DoEnter() override;
    void Paint(Canvas& canvas, const Rect& area) override;

protected:
    // The text as the operator typed it: the change event runs, the flag is set.
    void ChangeText(std::string text, int caret);
    void MoveCaret(int to, bool extend);
    // The text shown; a masked edit shows its blanks.
    virtual std::string DisplayText() const { return FText; }
    std::string FText;
    int FCaret = 0;
    int FSelectionAnchor = 0;

private:
    // The caret place nearest to `x` pixels from the control's left, as the
    // text is drawn.
    int NearestPosition(int x);
    bool FReadOnly = false;
};

} // namespace kv::toolkit
