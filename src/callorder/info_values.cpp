/*
 * Packs lines into one byte string, each behind a four-byte length in the machine's own byte
 * order, and edits them in place. Lookups step from length to length, so an offset is good only
 * where a record starts and goes stale once the buffer changes. Views from Value and ForEach end
 * with that change too.
 */
#include "callorder/info_values.h"

#include "rtl/cp1251.h"

#include <cstring>
#include <stdexcept>

namespace kv::callorder {

std::string_view tInfoValues::LineAt(std::size_t at) const {
    const std::string_view bytes(Bytes);
    tLength length = 0;
    const std::string_view field = bytes.substr(at, sizeof length);
    // The length may start at any byte, so it is copied out; a cast pointer could be misaligned.
    std::memcpy(&length, field.data(), field.size());
    return bytes.substr(at + sizeof length, length);
}

std::string tInfoValues::Encoded(std::string_view line) {
    tInfoValues one;
    one.Add(line);
    return std::move(one.Bytes);
}

std::size_t tInfoValues::Count() const {
    std::size_t count = 0;
    ForEach([&](std::string_view) { ++count; });
    return count;
}

tInfoValues tInfoValues::FromLines(std::span<const std::string_view> lines) {
    tInfoValues values;
    std::size_t bytes = 0;
    for (const std::string_view line : lines)
        bytes += sizeof(tLength) + line.size();
    values.Bytes.reserve(bytes);
    for (const std::string_view line : lines)
        values.Add(line);
    return values;
}

void tInfoValues::Add(std::string_view line) {
    // A longer line would have its length cut by the cast to 32 bits, and the records after it
    // could no longer be found.
    if (line.size() > UINT32_MAX) throw std::length_error("information value too long");
    const auto length = static_cast<tLength>(line.size());
    Bytes.append(reinterpret_cast<const char*>(&length), sizeof length).append(line);
}

// A name never holds "=", so a line names it exactly when its "=" stands
// right after a prefix equal to the name.
std::size_t tInfoValues::Find(std::string_view name) const {
    // Otherwise "A=B" would match the line "A=B=C", whose name is "A".
    if (name.find('=') != std::string_view::npos) return std::string::npos;
    const std::size_t n = name.size();
    for (std::size_t at = 0; at < Bytes.size(); at = Next(at)) {
        const std::string_view line = LineAt(at);
        if (line.size() > n && line[n] == '=' && cp1251::sameText(line.substr(0, n), name)) return at;
    }
    return std::string::npos;
}

std::string_view tInfoValues::Value(std::string_view name) const {
    const std::size_t at = Find(name);
    return at == std::string::npos ? std::string_view() : LineAt(at).substr(name.size() + 1);
}

void tInfoValues::SetValue(std::string_view name, std::string_view value) {
    const std::size_t at = Find(name);
    // The whole record with its length: "CITY=Omsk" takes 4 + 9 = 13 bytes. Removing it uncovers a
    // later line of the same name, if there is one.
    const std::size_t old = at == std::string::npos ? 0 : Next(at) - at;
    if (value.empty()) {
        if (at != std::string::npos) Bytes.erase(at, old);
        return;
    }
    // Copied before the buffer changes, so `value` may be a view that Value returned.
    std::string line(name);
    line.append(1, '=').append(value);
    if (at == std::string::npos)
        Add(line);
    else
        Bytes.replace(at, old, Encoded(line));
}

StringList tInfoValues::ToList() const {
    StringList list;
    list.reserve(Count());
    ForEach([&](std::string_view line) { list.add(std::string(line)); });
    return list;
}

} // namespace kv::callorder
