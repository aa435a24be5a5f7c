// The lines of a key/value text, each parsed once when the text is read, with
// an index from each name (without regard to letter case) to the first line
// of that name, so that finding a key never scans the other lines. Every
// line's bytes sit in one buffer: writing a line appends to it, and the text
// is written out in one piece.
//
// A line is "name=value": the name is the text before its first "=", the
// value everything after it. A line without "=" has no name, is never found,
// and is written out as it was read. When a name occurs on several lines, the
// first one counts; removing it lets the next one count.
//
// Views answered by `Name` and `Value` point into the buffer and stay valid
// until the lines change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::blank {

class KeyValueLines {
public:
    using LineId = std::uint32_t;

    KeyValueLines() = default;
    // Lines end at CR LF, a lone CR or a lone LF; a last line without a break
    // counts. NUL bytes are data. A text longer than 2 GiB is refused
    // (std::length_error): no host buffer holds one.
    explicit KeyValueLines(std::string_view text);

    // Lines read or written, removed ones left out.
    std::size_t Count() const { return Live; }

    // The first line of that name, if any; a name holding "=" is never found.
    std::optional<LineId> Find(std::string_view name) const;
    std::string_view Name(LineId line) const;
    std::string_view Value(LineId line) const;

    // Replaces the first line of that name with "name=value", or appends one;
    // an empty value removes that line instead.
    void Set(std::string_view name, std::string_view value);
    void Remove(LineId line);

    // Every line (removed ones aside) in order; `each` is called with its
    // id and its name (empty for a line without "=").
    template <typename Each>
    void ForEachNamed(Each&& each) const {
        for (LineId id = 0; id < Lines.size(); ++id)
            if (Lines[id].Live && Lines[id].NameLength != kNoName) each(id, Name(id));
    }

    // Every line followed by CR LF.
    std::string Text() const;

private:
    static constexpr std::uint32_t kNoName = UINT32_MAX;
    static constexpr LineId kNone = UINT32_MAX;

    struct Line {
        std::uint32_t Offset;
        std::uint32_t Length;
        std::uint32_t NameLength; // kNoName for a line without "="
        LineId Next;              // the next line of the same name
        bool Live;
    };
    // One slot of the open-addressed name index: the first and the last line
    // of a name (the last so that a text's duplicates chain in order).
    struct Slot {
        std::uint32_t Hash;
        LineId First = kNone;
        LineId Last = kNone;
    };

    Line Write(std::string_view name, std::string_view value);
    void Index(LineId line);
    std::size_t SlotOf(std::string_view name, std::uint32_t hash) const;
    void Unindex(std::size_t slot);
    void Grow();

    std::string Buffer;
    std::vector<Line> Lines;
    std::vector<Slot> Slots; // a power of two in size, at most half full
    std::size_t Named = 0;   // slots in use
    std::size_t Live = 0;
};

} // namespace kv::blank
