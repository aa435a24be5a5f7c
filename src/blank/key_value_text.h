// The key/value text a blank is stored in: lines "name=value", each ended by
// CR LF. The name is the text before the first "=", the value everything
// after it; names compare without regard to letter case and the first line of
// a name is the one that counts; a line without "=" never matches.
//
// This is the one place that decides how each kind of value is written and
// read back, so that every blank class stores its keys alike: a class states
// its keys once, as typed key constants (the name and the read default), and
// passes them to Put and Get. The host hands back texts written by every
// earlier version of the module, and texts it did not get from the module at
// all, so reading never fails: a missing or unreadable value gives the key's
// default, and nothing taken from the text decides how much is allocated
// beyond the lines the text has.
#pragma once

#include "blank/key_value_lines.h"
#include "rtl/money.h"
#include "rtl/string_list.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kv::blank {

// Decimal, "-" for negatives. Reads the value as it stands (no blanks).
struct IntegerKey {
    std::string_view Name;
    std::int32_t Default;
};

enum class StampDefault : std::uint8_t {
    Zero,     // the date-time 0 (1899-12-30 00:00:00)
    ReadTime, // the moment the text was read
};

// The 14-digit stamp "YYYYMMDDHHNNSS", to the second.
struct StampKey {
    std::string_view Name;
    StampDefault Default;
};

// An amount as a decimal number with five decimals and a point ("12.50000").
struct MoneyKey {
    std::string_view Name;
    Money Default;
};

// A text as it stands; a missing key reads as the empty text.
struct TextKey {
    std::string_view Name;
};

// A list of texts: "<name>.Count" holds the number of items, "<name>.<n>"
// (decimal, no leading zeros) item n. A missing count reads as 0, a missing
// item as the empty text.
struct ListKey {
    std::string_view Name;
};

// A text of several lines stored as a list of its lines (ListKey). A line
// break ends each line read back, the last one included.
struct LinesKey {
    std::string_view Name;
};

class KeyValueText {
public:
    // An empty text, to write keys into.
    KeyValueText();
    // Lines end at CR LF, a lone CR or a lone LF. NUL bytes are data here:
    // where a text taken from a buffer ends is TextFromBuffer's decision.
    // Each line is parsed once, here; every Get and Put after it finds its
    // line without scanning the others.
    explicit KeyValueText(std::string_view text);

    // Every line followed by CR LF.
    std::string Text() const { return Lines.Text(); }
    std::string TakeText() && { return std::move(Lines).TakeText(); }

    // Room for `lines` more lines of `bytes` bytes in all.
    void Reserve(std::size_t lines, std::size_t bytes) { Lines.Reserve(lines, bytes); }

    // Whether a line of that name exists, whatever its value (an older key
    // is read only when the newer one has no line at all).
    bool HasLine(std::string_view name) const { return Find(name).has_value(); }

    // Writing. Each Put replaces the first line of its name, or appends one;
    // an empty value removes the line, so a missing key and an empty value
    // read alike.
    void Put(const IntegerKey& key, std::int32_t value);
    // A value that is no date-time the stamp can express is left out, so
    // it reads back as the key's default.
    void Put(const StampKey& key, double time);
    void Put(const MoneyKey& key, Money value);
    // The text up to its first CR, LF or NUL: a value ends at a line break
    // when read back anyway, and what followed the break must not become
    // lines (keys) of its own; a NUL would end the whole stored text.
    void Put(const TextKey& key, std::string_view value);
    // The count, then each item as a text (an empty item leaves its line
    // out). Item lines of an earlier list under that name beyond the new
    // count are removed.
    void Put(const ListKey& key, const StringList& items);
    // The lines of `text` as StringList::setText finds them.
    void Put(const LinesKey& key, std::string_view text);
    void Put(const ListKey& key, std::span<const std::string> items);

    // Writes a list item after item, without the items collected first: the
    // count line (and the removal of an earlier list's items beyond it) when
    // made, then each Add writes the next item, put together from pieces.
    // Items the writer is not given read as empty; more than `count` is a
    // fault of the caller (std::logic_error).
    class ListWriter {
    public:
        ListWriter(KeyValueText& text, const ListKey& key, std::size_t count);
        void Add(std::initializer_list<std::string_view> pieces);

    private:
        KeyValueText& Text;
        std::string Name; // "<list>." and the item number
        std::size_t Prefix;
        std::size_t Next = 0;
        std::size_t Count;
        std::string Item;
        bool Fresh; // no line of the text has an item's name
    };

    // Reading: the value of the first line of the key's name, or the key's
    // default when there is none or it cannot be read.
    std::int32_t Get(const IntegerKey& key) const;
    // Read by the stamp rule: parts missing, not numbers, or no valid date
    // and time give the default. The time of reading is one moment for every
    // key of the text, taken when the first key falls back to it.
    double Get(const StampKey& key) const;
    Money Get(const MoneyKey& key) const;
    std::string_view Get(const TextKey& key) const;
    // The count is data: a count beyond the number of lines of the text is
    // taken as that number, so no text makes the reader allocate or loop
    // beyond its own size. Only a list ending in more empty items than the
    // whole text has lines loses some of them.
    StringList Get(const ListKey& key) const;
    // Each item followed by CR LF; no items give the empty text.
    std::string Get(const LinesKey& key) const;
    // The same items as views into the text, valid until the text changes.
    std::vector<std::string_view> GetItems(const ListKey& key) const;

private:
    void IndexPendingFor(std::string_view name) const;
    std::optional<KeyValueLines::LineId> Find(std::string_view name) const;
    void SetValue(std::string_view name, std::string_view value);
    std::string_view Value(std::string_view name) const;
    template <typename Items>
    void PutItems(const ListKey& key, const Items& items);
    // Removes the list's item lines from `count` on; answers whether items
    // before it remain.
    bool RemoveItemsFrom(const ListKey& key, std::size_t count);

    // The items of a list written fresh are appended unindexed: saving a long
    // history costs no index. They are indexed the first time a name that
    // may be one of theirs is looked up or set, which reading back does.
    mutable KeyValueLines Lines;
    mutable std::optional<KeyValueLines::LineId> Last; // the line a look-up found last
    std::vector<std::string> PendingLists;
    double ReadMoment() const;
    mutable std::optional<double> Moment; // the time of reading, once asked for
};

// The longest stored text the module reads (4 MiB). An order's history grows
// by a few lines a day, so no text the module wrote comes near it, while
// reading one of the 2 GiB a host's area may claim would hold the operator's
// window for minutes.
inline constexpr std::size_t kMaxStoredTextLength = std::size_t{4} << 20;

// A stored text longer than kMaxStoredTextLength: the blank refuses it.
class StoredTextTooLong : public std::length_error {
public:
    StoredTextTooLong() : std::length_error("stored text too long") {}
};

// The stored text in a host's byte area: nothing when no area or no length
// was given; otherwise the first `length` bytes, ending early at the first
// NUL. The host's areas are zero-filled and may be handed over whole, and the
// module never writes a NUL into a text. Throws StoredTextTooLong for a text
// beyond the limit (an area beyond it holding a shorter text is read).
std::optional<std::string_view> TextFromBuffer(const char* data, std::int32_t length);

// Copies `text` into `area` (no terminating zero) when an area is given and
// the text fits; `length` := the text's length in bytes either way, so a host
// can ask again with room enough. Answers whether it was copied.
bool TextToBuffer(std::string_view text, std::span<char> area, std::int32_t& length);

} // namespace kv::blank
