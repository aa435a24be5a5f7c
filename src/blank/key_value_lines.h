// The lines of a key/value text, each parsed once when the text is read, with
// an index from each name (without regard to letter case) to the first line
// of that name, so that finding a key never scans the other lines. Every
// line's bytes sit in one buffer: writing a line appends it there, CR LF
// included, so a text written line after line is its buffer.
//
// A line is "name=value": the name is the text before its first "=", the
// value everything after it. A line without "=" has no name, is never found,
// and is written out as it was read. When a name occurs on several lines, the
// first one counts; removing it lets the next one count.
//
// Lines of a long list may be appended unindexed (AppendUnindexed): they are
// written out like any other, but found only after IndexPending. Whoever
// appends them knows which names they have and indexes them before it looks
// one of those names up or sets one.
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

    // Room for `lines` more lines of `bytes` bytes in all, so that writing
    // them moves nothing.
    void Reserve(std::size_t lines, std::size_t bytes);

    // Lines read or written, removed ones left out.
    std::size_t Count() const { return Live; }

    // The first indexed line of that name, if any; a name holding "=" is
    // never found.
    std::optional<LineId> Find(std::string_view name) const;
    std::string_view Name(LineId line) const;
    std::string_view Value(LineId line) const;
    // Whether `line` is the one Find(name) answers: a reader walking lines
    // in order takes such a line without looking its name up.
    bool Answers(LineId line, std::string_view name) const;
    // The live line after `line` when it answers Find(name).
    std::optional<LineId> AnswerAfter(LineId line, std::string_view name) const;

    // Replaces the first line of that name with "name=value", or appends one;
    // an empty value removes that line instead. No unindexed line may have
    // that name.
    void Set(std::string_view name, std::string_view value);
    void Remove(LineId line);

    // Appends "name=value" without looking the name up or indexing it.
    void AppendUnindexed(std::string_view name, std::string_view value);
    bool HasPending() const { return PendingFrom != kNoPending; }
    void IndexPending();

    // Every line (removed ones aside) in order; `each` is called with its
    // id and its name (empty for a line without "=").
    template <typename Each>
    void ForEachNamed(Each&& each) const {
        for (LineId id = 0; id < Lines.size(); ++id)
            if (Lines[id].Live && Lines[id].NameLength != kNoName) each(id, Name(id));
    }

    // Every line followed by CR LF.
    std::string Text() const;
    // The same, taking the buffer when it already is that text.
    std::string TakeText() &&;

private:
    static constexpr std::uint32_t kNoName = UINT32_MAX;
    static constexpr LineId kNone = UINT32_MAX;

    struct Line {
        std::uint32_t Offset;
        std::uint32_t Length;     // without the line break
        std::uint32_t NameLength; // kNoName for a line without "="
        LineId Next;              // the next line of the same name
        bool Live;
        bool InIndex;
        bool First; // the line found by its name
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
    void Grow(std::size_t names);

    std::string Buffer;
    std::vector<Line> Lines;
    std::vector<Slot> Slots; // a power of two in size, at most half full
    std::size_t Named = 0;   // slots in use
    std::size_t Live = 0;
    static constexpr std::size_t kNoPending = SIZE_MAX;
    std::size_t PendingFrom = kNoPending; // the first line appended unindexed
    bool Verbatim = true; // the buffer is the text: every live line, each with CR LF, nothing else
};

} // namespace kv::blank
