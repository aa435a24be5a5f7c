// The mask language of masked edits: "9" an optional digit, "0" a required
// digit, "/" and ":" the date and time separators, "\" makes the next
// character literal, every other character is literal; a leading "!" puts
// the blanks of unfilled optional positions in front instead of behind.
// After the mask, ";1" keeps the literals in the text (";0" drops them) and
// a last ";" section gives the blank character shown in empty positions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kv::toolkit {

class TEditMask {
public:
    TEditMask() = default;
    explicit TEditMask(std::string_view mask, char dateSeparator = '.', char timeSeparator = ':');

    bool Empty() const { return FSlots.empty(); }
    int Length() const { return static_cast<int>(FSlots.size()); }
    bool IsEditable(int position) const;
    bool Accepts(int position, char typed) const;
    char BlankChar() const { return FBlank; }

    // The edit text of nothing typed: blanks and literals.
    std::string Blank() const;
    // A text laid onto the mask: each run of digits between literals fills
    // its field (right-aligned with "!"); characters a position does not
    // accept become blanks.
    std::string Format(std::string_view value) const;
    // The text a program reads from an edit text: literals kept or dropped,
    // blanks as spaces.
    std::string Text(std::string_view editText) const;
    // Every required position holds a digit.
    bool Complete(std::string_view editText) const;

    // Editing helpers, positions in the edit text.
    int NextEditable(int from) const;       // Length() when none
    int PreviousEditable(int before) const; // -1 when none
    // The literal `typed` at or after `from`, or -1.
    int LiteralAfter(int from, char typed) const;
    // The edit text with the field holding `position` laid out again, its
    // digits right-aligned when the mask says "!".
    std::string Realign(std::string_view editText, int position) const;

private:
    struct Slot {
        char Literal = 0; // 0: an editable position
        bool Required = false;
    };
    std::vector<Slot> FSlots;
    bool FLeadingBlanks = false;
    bool FKeepLiterals = true;
    char FBlank = '_';

    std::string FillField(std::string_view digits, int first, int last) const;
};

} // namespace kv::toolkit
