/*
 * Edits a comma list of numbers held as text, caret, selection and kept length. Enter fixes the
 * kept length and sees to a closing separator, Type and EraseBack then work only behind the kept
 * part, and Leave drops the separator again. Each step leaves the caret and selection inside the
 * text, which Type relies on.
 */
#include "forms/phone_list_field.h"

#include "rtl/text.h"

#include <algorithm>

namespace kv::forms {

namespace {

constexpr char kSeparator = ',';

// A size that is also a caret position; texts of an edit are far shorter.
int Position(std::size_t size) { return static_cast<int>(std::min<std::size_t>(size, 0x7FFFFFFF)); }

} // namespace

tPhoneListField::tPhoneListField(std::string text, std::int32_t kept, int selStart, int selLength,
                                 bool modified)
    : Text_(std::move(text)), Kept_(kept), Modified_(modified) {
    const int size = Position(Text_.size());
    SelStart_ = std::clamp(selStart, 0, size);
    // Clamped against the start just clamped: in a text of 5 characters, start 9 and length 3
    // become 5 and 0.
    SelLength_ = std::clamp(selLength, 0, size - SelStart_);
}

std::size_t tPhoneListField::KeptLength() const {
    return Kept_ <= 0 ? 0 : std::min(static_cast<std::size_t>(Kept_), Text_.size());
}

void tPhoneListField::CaretAtEnd() {
    SelStart_ = Position(Text_.size());
    SelLength_ = 0;
}

void tPhoneListField::Enter() {
    Text_ = std::string(trimBlanks(Text_));
    // Taken before a separator is added: "123" becomes "123," with 3 kept, and "123," also ends
    // with 3 through the decrement. An empty text gets no separator.
    Kept_ = Position(Text_.size());
    if (!Text_.empty()) {
        if (Text_.back() == kSeparator)
            --Kept_;
        else
            Text_ += kSeparator;
    }
    CaretAtEnd();
}

bool tPhoneListField::Leave() {
    std::string_view left = trimBlanks(Text_);
    if (!left.empty() && left.back() == kSeparator) left.remove_suffix(1);
    const bool changed = left != Text_;
    // The view points into Text_, so a new string is built from it before the old one is replaced.
    if (changed) Text_ = std::string(left);
    Kept_ = Position(Text_.size());
    CaretAtEnd();
    return changed;
}

void tPhoneListField::EraseBack() {
    const std::size_t kept = KeptLength();
    // What the field showed on entry: the kept part and its separator.
    std::string entered = Text_.substr(0, kept);
    if (!entered.empty()) entered += kSeparator;
    const auto caret = static_cast<std::size_t>(SelStart_);
    // With "123," and 3 kept, a caret at 4 erases nothing; once a "4" is typed the caret stands at
    // 5 and that digit can go.
    if (caret > kept + 1) {
        Text_.erase(caret - 1, 1);
        SelStart_ = Position(caret - 1);
        SelLength_ = 0;
    }
    Modified_ = trimBlanks(Text_) != trimBlanks(entered);
}

bool tPhoneListField::Type(char typed) {
    // Numbers shortened under the field are kept whole, not beyond.
    const std::size_t kept = KeptLength();
    Kept_ = Position(kept);
    const auto caret = static_cast<std::size_t>(SelStart_);
    const bool separates = typed == ' ' || typed == kSeparator;
    const bool taken = caret == kept ? separates : caret > kept && IsAllowed(typed);
    if (!taken) return false;
    const std::size_t after = caret + static_cast<std::size_t>(SelLength_);
    std::string text = Text_.substr(0, caret);
    text += typed;
    // substr throws when its start lies past the end, so this needs the selection to end within
    // the text.
    text += Text_.substr(after, kMaxTail);
    Text_ = std::move(text);
    Modified_ = true;
    SelStart_ = Position(caret + 1);
    SelLength_ = 0;
    return true;
}

bool tPhoneListField::IsAllowed(char typed) {
    // A plain char may be signed, which would turn the codes from 192 up into negative numbers.
    const auto code = static_cast<unsigned char>(typed);
    return typed == ' ' || typed == ',' || typed == '-' || typed == '.' || typed == '_' ||
           (typed >= '0' && typed <= '9') || (typed >= 'A' && typed <= 'Z') ||
           (typed >= 'a' && typed <= 'z') || code >= 192;
}

} // namespace kv::forms
