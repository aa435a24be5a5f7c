// A masked edit: an edit whose text follows an edit mask. Typing overwrites
// position by position, skips literals, refuses what a position does not
// accept; typing a separator finishes the field.
#pragma once

#include "toolkit/edit.h"
#include "toolkit/edit_mask.h"

namespace kv::toolkit {

class TMaskEdit : public TEdit {
public:
    void SetEditMask(std::string_view mask);
    const TEditMask& EditMask() const { return FMask; }

    // What a program reads: the mask's text of the edit text.
    std::string Text() const override;
    // A text laid onto the mask.
    void SetText(std::string_view text) override;
    // The text as shown, blanks and literals included.
    const std::string& EditText() const { return FText; }
    bool IsComplete() const { return FMask.Complete(FText); }

    void KeyDown(int& key, ShiftState shift) override;
    void KeyPress(char& typed) override;
    void DoEnter() override;

private:
    std::string ClearedSelection() const;
    TEditMask FMask;
};

} // namespace kv::toolkit
