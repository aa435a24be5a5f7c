#include "blank/key_value_writer.h"

#include "rtl/date_time.h"
#include "rtl/text.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <stdexcept>

namespace kv::blank {
namespace {

constexpr std::string_view kCountSuffix = ".Count";

template <typename Number>
std::string_view Decimal(Number value, std::span<char, 24> digits) {
    const auto [end, error] = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    return std::string_view(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

} // namespace

// The line is laid out in room made for its longest form, then cut to what
// it took: one growth of the buffer a line, however many pieces it has.
void KeyValueWriter::Line(std::string_view name, const std::size_t* item,
                          std::initializer_list<std::string_view> pieces) {
    constexpr std::size_t kItemRoom = 24;
    std::size_t valueLength = 0;
    for (const std::string_view piece : pieces) {
        const std::size_t end = valueEnd(piece);
        valueLength += end;
        if (end < piece.size()) break;
    }
    if (valueLength == 0) return;
    const std::size_t start = Buffer.size();
    Buffer.resize(start + name.size() + (item ? kItemRoom : 0) + 1 + valueLength + kLineBreak.size());
    const std::span<char> room(Buffer.data() + start, Buffer.size() - start);
    std::size_t at = 0;
    const auto emit = [&](std::string_view piece) {
        std::copy(piece.begin(), piece.end(), room.subspan(at, piece.size()).begin());
        at += piece.size();
    };
    emit(name);
    if (item) {
        char digits[24];
        emit(".");
        emit(Decimal(*item, digits));
    }
    emit("=");
    std::size_t left = valueLength;
    for (const std::string_view piece : pieces) {
        const std::string_view part = piece.substr(0, std::min(left, piece.size()));
        emit(part);
        left -= part.size();
    }
    emit(kLineBreak);
    Buffer.resize(start + at);
}

void KeyValueWriter::Put(const IntegerKey& key, std::int32_t value) {
    char digits[24];
    Line(key.Name, nullptr, {Decimal(value, digits)});
}

void KeyValueWriter::Put(const StampKey& key, double time) {
    if (const auto stamp = tryDateTimeToStamp(time)) Line(key.Name, nullptr, {*stamp});
}

void KeyValueWriter::Put(const MoneyKey& key, Money value) { Line(key.Name, nullptr, {moneyToText(value)}); }

void KeyValueWriter::Put(const TextKey& key, std::string_view value) { Line(key.Name, nullptr, {value}); }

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

void KeyValueWriter::Put(const LinesKey& key, std::string_view text) {
    StringList lines;
    lines.setText(text);
    Put(ListKey{key.Name}, lines);
}

KeyValueWriter::ListWriter::ListWriter(KeyValueWriter& text, const ListKey& key, std::size_t count)
    : Text(text), List(key.Name), Count(count) {
    char digits[24];
    Text.Buffer.append(List)
        .append(kCountSuffix)
        .append(1, '=')
        .append(Decimal(count, digits))
        .append(kLineBreak);
}

void KeyValueWriter::ListWriter::Add(std::initializer_list<std::string_view> pieces) {
    if (Next >= Count) throw std::logic_error("more list items than counted");
    const std::size_t item = Next++;
    Text.Line(List, &item, pieces);
}

} // namespace kv::blank
