#include "blank/key_value_text.h"

#include "platform/clock.h"
#include "rtl/cp1251.h"
#include "rtl/date_time.h"
#include "rtl/text.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>
#include <vector>

namespace kv::blank {
namespace {

// 24 characters hold the longest 64-bit number, which has 20 digits, so the conversion cannot run
// out of room and `error` needs no test.
std::string IntegerText(std::size_t value) {
    char digits[24];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), value);
    return std::string(digits, static_cast<std::size_t>(end - digits));
}

std::string CountName(std::string_view list) { return std::string(list) + ".Count"; }

// The item number n when `name` is "<list>.<n>" exactly as ItemName writes
// it (the list's name in any letter case), so that a scan of the lines finds
// the same lines as a look-up of each item's name would.
std::optional<std::size_t> ItemIndex(std::string_view name, std::string_view list) {
    // The size test comes first: it keeps the access to name[list.size()] in range and leaves at
    // least one character after the point.
    if (name.size() < list.size() + 2 || name[list.size()] != '.') return std::nullopt;
    if (!cp1251::sameText(name.substr(0, list.size()), list)) return std::nullopt;
    const std::string_view digits = name.substr(list.size() + 1);
    // With list "Log", "log.0" gives 0 and "LOG.12" gives 12, but "Log.07" is refused, since
    // NumberItem writes 7 without a zero in front.
    if (digits.size() > 1 && digits.front() == '0') return std::nullopt;
    std::size_t index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // Digits must fill the rest of the name: "Log.1x" stops early and "Log.Count" has none, so the
    // count line is never taken for an item. A number too large for size_t is refused as well.
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return index;
}

// `name` := its first `prefix` characters and the item number.
void NumberItem(std::string& name, std::size_t prefix, std::size_t index) {
    // Cutting back to the prefix drops the previous number, so one string serves a whole list:
    // with prefix 4, "Log.9" becomes "Log.10".
    char digits[24];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), index);
    name.resize(prefix);
    name.append(digits, end);
}

std::string_view UpToLineBreak(std::string_view value) { return value.substr(0, valueEnd(value)); }

} // namespace

KeyValueText::KeyValueText() = default;

KeyValueText::KeyValueText(std::string_view text) : Lines(text) {}

// Taken when a stamp first falls back to it, not for every text read: most
// texts have every stamp.
double KeyValueText::ReadMoment() const {
    if (!Moment) Moment = platform::now();
    return *Moment;
}

// Indexes the pending lines only when the name could be an item of a list appended unindexed;
// other names leave them pending. It is const, so that plain reads can trigger it, which is why
// Lines is mutable.
void KeyValueText::IndexPendingFor(std::string_view name) const {
    if (!Lines.HasPending()) return;
    for (const std::string& list : PendingLists) {
        if (ItemIndex(name, list)) {
            Lines.IndexPending();
            return;
        }
    }
}

// Keys are read in the order they are written: the line found last and the
// one after it are tried first, and taken when a look-up would answer them.
std::optional<KeyValueLines::LineId> KeyValueText::Find(std::string_view name) const {
    IndexPendingFor(name);
    if (Last) {
        if (Lines.Answers(*Last, name)) return Last;
        if (const auto next = Lines.AnswerAfter(*Last, name)) return Last = next;
    }
    const auto found = Lines.Find(name);
    if (found) Last = found;
    return found;
}

void KeyValueText::SetValue(std::string_view name, std::string_view value) {
    // Set needs every line of this name indexed; a pending one would be missed and the name would
    // end up on two lines.
    IndexPendingFor(name);
    Lines.Set(name, value);
}

std::string_view KeyValueText::Value(std::string_view name) const {
    const auto line = Find(name);
    return line ? Lines.Value(*line) : std::string_view();
}

