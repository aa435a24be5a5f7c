// The history of a blank: time-stamped lines telling what happened to the
// order, kept in time order, with the compact form that travels in the
// blank's stored text.
#pragma once

#include "rtl/string_list.h"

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
    void Clear() { Lines.clear(); }

    // Inserts "stamp|text" at its sorted place (time to the second, then
    // text); never replaces an entry.
    int Add(std::string_view text, double time);

    // time 0 and empty text, and false, for an index outside the list.
    bool Get(int index, double& time, std::string& text) const;

    // Hour lines "H" + YYYYMMDDHH and item lines "I" + NNSS + text, in time
    // proportional to the entries.
    void ToCompact(StringList& list) const;
    void ToCompact(std::vector<std::string>& lines) const;
    // Replaces the history; throws HistoryLoadError for an impossible hour.
    // The entries are sorted once, not placed one by one.
    void FromCompact(const StringList& list);
    void FromCompact(std::span<const std::string_view> lines);

private:
    // "stamp|text", ordered as the module's sorted lists order lines
    // (without regard to letter case); equal lines in the order they came.
    std::vector<std::string> Lines;
};

} // namespace kv::blank
