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
    : FText(std::move(text)), FKept(kept), FModified(modified) {
    const int size = Position(FText.size());
    FSelStart = std::clamp(selStart, 0, size);
    FSelLength = std::clamp(selLength, 0, size - FSelStart);
}

std::size_t tPhoneListField::KeptLength() const {
    return FKept <= 0 ? 0 : std::min(static_cast<std::size_t>(FKept), FText.size());
}

void tPhoneListField::CaretAtEnd() {
    FSelStart = Position(FText.size());
    FSelLength = 0;
}

void tPhoneListField::Enter() {
    FText = std::string(trimBlanks(FText));
    FKept = Position(FText.size());
    if (!FText.empty()) {
        if (FText.back() == kSeparator)
            --FKept;
        else
            FText += kSeparator;
    }
    CaretAtEnd();
}

bool tPhoneListField::Leave() {
    std::string_view left = trimBlanks(FText);
    if (!left.empty() && left.back() == kSeparator) left.remove_suffix(1);
    const bool changed = left != FText;
    if (changed) FText = std::string(left);
    FKept = Position(FText.size());
    CaretAtEnd();
    return changed;
}

void tPhoneListField::EraseBack() {
    const std::size_t kept = KeptLength();
    // What the field showed on entry: the kept part and its separator.
    std::string entered = FText.substr(0, kept);
    if (!entered.empty()) entered += kSeparator;
    const auto caret = static_cast<std::size_t>(FSelStart);
    if (caret > kept + 1) {
        FText.erase(caret - 1, 1);
        FSelStart = Position(caret - 1);
        FSelLength = 0;
    }
    FModified = trimBlanks(FText) != trimBlanks(entered);
}

bool tPhoneListField::Type(char typed) {
    // Numbers shortened under the field are kept whole, not beyond.
    const std::size_t kept = KeptLength();
    FKept = Position(kept);
    const auto caret = static_cast<std::size_t>(FSelStart);
    const bool separates = typed == ' ' || typed == kSeparator;
    const bool taken = caret == kept ? separates : caret > kept && IsAllowed(typed);
    if (!taken) return false;
    const std::size_t after = caret + static_cast<std::size_t>(FSelLength);
    std::string text = FText.substr(0, caret);
    text += typed;
    text += FText.substr(after, kMaxTail);
    FText = std::move(text);
    FModified = true;
    FSelStart = Position(caret + 1);
    FSelLength = 0;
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
