// The telephone-list fields of the order form (called and calling side): a
// comma list of numbers. While the order no longer lets a list be changed the
// field is read-only, and then only what follows the numbers it held when it
// was entered (its kept part) may be typed or erased, so a further number can
// be added but none taken away.
//
// The field's state is a value here: the form copies its edit in, applies one
// step and copies the result back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kv::forms {

class tPhoneListField {
public:
    // The most characters kept from behind a typed character.
    static constexpr std::size_t kMaxTail = 100;

    tPhoneListField() = default;
    // An edit's state; positions outside the text are clamped to it.
    tPhoneListField(std::string text, std::int32_t kept, int selStart, int selLength, bool modified);

    // The field entered: trimmed, with a separator at its end so the next
    // number can follow; the kept part is what stands before that separator.
    // Caret at the end, nothing selected; the modified flag is left alone.
    void Enter();
    // The field left: trimmed, one trailing separator dropped; the kept part
    // becomes the whole text and the caret goes to the end. Answers whether
    // the text changed (the modified flag is left alone).
    bool Leave();

    // Backspace while read-only: the character before the caret goes only
    // when the caret stands more than one character after the kept part (the
    // separator after it stays). The field counts as modified exactly when its
    // trimmed text differs from what it showed on entry.
    void EraseBack();
    // A character typed while read-only: at the end of the kept part only a
    // blank or a separator, after it any allowed character (below). It replaces
    // the selection, and the caret moves past it. Answers whether it was taken.
    bool Type(char typed);
    // The characters a read-only list accepts after its kept part: blank, ",",
    // "-", ".", digits, Latin letters, "_" and the Windows-1251 letters
    // (codes 192 to 255).
    static bool IsAllowed(char typed);

    const std::string& Text() const { return FText; }
    std::int32_t Kept() const { return FKept; }
    int SelStart() const { return FSelStart; }
    int SelLength() const { return FSelLength; }
    bool Modified() const { return FModified; }

private:
    // The kept part clamped to the text.
    std::size_t KeptLength() const;
    void CaretAtEnd();

    std::string FText;
    std::int32_t FKept = 0;
    int FSelStart = 0;
    int FSelLength = 0;
    bool FModified = false;
};

} // namespace kv::forms
