#include "toolkit/mask_edit.h"

namespace kv::toolkit {

void TMaskEdit::SetEditMask(std::string_view mask) {
    const std::string kept = Text();
    FMask = TEditMask(mask);
    SetText(kept);
}

std::string TMaskEdit::Text() const { return FMask.Empty() ? FText : FMask.Text(FText); }

void TMaskEdit::SetText(std::string_view text) {
    if (FMask.Empty()) return TEdit::SetText(text);
    FText = FMask.Format(text);
    FCaret = FSelectionAnchor = 0;
    Invalidate();
}

std::string TMaskEdit::ClearedSelection() const {
    std::string text = FText;
    for (int i = SelStart(); i < SelStart() + SelLength(); ++i)
        if (FMask.IsEditable(i)) text[static_cast<std::size_t>(i)] = FMask.BlankChar();
    return text;
}

void TMaskEdit::KeyDown(int& key, ShiftState shift) {
    if (FMask.Empty() || key != winsys::keys::kDel) return TEdit::KeyDown(key, shift);
    key = 0;
    if (ReadOnly()) return;
    std::string text = ClearedSelection();
    if (SelLength() == 0 && FMask.IsEditable(FCaret))
        text[static_cast<std::size_t>(FCaret)] = FMask.BlankChar();
    ChangeText(std::move(text), SelStart());
}

void TMaskEdit::KeyPress(char& typed) {
    if (FMask.Empty()) return TEdit::KeyPress(typed);
    if (ReadOnly() || typed == 0) return;
    if (typed == '\b') {
        if (SelLength() > 0) return ChangeText(ClearedSelection(), SelStart());
        const int previous = FMask.PreviousEditable(FCaret);
        if (previous < 0) return;
        std::string text = FText;
        text[static_cast<std::size_t>(previous)] = FMask.BlankChar();
        return ChangeText(std::move(text), previous);
    }
    const int start = SelStart();
    std::string text = ClearedSelection();
    const int position = FMask.NextEditable(start);
    if (FMask.Accepts(position, typed)) {
        text[static_cast<std::size_t>(position)] = typed;
        return ChangeText(std::move(text), FMask.NextEditable(position + 1));
    }
    // A separator typed ends the field: its digits take their place and the
    // caret goes past the literal.
    if (const int literal = FMask.LiteralAfter(start, typed); literal > 0) {
        text = FMask.Realign(text, FMask.PreviousEditable(literal));
        return ChangeText(std::move(text), FMask.NextEditable(literal + 1));
    }
    // Anything else is refused and the text stays as it was.
}

void TMaskEdit::DoEnter() {
    if (FMask.Empty()) return TEdit::DoEnter();
    SetSelection(0, 0);
}

} // namespace kv::toolkit
