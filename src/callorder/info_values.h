// The information panel's values a call order keeps and stores (key "F"):
// lines "NAME=value" in the order they came. All of them sit in one buffer,
// each after its length, so a blank's values take one allocation however
// many there are; the list a string list would make of them costs one block
// and 72 bytes a line besides the texts.
//
// A line's name is the text before its first "="; names compare without
// regard to letter case, and the first line of a name counts, as in a
// string list.
#pragma once

#include "rtl/string_list.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kv::callorder {

class tInfoValues {
public:
    bool operator==(const tInfoValues& other) const = default;

    bool Empty() const { return Bytes.empty(); }
    std::size_t Count() const;
    void Clear() { Bytes.clear(); }

    // The lines as they stand, in one allocation of their size.
    static tInfoValues FromLines(std::span<const std::string_view> lines);
    // Appends a whole line as it stands.
    void Add(std::string_view line);
    // The value of the first line of that name ("" when there is none).
    std::string_view Value(std::string_view name) const;
    // Replaces the first line of that name with "name=value", removes it
    // when `value` is empty, or appends "name=value".
    void SetValue(std::string_view name, std::string_view value);

    // Every line in order.
    template <typename Each>
    void ForEach(Each&& each) const {
        for (std::size_t at = 0; at < Bytes.size();) {
            const std::string_view line = LineAt(at);
            each(line);
            at += sizeof(tLength) + line.size();
        }
    }
    // The lines as a string list, for those who read them as one.
    StringList ToList() const;

private:
    using tLength = std::uint32_t;
    std::string_view LineAt(std::size_t at) const;
    std::size_t Next(std::size_t at) const { return at + sizeof(tLength) + LineAt(at).size(); }
    // Where the first line of that name starts; npos for none.
    std::size_t Find(std::string_view name) const;
    static std::string Encoded(std::string_view line);

    std::string Bytes;
};

} // namespace kv::callorder
