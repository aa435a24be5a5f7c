/*
 * Parses settings text once, in the constructor, into a list of section names and a flat list of
 * key entries that refer to their section by index. The value lookups then go through findEntry, a
 * linear scan that ignores letter case, and the read functions fall back to the caller's default
 * when it finds nothing.
 */
#include "rtl/ini_file.h"

#include "rtl/cp1251.h"
#include "rtl/string_list.h"
#include "rtl/text.h"

#include <algorithm>

namespace kv {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string_view unquote(std::string_view value) {
    // The length test keeps a lone quotation mark from counting as both ends of a pair.
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\''))
        return value.substr(1, value.size() - 2);
    return value;
}

} // namespace

IniFile::IniFile(std::string_view text) {
    // Left in place, the mark would hide a "[" that opens the first line.
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    StringList lines;
    lines.setText(text);
    for (std::size_t i = 0; i < lines.count(); ++i) {
        const std::string_view line = trimBlanks(lines[i]);
        if (line.starts_with('[')) {
            // Without a "]" the count wraps to npos - 1: the rest of the line.
            const std::string_view name = line.substr(1, line.find(']') - 1);
            sections_.emplace_back(trimBlanks(name));
            continue;
        }
        const std::size_t eq = line.find('=');
        // An entry needs an open section, since sections_.size() - 1 below would wrap on an empty
        // list.
        if (sections_.empty() || line.starts_with(';') || eq == std::string_view::npos) continue;
        // Trimming before unquoting keeps blanks inside the quotation marks part of the value.
        entries_.push_back(Entry{sections_.size() - 1, std::string(trimBlanks(line.substr(0, eq))),
                                 std::string(unquote(trimBlanks(line.substr(eq + 1))))});
    }
}

IniFile IniFile::load(const std::optional<std::string>& text) { return text ? IniFile(*text) : IniFile(); }

bool IniFile::sectionExists(std::string_view section) const {
    return std::any_of(sections_.begin(), sections_.end(),
                       [&](const std::string& name) { return cp1251::sameText(name, section); });
}

// Comparing section names rather than indexes lets entries under a repeated header match. The
// pointer refers into entries_ and holds until that vector changes.
const IniFile::Entry* IniFile::findEntry(std::string_view section, std::string_view key) const {
    for (const Entry& entry : entries_)
        if (cp1251::sameText(entry.key, key) && cp1251::sameText(sections_[entry.section], section))
            return &entry;
    return nullptr;
}

bool IniFile::valueExists(std::string_view section, std::string_view key) const {
    return findEntry(section, key) != nullptr;
}

std::string IniFile::readString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    const Entry* entry = findEntry(section, key);
    return std::string(entry ? std::string_view(entry->value) : defaultValue);
}

std::int32_t IniFile::readInteger(std::string_view section, std::string_view key,
                                  std::int32_t defaultValue) const {
    const Entry* entry = findEntry(section, key);
    if (!entry) return defaultValue;
    return tryStrToInt(entry->value).value_or(defaultValue);
}

} // namespace kv
