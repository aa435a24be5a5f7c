#include "blank/key_value_lines.h"

#include "rtl/cp1251.h"
#include "rtl/text.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace kv::blank {
namespace {

constexpr std::size_t kMaxText = std::size_t{1} << 31;
// What a stored order's line takes on average, for the line store's room.
constexpr std::size_t kTypicalLineLength = 20;

// Names are nearly always ASCII: folded in place, the rest by the code page.
char Folded(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x80) return b >= 'a' && b <= 'z' ? static_cast<char>(b - 'a' + 'A') : c;
    return cp1251::toUpper(c);
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && Folded(a[i]) != Folded(b[i])) return false;
    return true;
}

bool HasEquals(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) { return c == '='; });
}

// FNV-1a over the upper-cased bytes: names that differ only in letter case
// hash alike.
std::uint32_t NameHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<unsigned char>(Folded(c));
        hash *= 16777619u;
    }
    // Names that differ in their last digits only (list items) would crowd
    // the index's low bits: mix every bit into them.
    hash ^= hash >> 16;
    hash *= 0x85EBCA6Bu;
    hash ^= hash >> 13;
    hash *= 0xC2B2AE35u;
    hash ^= hash >> 16;
    return hash;
}

// The end of the line that starts at `start`: its first CR or LF, found
// eight bytes a step (NUL bytes are data and only slow the step down).
std::size_t LineEnd(std::string_view text, std::size_t start) {
    std::size_t i = start;
    for (std::uint64_t bytes; i + sizeof bytes <= text.size(); i += sizeof bytes) {
        std::memcpy(&bytes, text.data() + i, sizeof bytes);
        if (mayHoldValueEnd(bytes)) break;
    }
    while (i < text.size() && text[i] != '\r' && text[i] != '\n')
        ++i;
    return i;
}

// Where the line's first "=" stands, `noName` when it has none: names are
// short, so a look from the front finds it at once.
std::uint32_t NameLength(std::string_view line, std::uint32_t noName) {
    const auto eq = std::find(line.begin(), line.end(), '=');
    return eq == line.end() ? noName : static_cast<std::uint32_t>(eq - line.begin());
}

} // namespace

KeyValueLines::KeyValueLines(std::string_view text) {
    if (text.size() >= kMaxText) throw std::length_error("stored text too long");
    Buffer.assign(text);
    const std::string_view all(Buffer);
    // The lines first, then the index made once for all of them: it never
    // grows while reading.
    Lines.reserve(all.size() / kTypicalLineLength + 1);
    for (std::size_t start = 0; start < all.size();) {
        const std::size_t end = LineEnd(all, start);
        const std::uint32_t eq = NameLength(all.substr(start, end - start), kNoName);
        Lines.push_back(Line{static_cast<std::uint32_t>(start), static_cast<std::uint32_t>(end - start), eq,
                             kNone, true, false, false});
        const bool crLf = end + 1 < all.size() && all[end] == '\r' && all[end + 1] == '\n';
        Verbatim = Verbatim && crLf;
        start = end + (crLf ? 2 : 1);
    }
    Live = Lines.size();
    Grow(Lines.size());
    for (LineId line = 0; line < Lines.size(); ++line)
        Index(line);
}

void KeyValueLines::Reserve(std::size_t lines, std::size_t bytes) {
    Lines.reserve(Lines.size() + lines);
    Buffer.reserve(Buffer.size() + bytes);
}

std::string_view KeyValueLines::Name(LineId line) const {
    const Line& l = Lines.at(line);
    return l.NameLength == kNoName ? std::string_view()
                                   : std::string_view(Buffer).substr(l.Offset, l.NameLength);
}

std::string_view KeyValueLines::Value(LineId line) const {
    const Line& l = Lines.at(line);
    if (l.NameLength == kNoName) return {};
    return std::string_view(Buffer).substr(l.Offset + l.NameLength + 1, l.Length - l.NameLength - 1);
}

std::size_t KeyValueLines::SlotOf(std::string_view name, std::uint32_t hash) const {
    const std::size_t mask = Slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = Slots[i];
        if (slot.First == kNone) return i;
        if (slot.Hash == hash && SameName(Name(slot.First), name)) return i;
    }
}

std::optional<KeyValueLines::LineId> KeyValueLines::Find(std::string_view name) const {
    if (Slots.empty() || HasEquals(name)) return std::nullopt;
    const Slot& slot = Slots[SlotOf(name, NameHash(name))];
    return slot.First == kNone ? std::nullopt : std::optional(slot.First);
}

// Room for `names` names in all, the index at most half full.
void KeyValueLines::Grow(std::size_t names) {
    const std::size_t size = std::bit_ceil(std::max<std::size_t>(32, 2 * names + 1));
    if (size <= Slots.size()) return;
    std::vector<Slot> old(size);
    old.swap(Slots);
    const std::size_t mask = Slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.First == kNone) continue;
        std::size_t i = slot.Hash & mask;
        while (Slots[i].First != kNone)
            i = (i + 1) & mask;
        Slots[i] = slot;
    }
}

