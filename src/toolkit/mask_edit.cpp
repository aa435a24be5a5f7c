/*
 * Overwrites characters in place under an edit mask, and behaves as a plain edit while the mask is
 * empty. With a mask, text_ holds the whole line as shown, so a mask position is also an index
 * into it. Edits are made on a copy, which ChangeText takes together with the new caret.
 */
#include "toolkit/mask_edit.h"

namespace kv::toolkit {

void TMaskEdit::SetEditMask(std::string_view mask) {
    // Read through the old mask before it is replaced, then laid onto the new one.
    const std::string kept = Text();
    mask_ = TEditMask(mask);
    SetText(kept);
}

std::string TMaskEdit::Text() const { return mask_.Empty() ? text_ : mask_.Text(text_); }

void TMaskEdit::SetText(std::string_view text) {
    if (mask_.Empty()) return TEdit::SetText(text);
    text_ = mask_.Format(text);
    caret_ = selection_anchor_ = 0;
    Invalidate();
}

std::string TMaskEdit::ClearedSelection() const {
    std::string text = text_;
    // Literals inside the selection stay and the length does not change, which keeps text and mask
    // aligned.
    for (int i = SelStart(); i < SelStart() + SelLength(); ++i)
        if (mask_.IsEditable(i)) text[static_cast<std::size_t>(i)] = mask_.BlankChar();
    return text;
}

void TMaskEdit::KeyDown(int& key, shift_state shift) {
    if (mask_.Empty() || key != winsys::keys::del) return TEdit::KeyDown(key, shift);
    key = 0;
    if (ReadOnly) return;
    std::string text = ClearedSelection();
    // Nothing moves up to fill the gap; the position turns blank and the caret stays.
    if (SelLength() == 0 && mask_.IsEditable(caret_))
        text[static_cast<std::size_t>(caret_)] = mask_.BlankChar();
    ChangeText(std::move(text), SelStart());
}

void TMaskEdit::KeyPress(char& typed) {
    if (mask_.Empty()) return TEdit::KeyPress(typed);
    if (ReadOnly || typed == 0) return;
    if (typed == '\b') {
        if (SelLength() > 0) return ChangeText(ClearedSelection(), SelStart());
        // Backspace steps over literals to the nearest position that can be typed in.
        const int previous = mask_.PreviousEditable(caret_);
        if (previous < 0) return;
        std::string text = text_;
        text[static_cast<std::size_t>(previous)] = mask_.BlankChar();
        return ChangeText(std::move(text), previous);
    }
    const int start = SelStart();
    std::string text = ClearedSelection();
    // Typing on a literal goes to the next editable position. The cleared selection exists only in
    // the copy, so a refused character costs nothing.
    const int position = mask_.NextEditable(start);
    if (mask_.Accepts(position, typed)) {
        text[static_cast<std::size_t>(position)] = typed;
        return ChangeText(std::move(text), mask_.NextEditable(position + 1));
    }
    // A separator typed ends the field: its digits take their place and the
    // caret goes past the literal.
    if (const int literal = mask_.LiteralAfter(start, typed); literal > 0) {
        text = mask_.Realign(text, mask_.PreviousEditable(literal));
        return ChangeText(std::move(text), mask_.NextEditable(literal + 1));
    }
    // Anything else is refused and the text stays as it was.
}

void TMaskEdit::DoEnter() {
    if (mask_.Empty()) return TEdit::DoEnter();
    SetSelection(0, 0);
}

} // namespace kv::toolkit