void KeyValueText::Put(const IntegerKey& key, std::int32_t value) {
    char digits[16];
    const auto [end, error] = std::to_chars(std::begin(digits), std::end(digits), value);
    SetValue(key.Name, std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

void KeyValueText::Put(const StampKey& key, double time) {
    SetValue(key.Name, tryDateTimeToStamp(time).value_or(std::string()));
}

void KeyValueText::Put(const MoneyKey& key, Money value) { SetValue(key.Name, moneyToText(value)); }

void KeyValueText::Put(const TextKey& key, std::string_view value) {
    SetValue(key.Name, UpToLineBreak(value));
}

// Item lines of an earlier list may stand anywhere and under any number, so
// the one scan of the lines is what finds them.
bool KeyValueText::RemoveItemsFrom(const ListKey& key, std::size_t count) {
    std::vector<KeyValueLines::LineId> stale;
    bool remain = false;
    Lines.ForEachNamed([&](KeyValueLines::LineId line, std::string_view name) {
        const auto index = ItemIndex(name, key.Name);
        if (index && *index >= count) stale.push_back(line);
        remain = remain || (index && *index < count);
    });
    for (const KeyValueLines::LineId line : stale)
        Lines.Remove(line);
    return remain;
}

void KeyValueText::Put(const LinesKey& key, std::string_view text) {
    StringList lines;
    lines.setText(text);
    Put(ListKey{key.Name}, lines);
}

// Fresh is initialized before the body runs, so old items are removed before the new count is
// written. The list is noted as pending before the first Add, so that a later look-up of one of
// its items triggers the indexing.
KeyValueText::ListWriter::ListWriter(KeyValueText& text, const ListKey& key, std::size_t count)
    : Text(text), Name(key.Name), Prefix(key.Name.size() + 1), Count(count),
      Fresh(!text.RemoveItemsFrom(key, count)) {
    Name += '.';
    Text.SetValue(CountName(key.Name), IntegerText(count));
    if (Fresh && count > 0) Text.PendingLists.emplace_back(key.Name);
}

void KeyValueText::ListWriter::Add(std::initializer_list<std::string_view> pieces) {
    if (Next >= Count) throw std::logic_error("more list items than counted");
    Item.clear();
    for (const std::string_view piece : pieces)
        Item.append(piece);
    // The number advances for an empty item too, so later items keep their positions: "a", "", "c"
    // puts "c" under number 2.
    NumberItem(Name, Prefix, Next++);
    // In a fresh text no line has an item's name, so appending without a look-up cannot make a
    // duplicate. Otherwise SetValue must replace the line that may be there.
    if (Fresh)
        Text.Lines.AppendUnindexed(Name, UpToLineBreak(Item));
    else
        Text.SetValue(Name, UpToLineBreak(Item));
}

template <typename Items>
void KeyValueText::PutItems(const ListKey& key, const Items& items) {
    // The size is needed up front, because the writer stores the count before the first item.
    ListWriter list(*this, key, std::size(items));
    for (const auto& item : items)
        list.Add({item});
}

void KeyValueText::Put(const ListKey& key, const StringList& items) {
    std::vector<std::string_view> views;
    views.reserve(items.count());
    for (std::size_t i = 0; i < items.count(); ++i)
        views.push_back(items[i]);
    PutItems(key, views);
}

void KeyValueText::Put(const ListKey& key, std::span<const std::string> items) { PutItems(key, items); }

std::int32_t KeyValueText::Get(const IntegerKey& key) const {
    return tryStrToInt(Value(key.Name)).value_or(key.Default);
}

double KeyValueText::Get(const StampKey& key) const {
    const std::string_view value = Value(key.Name);
    if (key.Default == StampDefault::Zero) return stampToDateTime(value, 0.0);
    if (const auto time = tryStampToDateTime(value)) return *time;
    return ReadMoment();
}

Money KeyValueText::Get(const MoneyKey& key) const { return moneyFromText(Value(key.Name), key.Default); }

std::string_view KeyValueText::Get(const TextKey& key) const { return Value(key.Name); }

// Each item is looked up by its own name, so a long list costs time in
// proportion to its items, however many other keys the text has; a list as
// the module writes it is found line after line (Find).
std::vector<std::string_view> KeyValueText::GetItems(const ListKey& key) const {
    const std::int32_t claimed = Get(IntegerKey{CountName(key.Name), 0});
    // A negative count is raised to 0 before the cast, which would otherwise make it huge. The
    // number of lines then caps it: a count of 1000000 in a text of 5 lines reads 5 items.
    const std::size_t count = std::min(static_cast<std::size_t>(std::max(claimed, 0)), Lines.Count());
    std::vector<std::string_view> items;
    items.reserve(count);
    std::string name(key.Name);
    name += '.';
    const std::size_t prefix = name.size();
    for (std::size_t i = 0; i < count; ++i) {
        NumberItem(name, prefix, i);
        // The view points into the text's buffer and not into `name`, which the next round
        // overwrites.
        items.push_back(Value(name));
    }
    return items;
}

StringList KeyValueText::Get(const ListKey& key) const {
    StringList items;
    const std::vector<std::string_view> views = GetItems(key);
    items.reserve(views.size());
    for (const std::string_view item : views)
        items.add(std::string(item));
    return items;
}

std::string KeyValueText::Get(const LinesKey& key) const { return Get(ListKey{key.Name}).text(); }

std::optional<std::string_view> TextFromBuffer(const char* data, std::int32_t length) {
    if (!data || length <= 0) return std::nullopt;
    // The end is sought no further than the limit, however large the area.
    const std::string_view area =
        std::string_view(data, static_cast<std::size_t>(length)).substr(0, kMaxStoredTextLength + 1);
    // The area keeps one byte more than the limit, so a text that is too long can be told from one
    // of exactly 4194304 bytes: that one passes, while 4194305 bytes without a NUL throw.
    const std::string_view text = area.substr(0, area.find('\0'));
    if (text.size() > kMaxStoredTextLength) throw StoredTextTooLong();
    return text;
}

bool TextToBuffer(std::string_view text, std::span<char> area, std::int32_t& length) {
    constexpr std::size_t kMaxLength = std::numeric_limits<std::int32_t>::max();
    // Set before the fit is tested, so the caller learns the needed size on failure too; a size
    // beyond the 32-bit range is reported as 2147483647.
    length = static_cast<std::int32_t>(std::min(text.size(), kMaxLength));
    // An area without data counts as not given, so even an empty text answers false there.
    const bool fits = area.data() != nullptr && area.size() >= text.size();
    if (fits) std::copy(text.begin(), text.end(), area.begin());
    return fits;
}

} // namespace kv::blank
