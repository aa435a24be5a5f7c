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

template <typename Number>
std::string_view Decimal(Number value, std::span<char, 24> digits) {
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

// No line of a stored text reaches 2 GiB (KeyValueLines refuses such a
// text); the check in the loop also keeps it a plain loop over the two or
// three pieces a line has, which vector code would only slow down.
std::size_t Length(std::initializer_list<std::string_view> pieces) {
    constexpr std::size_t kMaxLine = std::size_t{1} << 31;
    std::size_t length = 0;
    for (const std::string_view piece : pieces) {
        length += piece.size();
        if (length >= kMaxLine) throw std::length_error("stored line too long");
    }
    return length;
}

// Copies `piece` into `to` up to where it ends as a value, eight bytes a step
// while no step may hold the end; answers the bytes copied.
std::size_t CopyValue(std::string_view piece, std::span<char> to) {
    std::size_t i = 0;
    for (std::uint64_t bytes; i + sizeof bytes <= piece.size(); i += sizeof bytes) {
        std::memcpy(&bytes, piece.data() + i, sizeof bytes);
        if (mayHoldValueEnd(bytes)) break;
        std::memcpy(to.subspan(i, sizeof bytes).data(), &bytes, sizeof bytes);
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

// The line is laid out in room for its longest form and kept as far as it
// went: one look at the buffer a line, one pass over its bytes.
void KeyValueWriter::Line(std::initializer_list<std::string_view> name,
                          std::initializer_list<std::string_view> value) {
    const std::span<char> room = Room(Length(name) + 1 + Length(value) + kLineBreak.size());
    std::size_t at = 0;
    // A name's pieces are a few bytes each: copied in place, not by a call.
    for (const std::string_view piece : name) {
        const std::span<char> to = room.subspan(at, piece.size());
        for (std::size_t i = 0; i < piece.size(); ++i)
            to[i] = piece[i];
        at += piece.size();
    }
    room[at++] = '=';
    const std::size_t valueStart = at;
    for (const std::string_view piece : value) {
        const std::size_t copied = CopyValue(piece, room.subspan(at, piece.size()));
        at += copied;
        if (copied < piece.size()) break;
    }
    if (at == valueStart) return;
    room[at++] = kLineBreak[0];
    room[at++] = kLineBreak[1];
    Keep(at);
}

void KeyValueWriter::Put(const IntegerKey& key, std::int32_t value) {
    char digits[24];
    Line({key.Name}, {Decimal(value, digits)});
}

void KeyValueWriter::Put(const StampKey& key, double time) {
    if (const auto stamp = tryDateTimeToStamp(time)) Line({key.Name}, {*stamp});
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
    char digits[24];
    Text.Line({key.Name, kCountSuffix}, {Decimal(count, digits)});
}

void KeyValueWriter::ListWriter::Add(std::initializer_list<std::string_view> pieces) {
    if (Next >= Count) throw std::logic_error("more list items than counted");
    char digits[24];
    Text.Line({ItemPrefix, Decimal(Next++, digits)}, pieces);
}

} // namespace kv::blank
