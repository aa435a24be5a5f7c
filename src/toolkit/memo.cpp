#include "toolkit/memo.h"

#include "toolkit/classic_look.h"

namespace kv::toolkit {

std::vector<std::string> TMemo::Lines() const {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text_.find("\r\n", start);
        lines.push_back(text_.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    if (lines.size() == 1 && lines[0].empty()) lines.clear();
    return lines;
}

void TMemo::AddLine(std::string_view line) {
    std::string text = text_;
    if (!text.empty()) text += "\r\n";
    text += line;
    SetText(text);
}

bool TMemo::WantsKey(int key, shift_state shift) const {
    if (key == winsys::keys::tab) return WantTabs && (shift & winsys::shift::ctrl) == 0;
    if (key == winsys::keys::enter) return WantReturns;
    return key != winsys::keys::escape;
}

void TMemo::KeyDown(int& key, shift_state shift) {
    if (key == winsys::keys::enter || key == winsys::keys::tab) return; // typed as characters
    TEdit::KeyDown(key, shift);
}

void TMemo::KeyPress(char& typed) {
    if (ReadOnly) return;
    std::string text = text_;
    const int start = SelStart();
    if (typed == '\r' && WantReturns) {
        text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(SelLength()), "\r\n");
        return ChangeText(std::move(text), start + 2);
    }
    if (typed == '\t' && WantTabs) {
        text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(SelLength()), "\t");
        return ChangeText(std::move(text), start + 1);
    }
    if (typed == '\r' || typed == '\t') return;
    TEdit::KeyPress(typed);
}

void TMemo::Paint(Canvas& canvas, const Rect& area) {
    const Color fill = EffectivelyEnabled() ? EffectiveColor() : winsys::colors::face;
    if (BorderStyle == TBorderStyle::bsSingle)
        DrawSunkenField(canvas, area, fill);
    else
        canvas.fillRect(area, fill);
    canvas.setFont(EffectiveFont());
    canvas.drawText(area.inflate(-3, -3), text_, winsys::text::word_break | winsys::text::expand_tabs);
}

} // namespace kv::toolkit
