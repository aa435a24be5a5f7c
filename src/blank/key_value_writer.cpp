#include "blank/key_value_writer.h"

#include "rtl/date_time.h"
#include "rtl/text.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>

namespace kv::blank {
namespace {

constexpr std::string_view kCountSuffix = ".Count";

// The longest decimal of a count or an integer key's value.
constexpr std::size_t kMaxDecimal = 20;

template <typename Number>
std::string_view Decimal(Number value, std::span<char> digits) {
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

// No line of a stored text reaches 2 GiB (KeyValueLines refuses such a
// text); the check in the loop also keeps it a plain loop over the two or
// three pieces a line has, which vector code would only slow down.
std::size_t Checked(std::size_t length) {
    constexpr std::size_t kMaxLine = std::size_t{1} << 31;
    if (length >= kMaxLine) throw std::length_error("stored line too long");
    return length;
}

std::size_t Length(std::initializer_list<std::string_view> pieces) {
    std::size_t length = 0;
    for (const std::string_view piece : pieces)
        length = Checked(length + piece.size());
    return length;
}

// Copies `piece` into `to` up to where it ends as a value, eight bytes a step
// while no step may hold the end, the last step overlapping the one before
// (a value is rarely a multiple of eight); answers the bytes copied. Plain
// stores, not a call: most values are a few bytes.
std::size_t CopyValue(std::string_view piece, std::span<char> to) {
    constexpr std::size_t kStep = sizeof(std::uint64_t);
    std::size_t i = 0;
    if (piece.size() >= kStep) {
        std::uint64_t bytes;
        for (; i + kStep <= piece.size(); i += kStep) {
            std::memcpy(&bytes, piece.data() + i, kStep);
            if (mayHoldValueEnd(bytes)) break;
            std::memcpy(to.subspan(i, kStep).data(), &bytes, kStep);
        }
        if (i + kStep > piece.size()) {
            const std::size_t last = piece.size() - kStep;
            std::memcpy(&bytes, piece.data() + last, kStep);
            if (!mayHoldValueEnd(bytes)) {
                std::memcpy(to.subspan(last, kStep).data(), &bytes, kStep);
                return piece.size();
            }
        }
    }
    for (; i < piece.size() && !isValueEnd(piece[i]); ++i)
        to[i] = piece[i];
    return i;
}

} // namespace

KeyValueWriter::KeyValueWriter(std::size_t bytes) : Bytes(new char[bytes]), Capacity(bytes) {}

void KeyValueWriter::Grow(std::size_t length) {
    const std::size_t capacity = std::max(Size + length, 2 * Capacity);
    std::unique_ptr<char[]> bytes(new char[capacity]);
    std::copy(Bytes.get(), Bytes.get() + Size, bytes.get());
    Bytes = std::move(bytes);
    Capacity = capacity;
}

inline std::span<char> KeyValueWriter::Begin(std::initializer_list<std::string_view> name,
                                             std::size_t valueRoom) {
    const std::size_t nameLength = Length(name);
    // Both lengths are below 2 GiB, so their sum cannot wrap.
    const std::span<char> room = Room(Checked(nameLength + 1 + Checked(valueRoom) + kLineBreak.size()));
    std::size_t at = 0;
    // A name's pieces are a few bytes each: copied in place, not by a call.
    for (const std::string_view piece : name) {
        const std::span<char> to = room.subspan(at, piece.size());
        for (std::size_t i = 0; i < piece.size(); ++i)
            to[i] = piece[i];
        at += piece.size();
    }
    room[at] = '=';
    return room.subspan(nameLength + 1, valueRoom);
}

inline void KeyValueWriter::End(std::span<char> value, std::size_t length) {
    if (length == 0) return;
    const std::span<char> line(Bytes.get() + Size, Capacity - Size);
    const std::size_t at =
        static_cast<std::size_t>(value.data() - line.data()) + std::min(length, value.size());
    line[at] = kLineBreak[0];
    line[at + 1] = kLineBreak[1];
    Keep(at + kLineBreak.size());
}

void KeyValueWriter::Line(std::initializer_list<std::string_view> name,
                          std::initializer_list<std::string_view> value) {
    const std::span<char> room = Begin(name, Length(value));
    std::size_t at = 0;
    for (const std::string_view piece : value) {
        const std::size_t copied = CopyValue(piece, room.subspan(at, piece.size()));
        at += copied;
        if (copied < piece.size()) break;
    }
    End(room, at);
}

void KeyValueWriter::Put(const IntegerKey& key, std::int32_t value) {
    const std::span<char> room = Begin({key.Name}, kMaxDecimal);
    End(room, Decimal(value, room).size());
}

void KeyValueWriter::Put(const StampKey& key, double time) {
    const std::span<char> room = Begin({key.Name}, kStampLength);
    End(room, tryWriteStamp(time, room.first<kStampLength>()) ? kStampLength : 0);
}

void KeyValueWriter::Put(const MoneyKey& key, Money value) { Line({key.Name}, {moneyToText(value)}); }

void KeyValueWriter::Put(const TextKey& key, std::string_view value) { Line({key.Name}, {value}); }

void KeyValueWriter::Put(const ListKey& key, const StringList& items) {
    ListWriter list(*this, key, items.count());
    for (std::size_t i = 0; i < items.count(); ++i)
        list.Add({items[i]});
}

void KeyValueWriter::Put(const ListKey& key, std::span<const std::string> items) {
    ListWriter list(*this, key, items.size());
    for (const std::string& item : items)
        list.Add({item});
}

// The lines as StringList::setText finds them, without a list made of them.
void KeyValueWriter::Put(const LinesKey& key, std::string_view text) {
    std::size_t count = 0;
    forEachLine(text, [&](std::string_view) { ++count; });
    ListWriter list(*this, ListKey{key.Name}, count);
    forEachLine(text, [&](std::string_view line) { list.Add({line}); });
}

KeyValueWriter::ListWriter::ListWriter(KeyValueWriter& text, const ListKey& key, std::size_t count)
    : Text(text), ItemPrefix(std::string(key.Name) + '.'), Count(count) {
    const std::span<char> room = Text.Begin({key.Name, kCountSuffix}, kMaxDecimal);
    Text.End(room, Decimal(count, room).size());
}

void KeyValueWriter::ListWriter::Add(std::initializer_list<std::string_view> pieces) {
    if (Next >= Count) throw std::logic_error("more list items than counted");
    char digits[kMaxDecimal];
    Text.Line({ItemPrefix, Decimal(Next++, digits)}, pieces);
}

} // namespace kv::blank
