// The history of a blank: time-stamped lines telling what happened to the
// order, kept in time order, with the compact form that travels in the
// blank's stored text.
#pragma once

#include "rtl/small_vector.h"
#include "rtl/string_list.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kv::blank {

// A stored history whose hour line names an hour that does not exist; the
// blank being loaded is unusable.
class HistoryLoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class tBlankHistory {
public:
    int Count() const { return static_cast<int>(Lines.size()); }
    void Clear() {
        Lines.clear();
        Bytes.clear();
    }

    // Inserts "stamp|text" at its sorted place (time to the second, then
    // text); never replaces an entry.
    int Add(std::string_view text, double time);
    // Takes back the last entry Add made of exactly this text and time (an
    // action the host then refused); false when there is none.
    bool Remove(std::string_view text, double time);

    // time 0 and empty text, and false, for an index outside the list.
    bool Get(int index, double& time, std::string& text) const;

    // Hour lines "H" + YYYYMMDDHH and item lines "I" + NNSS + text, in time
    // proportional to the entries.
    void ToCompact(StringList& list) const;
    void ToCompact(std::vector<std::string>& lines) const;
    // The compact lines one by one, without collecting them: `each` gets
    // each line as its letter, its digits and its text ("" for an hour line).
    std::size_t CompactCount() const;
    template <typename Each>
    void ForEachCompact(Each&& each) const {
        for (std::size_t i = 0; i < Lines.size(); ++i) {
            const std::string_view line = Line(i);
            if (i == 0 || !SameHour(line, Line(i - 1))) each('H', HourOf(line), std::string_view());
            each('I', line.substr(kHourDigits, kItemDigits), line.substr(kHourDigits + kItemDigits + 1));
        }
    }
    // Replaces the history; throws HistoryLoadError for an impossible hour.
    // The entries are sorted once, not placed one by one.
    void FromCompact(const StringList& list);
    void FromCompact(std::span<const std::string_view> lines);

private:
    // Every entry begins with its stamp "YYYYMMDDHHNNSS|": the hour line is
    // the stamp's first ten digits and the item its last four, so the compact
    // form says exactly what the stamps say.
    static constexpr std::size_t kHourDigits = 10;
    static constexpr std::size_t kItemDigits = 4;
    static std::string_view HourOf(std::string_view line) { return line.substr(0, kHourDigits); }
    // A comparison of known length, which the compiler makes in place.
    static bool SameHour(std::string_view a, std::string_view b) {
        if (a.size() < kHourDigits || b.size() < kHourDigits) return HourOf(a) == HourOf(b);
        return std::memcmp(a.data(), b.data(), kHourDigits) == 0;
    }

    // Half the size of two size_t: a history's bytes never reach 4 GiB (a
    // stored text is at most 4 MiB, and Append refuses more).
    struct Span {
        std::uint32_t Offset;
        std::uint32_t Length;
    };
    // A new order's history is one line, "stamp|Создан оператором N": 14 + 1
    // + 18 bytes and the operator's number, at most 11 characters. That line
    // and the index of one or two entries stay inside the blank; a longer
    // history takes a block for each, as a loaded one does.
    static constexpr std::size_t kInlineBytes = 48;
    static constexpr std::size_t kInlineEntries = 2;
    using EntryBytes = SmallVector<char, kInlineBytes>;
    using EntryIndex = SmallVector<Span, kInlineEntries>;

    std::string_view TextOf(const Span& span) const {
        return std::string_view(Bytes.data(), Bytes.size()).substr(span.Offset, span.Length);
    }
    std::string_view Line(std::size_t index) const { return TextOf(Lines[index]); }
    static Span Append(EntryBytes& bytes, std::string_view stamp, std::string_view text);

    // The entries' lines "stamp|text" one after another, as they came; a
    // history read from its text is one allocation, not one per entry.
    EntryBytes Bytes;
    // The entries in order: as the module's sorted lists order lines (without
    // regard to letter case), equal lines in the order they came.
    EntryIndex Lines;
};

} // namespace kv::blank
