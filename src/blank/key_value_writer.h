// The key/value text of a blank being saved, written front to back into one
// buffer: each Put appends its line "name=value" and CR LF in the formats of
// KeyValueText (key_value_text.h), so the buffer is the text and nothing is
// looked up, indexed or moved. A blank writes each of its keys once; putting
// a name twice would leave two lines of it, of which the first counts.
#pragma once

#include "blank/key_value_text.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace kv::blank {

class KeyValueWriter {
public:
    // Room for `bytes` bytes of text, so that writing them moves nothing.
    explicit KeyValueWriter(std::size_t bytes = 0);

    // An empty value writes no line: a missing key and an empty value read
    // alike.
    void Put(const IntegerKey& key, std::int32_t value);
    // A time no stamp can express writes no line.
    void Put(const StampKey& key, double time);
    void Put(const MoneyKey& key, Money value);
    // The text up to its first CR, LF or NUL.
    void Put(const TextKey& key, std::string_view value);
    // The count, then each item as a text (an empty item writes no line).
    void Put(const ListKey& key, const StringList& items);
    void Put(const ListKey& key, std::span<const std::string> items);
    // The lines of `text` as StringList::setText finds them.
    void Put(const LinesKey& key, std::string_view text);

    // A list written item after item, each put together from pieces: the
    // count line when made, then each Add the next item. More items than
    // `count` is a fault of the caller (std::logic_error).
    class ListWriter {
    public:
        ListWriter(KeyValueWriter& text, const ListKey& key, std::size_t count);
        void Add(std::initializer_list<std::string_view> pieces);

    private:
        KeyValueWriter& Text;
        std::string ItemPrefix; // "<list>."
        std::size_t Next = 0;
        std::size_t Count;
    };

    std::string_view Text() const { return std::string_view(Bytes.get(), Size); }
    std::string TakeText() && { return std::string(Text()); }

private:
    // The name's pieces, "=" and the value's pieces up to the first line
    // break or NUL among them, then CR LF; nothing when that value is empty.
    void Line(std::initializer_list<std::string_view> name, std::initializer_list<std::string_view> value);

    // A line is laid out in room for its longest form and kept as far as it
    // went, so a value is formatted straight into the text: Begin writes the
    // name's pieces and "=" and answers the room for `valueRoom` bytes of
    // value; End keeps the line with the first `length` of them and CR LF
    // (none: no line).
    std::span<char> Begin(std::initializer_list<std::string_view> name, std::size_t valueRoom);
    void End(std::span<char> value, std::size_t length);

    // The next `length` bytes after the text, which the caller fills and
    // then keeps (Keep) as far as it wrote them; the buffer grows by doubling.
    std::span<char> Room(std::size_t length) {
        if (Capacity - Size < length) Grow(length);
        return std::span<char>(Bytes.get() + Size, length);
    }
    void Grow(std::size_t length);
    void Keep(std::size_t length) { Size += length; }

    // Not a std::string: its growth would zero-fill every line before it is
    // written.
    std::unique_ptr<char[]> Bytes;
    std::size_t Size = 0;
    std::size_t Capacity = 0;
};

} // namespace kv::blank