void KeyValueLines::Index(LineId line) {
    if (Lines[line].NameLength == kNoName) return;
    const std::string_view name = Name(line);
    if ((Named + 1) * 2 > Slots.size()) Grow(Named + 1);
    const std::uint32_t hash = NameHash(name);
    Slot& slot = Slots[SlotOf(name, hash)];
    Lines[line].InIndex = true;
    if (slot.First == kNone) {
        slot = Slot{hash, line, line};
        Lines[line].First = true;
        ++Named;
    } else {
        Lines[slot.Last].Next = line;
        slot.Last = line;
    }
}

// Linear probing without tombstones: the slots after the emptied one that
// would no longer be reached from their home slot move back into the gap.
void KeyValueLines::Unindex(std::size_t gap) {
    const std::size_t mask = Slots.size() - 1;
    Slots[gap] = Slot{};
    --Named;
    for (std::size_t i = (gap + 1) & mask; Slots[i].First != kNone; i = (i + 1) & mask) {
        const std::size_t home = Slots[i].Hash & mask;
        const bool reachable = gap <= i ? (home > gap && home <= i) : (home > gap || home <= i);
        if (reachable) continue;
        Slots[gap] = Slots[i];
        Slots[i] = Slot{};
        gap = i;
    }
}

// A name holding "=" is never found; its line is named by what precedes its
// first "=".
KeyValueLines::Line KeyValueLines::Write(std::string_view name, std::string_view value) {
    const std::size_t length = name.size() + 1 + value.size();
    if (Buffer.size() + length + kLineBreak.size() >= kMaxText)
        throw std::length_error("stored text too long");
    const auto offset = static_cast<std::uint32_t>(Buffer.size());
    Buffer.append(name).append(1, '=').append(value).append(kLineBreak);
    const auto eq = static_cast<std::uint32_t>(std::string_view(Buffer).substr(offset, length).find('='));
    return Line{offset, static_cast<std::uint32_t>(length), eq, kNone, true, false, false};
}

void KeyValueLines::Set(std::string_view name, std::string_view value) {
    const std::optional<LineId> found = Find(name);
    if (value.empty()) {
        if (found) Remove(*found);
        return;
    }
    const Line written = Write(name, value);
    if (found) {
        // The line keeps its place and its place in its name's chain.
        Line& line = Lines[*found];
        line.Offset = written.Offset;
        line.Length = written.Length;
        line.NameLength = written.NameLength;
        Verbatim = false;
        return;
    }
    Lines.push_back(written);
    ++Live;
    Index(static_cast<LineId>(Lines.size() - 1));
}

void KeyValueLines::AppendUnindexed(std::string_view name, std::string_view value) {
    if (value.empty()) return;
    if (!HasPending()) PendingFrom = Lines.size();
    Lines.push_back(Write(name, value));
    ++Live;
}

void KeyValueLines::IndexPending() {
    if (!HasPending()) return;
    Grow(Named + (Lines.size() - PendingFrom));
    for (std::size_t id = PendingFrom; id < Lines.size(); ++id)
        if (Lines[id].Live && !Lines[id].InIndex) Index(static_cast<LineId>(id));
    PendingFrom = kNoPending;
}

bool KeyValueLines::Answers(LineId line, std::string_view name) const {
    if (line >= Lines.size()) return false;
    const Line& l = Lines[line];
    if (l.NameLength != name.size() || !l.Live || !l.InIndex || !l.First) return false;
    return SameName(std::string_view(Buffer).substr(l.Offset, l.NameLength), name);
}

std::optional<KeyValueLines::LineId> KeyValueLines::AnswerAfter(LineId line, std::string_view name) const {
    for (LineId next = line + 1; next < Lines.size(); ++next)
        if (Lines[next].Live) return Answers(next, name) ? std::optional(next) : std::nullopt;
    return std::nullopt;
}

void KeyValueLines::Remove(LineId id) {
    Line& line = Lines.at(id);
    if (!line.Live) return;
    line.Live = false;
    --Live;
    Verbatim = false;
    if (!line.InIndex) return;
    const std::string_view name = Name(id);
    const std::size_t index = SlotOf(name, NameHash(name));
    Slot& slot = Slots[index];
    if (slot.First != id) {
        // A later line of the name: unlink it from the chain.
        LineId previous = slot.First;
        while (Lines[previous].Next != id)
            previous = Lines[previous].Next;
        Lines[previous].Next = line.Next;
        if (slot.Last == id) slot.Last = previous;
    } else if (line.Next != kNone) {
        slot.First = line.Next;
        Lines[line.Next].First = true;
    } else {
        Unindex(index);
    }
}

std::string KeyValueLines::Text() const {
    if (Verbatim) return Buffer;
    std::size_t size = 0;
    for (const Line& line : Lines)
        if (line.Live) size += line.Length + kLineBreak.size();
    std::string out;
    out.reserve(size);
    for (const Line& line : Lines) {
        if (!line.Live) continue;
        out.append(Buffer, line.Offset, line.Length);
        out.append(kLineBreak);
    }
    return out;
}

std::string KeyValueLines::TakeText() && { return Verbatim ? std::move(Buffer) : Text(); }

} // namespace kv::blank
