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

    virtual std::string Text() const { return text_; }
    // Sets the text as a program does: the caret goes to the start and the
    // modified flag is left alone.
    virtual void SetText(std::string_view text);

    int MaxLength = 0; // 0: no limit
    bool ReadOnly = false;
    bool Modified = false;
    TEditCharCase CharCase = TEditCharCase::ecNormal;
    TBorderStyle BorderStyle = TBorderStyle::bsSingle;
    std::function<void(TEdit&)> OnChange;

    int SelStart() const { return selection_anchor_ < caret_ ? selection_anchor_ : caret_; }
    int SelLength() const {
        return caret_ > selection_anchor_ ? caret_ - selection_anchor_ : selection_anchor_ - caret_;
    }
    std::string SelText() const {
        return text_.substr(static_cast<std::size_t>(SelStart()), static_cast<std::size_t>(SelLength()));
    }
    // Places the caret at `start` and selects `length` characters after it (clamped).
    void SetSelection(int start, int length = 0);
    void SelectAll() { SetSelection(0, static_cast<int>(text_.size())); }
    int CaretPos() const { return caret_; }

    bool IsFocusable() const override { return true; }
    bool WantsKey(int key, shift_state shift) const override;
    void KeyDown(int& key, shift_state shift) override;
    void KeyPress(char& typed) override;
    void MouseDown(Point at, winsys::MouseButton button) override;
    void DoEnter() override;
    void Paint(Canvas& canvas, const Rect& area) override;

protected:
    // The text as the operator typed it: the change event runs, the flag is set.
    void ChangeText(std::string text, int caret);
    void MoveCaret(int to, bool extend);
    // The text shown; a masked edit shows its blanks.
    virtual std::string DisplayText() const { return text_; }
    std::string text_;
    int caret_ = 0;
    int selection_anchor_ = 0;

private:
    std::vector<int> offsets_;
};

} // namespace kv::toolkit
