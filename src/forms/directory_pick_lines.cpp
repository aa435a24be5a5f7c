/*
 * Turns a comma-separated directory line into the padded columns of a pick list, and splits a
 * picked line into trimmed fields. Showing and choosing split the line the same way, so the
 * choosing functions need the original line, not the padded text. Nothing is kept between calls.
 */
#include "forms/directory_pick_lines.h"

#include "rtl/cp1251.h"
#include "rtl/format.h"
#include "rtl/string_list.h"
#include "rtl/text.h"

namespace kv::forms {

using namespace kv::literals;

namespace {

// Must match the 25 in PlacePickLine's formats: the constant cuts a long name, the format pads a
// short one.
constexpr std::size_t kPlaceWidth = 25;
constexpr std::size_t kPhoneWidth = 12;
constexpr std::size_t kSurnameWidth = 25;
// Appended before a chosen subscriber line is split, so that every one of
// its three items is there.
constexpr std::string_view kMissingItems = ",,,,,,";

StringList Items(std::string_view line) {
    StringList items;
    items.setCommaText(line);
    return items;
}

// An index past the end gives an empty string, so callers need not check the count first.
std::string Trimmed(const StringList& items, std::size_t index) {
    return index < items.count() ? std::string(trimBlanks(items[index])) : std::string();
}

// Padded with blanks or cut to exactly `width` characters.
std::string Column(std::string_view text, std::size_t width) {
    std::string column(text.substr(0, width));
    column.resize(width, ' ');
    return column;
}

} // namespace

std::string PlacePickLine(std::string_view line) {
    const StringList items = Items(line);
    if (items.empty()) return kv::format("%-25s %s", "", "");
    // Trimmed before the cut, so leading blanks don't use up the width. A line of one item shows
    // it in both columns.
    const std::string_view name = trimBlanks(items[items.count() - 1]).substr(0, kPlaceWidth);
    return kv::format("%-25s %s", name, items[0]);
}

tChosenPlace ChosenPlace(std::string_view line) {
    const StringList items = Items(line);
    // A lone item is a code without a name and gives an empty result.
    if (items.count() < 2) return {};
    return {Trimmed(items, items.count() - 1), Trimmed(items, 0)};
}

std::string SubscriberPickLine(std::string_view line) {
    const StringList items = Items(line);
    if (items.empty()) return Column("", kPhoneWidth);
    std::string shown = Column(items[0], kPhoneWidth);
    if (items.count() > 1) shown += "\t " + Column(items[1], kSurnameWidth);
    if (items.count() > 2) shown += "\t " + items[2];
    return shown;
}

tChosenSubscriber ChosenSubscriber(std::string_view line) {
    const StringList items = Items(std::string(line) + std::string(kMissingItems));
    return {Trimmed(items, 0), Trimmed(items, 1), Trimmed(items, 2)};
}

std::string CodeNotFoundText(std::string_view code) {
    return kv::format("Код \"8%s\"не найден в базе данных!"_w, trimBlanks(code));
}

} // namespace kv::forms
