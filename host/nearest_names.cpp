#include "host/nearest_names.h"

#include <algorithm>
#include <cctype>
#include <numeric>
#include <utility>

namespace kv::host {
namespace {

constexpr std::size_t kMostSuggested = 3;

char Folded(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Levenshtein distance over folded letters, one row at a time.
std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    std::iota(row.begin(), row.end(), std::size_t{0});
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            const std::size_t replaced = diagonal + (Folded(a[i - 1]) == Folded(b[j - 1]) ? 0 : 1);
            row[j] = std::min({above + 1, row[j - 1] + 1, replaced});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// A word of n letters may be off by a third of them, at least one and at most three.
std::size_t Tolerance(std::string_view word) { return std::clamp<std::size_t>(word.size() / 3, 1, 3); }

} // namespace

std::vector<std::string> NearestNames(std::string_view word, const std::vector<std::string>& names) {
    std::vector<std::pair<std::size_t, const std::string*>> near;
    for (const std::string& name : names)
        if (const std::size_t distance = EditDistance(word, name); distance <= Tolerance(word))
            near.emplace_back(distance, &name);
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Only the nearest are meant: a name one letter off hides those two off.
    std::vector<std::string> out;
    for (const auto& [distance, name] : near) {
        if (out.size() == kMostSuggested || distance != near.front().first) break;
        out.push_back(*name);
    }
    return out;
}

std::string UnknownName(std::string_view what, std::string_view word, const std::vector<std::string>& names) {
    std::string text = "unknown " + std::string(what) + " \"" + std::string(word) + "\"";
    const std::vector<std::string> near = NearestNames(word, names);
    for (std::size_t i = 0; i < near.size(); ++i)
        text += (i == 0 ? "; did you mean " : i + 1 == near.size() ? " or " : ", ") + near[i];
    return near.empty() ? text : text + "?";
}

} // namespace kv::host
