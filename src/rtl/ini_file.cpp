#include "rtl/ini_file.h"

#include "rtl/cp1251.h"
#include "rtl/string_list.h"

#include <algorithm>

namespace kv {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

std::string_view trim(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::string_view unquote(std::string_view value) {
    if (value.size() >= 2 && value.front() == value.back() && (value.front() == '"' || value.front() == '\''))
        return value.substr(1, value.size() - 2);
    return value;
}

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Splits off a hexadecimal prefix ("$", "0x", "0X") and answers the base.
unsigned takeBase(std::string_view& s) {
    if (s.starts_with('$')) {
        s.remove_prefix(1);
        return 16;
    }
    if (s.starts_with("0x") || s.starts_with("0X")) {
        s.remove_prefix(2);
        return 16;
    }
    return 10;
}

std::optional<std::int32_t> parseInteger(std::string_view s) {
    const bool negative = s.starts_with('-');
    if (negative || s.starts_with('+')) s.remove_prefix(1);
    const unsigned base = takeBase(s);
    // Hexadecimal is a 32-bit pattern; decimal must fit the signed range.
    const std::uint64_t limit = base == 16 ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
    if (s.empty()) return std::nullopt;
    std::uint64_t magnitude = 0;
    for (char c : s) {
        const int digit = digitValue(c);
        if (digit < 0 || static_cast<unsigned>(digit) >= base) return std::nullopt;
        magnitude = magnitude * base + static_cast<unsigned>(digit);
        if (magnitude > limit) return std::nullopt;
    }
    const auto bits = static_cast<std::uint32_t>(magnitude);
    return static_cast<std::int32_t>(negative ? 0u - bits : bits);
}

} // namespace

IniFile::IniFile(std::string_view text) {
    if (text.starts_with(kUtf8Bom)) text.remove_prefix(kUtf8Bom.size());
    StringList lines;
    lines.setText(text);
    for (std::size_t i = 0; i < lines.count(); ++i) {
        const std::string_view line = trim(lines[i]);
        if (line.starts_with('[')) {
            // Without a "]" the count wraps to npos - 1: the rest of the line.
            const std::string_view name = line.substr(1, line.find(']') - 1);
            sections_.emplace_back(trim(name));
            continue;
        }
        const std::size_t eq = line.find('=');
        if (sections_.empty() || line.starts_with(';') || eq == std::string_view::npos) continue;
        entries_.push_back(Entry{sections_.size() - 1, std::string(trim(line.substr(0, eq))),
                                 std::string(unquote(trim(line.substr(eq + 1))))});
    }
}

IniFile IniFile::load(const std::optional<std::string>& text) { return text ? IniFile(*text) : IniFile(); }

bool IniFile::sectionExists(std::string_view section) const {
    return std::any_of(sections_.begin(), sections_.end(),
                       [&](const std::string& name) { return cp1251::sameText(name, section); });
}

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
    return parseInteger(entry->value).value_or(defaultValue);
}

} // namespace kv
