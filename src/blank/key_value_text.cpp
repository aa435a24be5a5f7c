#include "blank/key_value_text.h"

#include "platform/clock.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"
#include "rtl/text.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

namespace kv::blank {
namespace {

std::string IntegerText(std::size_t value) {
    char digits[24];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), value);
    return std::string(digits, static_cast<std::size_t>(end - digits));
}

std::string CountName(std::string_view list) { return std::string(list) + ".Count"; }

std::string ItemName(std::string_view list, std::size_t index) {
    return std::string(list) + '.' + IntegerText(index);
}

// The item number n when `name` is "<list>.<n>" exactly as ItemName writes
// it (the list's name in any letter case), so that a scan of the lines finds
// the same lines as a look-up of each item's name would.
std::optional<std::size_t> ItemIndex(std::string_view name, std::string_view list) {
    if (name.size() < list.size() + 2 || name[list.size()] != '.') return std::nullopt;
    if (!cp1251::sameText(name.substr(0, list.size()), list)) return std::nullopt;
    const std::string_view digits = name.substr(list.size() + 1);
    if (digits.size() > 1 && digits.front() == '0') return std::nullopt;
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return index;
}

std::string_view UpToLineBreak(std::string_view value) {
    return value.substr(0, value.find_first_of(std::string_view("\r\n\0", 3)));
}

} // namespace

KeyValueText::KeyValueText() : Moment(platform::now()) {}

KeyValueText::KeyValueText(std::string_view text) : KeyValueText() { Lines.setText(text); }

void KeyValueText::Put(const IntegerKey& key, std::int32_t value) {
    char digits[16];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), value);
    SetValue(key.Name, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void KeyValueText::Put(const StampKey& key, double time) {
    SetValue(key.Name, isValidDateTime(time) ? dateTimeToStamp(time) : std::string());
}

void KeyValueText::Put(const MoneyKey& key, Money value) { SetValue(key.Name, moneyToText(value)); }

void KeyValueText::Put(const TextKey& key, std::string_view value) {
    SetValue(key.Name, UpToLineBreak(value));
}

void KeyValueText::Put(const ListKey& key, const StringList& items) {
    for (std::size_t i = Lines.count(); i-- > 0;) {
        const auto index = ItemIndex(Lines.names(i), key.Name);
        if (index && *index >= items.count()) Lines.remove(i);
    }
    SetValue(CountName(key.Name), IntegerText(items.count()));
    for (std::size_t i = 0; i < items.count(); ++i)
        SetValue(ItemName(key.Name, i), UpToLineBreak(items[i]));
}

void KeyValueText::Put(const LinesKey& key, std::string_view text) {
    StringList lines;
    lines.setText(text);
    Put(ListKey{key.Name}, lines);
}

std::int32_t KeyValueText::Get(const IntegerKey& key) const {
    return tryStrToInt(Value(key.Name)).value_or(key.Default);
}

double KeyValueText::Get(const StampKey& key) const {
    return stampToDateTime(Value(key.Name), key.Default == StampDefault::ReadTime ? Moment : 0.0);
}

Money KeyValueText::Get(const MoneyKey& key) const { return moneyFromText(Value(key.Name), key.Default); }

std::string_view KeyValueText::Get(const TextKey& key) const { return Value(key.Name); }

// One pass over the lines rather than a look-up per item, so a long list
// costs time in proportion to the text, not to its square.
StringList KeyValueText::Get(const ListKey& key) const {
    const std::int32_t claimed = Get(IntegerKey{CountName(key.Name), 0});
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(claimed, 0)), Lines.count());
    std::vector<std::optional<std::string_view>> values(count);
    for (std::size_t i = 0; i < Lines.count(); ++i) {
        const auto index = ItemIndex(Lines.names(i), key.Name);
        if (index && *index < count && !values[*index]) values[*index] = Lines.valueFromIndex(i);
    }
    StringList items;
    items.reserve(count);
    for (const auto& value : values)
        items.add(std::string(value.value_or(std::string_view())));
    return items;
}

std::string KeyValueText::Get(const LinesKey& key) const { return Get(ListKey{key.Name}).text(); }

std::optional<std::string_view> TextFromBuffer(const char* data, std::int32_t length) {
    if (!data || length <= 0) return std::nullopt;
    const std::string_view area(data, static_cast<std::size_t>(length));
    return area.substr(0, area.find('\0'));
}

bool TextToBuffer(std::string_view text, std::span<char> area, std::int32_t& length) {
    constexpr std::size_t kMaxLength = std::numeric_limits<std::int32_t>::max();
    length = static_cast<std::int32_t>(std::min(text.size(), kMaxLength));
    const bool fits = area.data() != nullptr && area.size() >= text.size();
    if (fits) std::copy(text.begin(), text.end(), area.begin());
    return fits;
}

} // namespace kv::blank
