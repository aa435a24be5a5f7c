#include "toolkit/edit.h"

#include "rtl/cp1251.h"
#include "toolkit/classic_look.h"
#include "toolkit/form.h"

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
    MoveCaret(NearestPosition(at.x), false);
}

// Where a character starts grows with its place in the text, so the nearest
// place to `x` is one of the two around the first that starts at or after
// it; of equal distances the first place wins.
int TEdit::NearestPosition(int x) {
    const TForm* form = OwnerForm();
    if (!form) return 0;
    const std::string shown = DisplayText();
    const TFont& font = EffectiveFont();
    const auto offset = [&](std::size_t place) {
        return 1 + form->TextExtent(font, std::string_view(shown).substr(0, place)).width;
    };
    const auto firstFrom = [&](int least) {
        std::size_t low = 0;
        std::size_t high = shown.size() + 1;
        while (low < high) {
            const std::size_t middle = low + (high - low) / 2;
            if (offset(middle) < least)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    };
    const std::size_t after = firstFrom(x);
    if (after == 0) return 0;
    const int before = offset(after - 1);
    const std::size_t nearest =
        after > shown.size() || x - before <= offset(after) - x ? firstFrom(before) : after;
    return static_cast<int>(nearest);
}

// Typing then replaces the old content. On a left click the form moves the focus before it calls
// MouseDown, so the caret placed there undoes this selection.
void TEdit::DoEnter() { SelectAll(); }

namespace {

// How much of `text`, drawn from the left edge of a part `width` pixels
// wide, can show there: its start up to the first character that begins a
// line's height beyond the part (a glyph's ink may reach a little back over
// its start), and that character too, as the one its left neighbour is
// shaped beside. The rest would only be laid out to be clipped away.
std::size_t ShownLength(Canvas& canvas, std::string_view text, int width, int lineHeight) {
    const int reach = width + lineHeight;
    std::size_t length = 16;
    while (length < text.size() && canvas.textExtent(text.substr(0, length)).width < reach)
        length *= 2;
    return std::min(text.size(), length + 1);
}

} // namespace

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
    const Rect visible = inside.intersect(ShownPart());
    if (visible.empty()) return;
    TFont font = EffectiveFont();
    if (!Enabled()) font.color = kGrayTextColor;
    canvas.setFont(font);
    const std::string full = DisplayText();
    const int x0 = inside.left + 1;
    const int height = canvas.textExtent("Wg").height;
    const int y = inside.top + std::max(0, (inside.height() - height) / 2);
    const std::string_view shown =
        std::string_view(full).substr(0, ShownLength(canvas, full, visible.right - x0, height));
    // A place past the part drawn is past the part that shows.
    const auto xOf = [&](int place) {
        const auto at = static_cast<std::size_t>(std::max(place, 0));
        return at > shown.size() ? visible.right : x0 + canvas.textExtent(shown.substr(0, at)).width;
    };
    canvas.pushClip(inside);
    canvas.textOut({x0, y}, shown);
    const bool focused = Focused();
    const int from = SelStart();
    const int to = std::min(SelStart() + SelLength(), static_cast<int>(full.size()));
    if (focused && from < to && from < static_cast<int>(shown.size())) {
        const Rect lit{xOf(from), y, xOf(to), y + height};
        canvas.fillRect(lit, kSelectionColor);
        TFont inverse = font;
        inverse.color = kSelectionTextColor;
        canvas.setFont(inverse);
        const auto first = static_cast<std::size_t>(from);
        canvas.textOut({lit.left, y}, shown.substr(first, static_cast<std::size_t>(to) - first));
    }
    const int caret = std::min(FCaret, static_cast<int>(full.size()));
    if (focused && caret <= static_cast<int>(shown.size())) {
        const int x = xOf(caret);
        canvas.line({x, y}, {x, y + height}, winsys::colors::kBlack);
    }
    canvas.popClip();
}

} // namespace kv::toolkit
