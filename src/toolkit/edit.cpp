#include "toolkit/edit.h"

#include "rtl/cp1251.h"
#include "toolkit/classic_look.h"

#include <algorithm>

namespace kv::toolkit {

TEdit::TEdit() {
    SetTabStop(true);
    FColor = kWindowColor;
}

void TEdit::SetText(std::string_view text) {
    FText = text;
    if (MaxLength > 0 && FText.size() > static_cast<std::size_t>(MaxLength))
        FText.resize(static_cast<std::size_t>(MaxLength));
    FCaret = FSelectionAnchor = 0;
    Invalidate();
}

void TEdit::SetReadOnly(bool readOnly) {
    if (FReadOnly == readOnly) return;
    FReadOnly = readOnly;
    Invalidate();
}

void TEdit::SetSelection(int start, int length) {
    const int size = static_cast<int>(FText.size());
    FSelectionAnchor = std::clamp(start, 0, size);
    FCaret = std::clamp(start + std::max(length, 0), 0, size);
    Invalidate();
}

void TEdit::MoveCaret(int to, bool extend) {
    FCaret = std::clamp(to, 0, static_cast<int>(FText.size()));
    if (!extend) FSelectionAnchor = FCaret;
    Invalidate();
}

void TEdit::ChangeText(std::string text, int caret) {
    FText = std::move(text);
    FCaret = FSelectionAnchor = std::clamp(caret, 0, static_cast<int>(FText.size()));
    Modified = true;
    Invalidate();
    if (OnChange) OnChange(*this);
}

bool TEdit::WantsKey(int key, ShiftState shift) const {
    (void)shift;
    return key == winsys::keys::kLeft || key == winsys::keys::kRight;
}

void TEdit::KeyDown(int& key, ShiftState shift) {
    namespace keys = winsys::keys;
    const bool extend = (shift & winsys::shift::kShift) != 0;
    switch (key) {
    case keys::kLeft:
        MoveCaret(FCaret - 1, extend);
        break;
    case keys::kRight:
        MoveCaret(FCaret + 1, extend);
        break;
    case keys::kHome:
        MoveCaret(0, extend);
        break;
    case keys::kEnd:
        MoveCaret(static_cast<int>(FText.size()), extend);
        break;
    case keys::kDel: {
        if (FReadOnly) break;
        std::string text = FText;
        if (SelLength() > 0) {
            text.erase(static_cast<std::size_t>(SelStart()), static_cast<std::size_t>(SelLength()));
            ChangeText(std::move(text), SelStart());
        } else if (FCaret < static_cast<int>(FText.size())) {
            text.erase(static_cast<std::size_t>(FCaret), 1);
            ChangeText(std::move(text), FCaret);
        }
        break;
    }
    default:
        return;
    }
    key = 0;
}

void TEdit::KeyPress(char& typed) {
    const auto byte = static_cast<unsigned char>(typed);
    if (FReadOnly || (byte < 0x20 && typed != '\b')) return;
    std::string text = FText;
    const int start = SelStart();
    if (typed == '\b') {
        if (SelLength() > 0)
            text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(SelLength()));
        else if (FCaret > 0) {
            text.erase(static_cast<std::size_t>(FCaret - 1), 1);
            ChangeText(std::move(text), FCaret - 1);
            return;
        } else
            return;
        ChangeText(std::move(text), start);
        return;
    }
    const char c = CharCase == TEditCharCase::ecUpperCase ? cp1251::toUpper(typed) : typed;
    text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(SelLength()));
    if (MaxLength > 0 && text.size() >= static_cast<std::size_t>(MaxLength))
        return; // full: the key is refused
    text.insert(text.begin() + start, c);
    ChangeText(std::move(text), start + 1);
}

void TEdit::MouseDown(Point at, winsys::MouseButton button) {
    if (button != winsys::MouseButton::Left) return;
    int best = 0;
    for (std::size_t i = 0; i < FOffsets.size(); ++i)
        if (std::abs(FOffsets[i] - at.x) < std::abs(FOffsets[static_cast<std::size_t>(best)] - at.x))
            best = static_cast<int>(i);
    MoveCaret(FOffsets.empty() ? 0 : best, false);
}

void TEdit::DoEnter() { SelectAll(); }

void TEdit::Paint(Canvas& canvas, const Rect& area) {
    // Only a field disabled itself is greyed: on a disabled panel it keeps
    // its colours, as the system draws the windows of a disabled parent.
    const Color fill = Enabled() ? EffectiveColor() : winsys::colors::kFace;
    Rect inside = area;
    if (BorderStyle == TBorderStyle::bsSingle) {
        DrawSunkenField(canvas, area, fill);
        inside = area.inflate(-2, -2);
    } else
        canvas.fillRect(area, fill);
    TFont font = EffectiveFont();
    if (!Enabled()) font.color = kGrayTextColor;
    canvas.setFont(font);
    const std::string shown = DisplayText();
    const int x0 = inside.left + 1;
    const int height = canvas.textExtent("Wg").height;
    const int y = inside.top + std::max(0, (inside.height() - height) / 2);
    FOffsets.assign(shown.size() + 1, 0);
    for (std::size_t i = 0; i <= shown.size(); ++i)
        FOffsets[i] = 1 + canvas.textExtent(std::string_view(shown).substr(0, i)).width;
    canvas.pushClip(inside);
    canvas.textOut({x0, y}, shown);
    const bool focused = Focused();
    if (focused && SelLength() > 0) {
        const auto from = static_cast<std::size_t>(SelStart());
        const auto to = static_cast<std::size_t>(SelStart() + SelLength());
        const Rect lit{inside.left + FOffsets[from], y, inside.left + FOffsets[to], y + height};
        canvas.fillRect(lit, kSelectionColor);
        TFont inverse = font;
        inverse.color = kSelectionTextColor;
        canvas.setFont(inverse);
        canvas.textOut({lit.left, y}, std::string_view(shown).substr(from, to - from));
    }
    if (focused) {
        const int x =
            inside.left +
            FOffsets[static_cast<std::size_t>(std::min<int>(FCaret, static_cast<int>(shown.size())))];
        canvas.line({x, y}, {x, y + height}, winsys::colors::kBlack);
    }
    canvas.popClip();
}

} // namespace kv::toolkit
