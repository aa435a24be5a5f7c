// Reading a Windows-style settings file from its text. The file itself is
// read by the caller (platform::readFile), so this stays free of the OS.
//
//     [Debug]
//     ; a comment
//     pt_Kolvane.dll = server=log1;port=7
//
// Lines end at CR LF, CR or LF. A line "[Name]" opens a section (text after
// "]" is ignored; a missing "]" takes the rest of the line). In a section, a
// line "key=value" sets a key: the key is the text before the first "=", the
// value the rest; both are trimmed of blanks and tabs, and one pair of
// matching quotation marks (" or ') around the value is dropped, as the
// Windows profile functions do. Lines starting with ";", lines without "=",
// lines before the first section and a leading UTF-8 byte-order mark are
// ignored. Section and key names compare without regard to letter case
// (Windows-1251); when a key occurs twice in a section of the same name
// (even one repeated further down), the first occurrence counts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class IniFile {
public:
    IniFile() = default;
    explicit IniFile(std::string_view text);

    // The text of a file that may be missing: none gives an empty file, so
    // every read answers its default.
    static IniFile load(const std::optional<std::string>& text);

    bool sectionExists(std::string_view section) const;
    bool valueExists(std::string_view section, std::string_view key) const;

    // The value of the key; `defaultValue` when the key is absent. A key
    // present with an empty value answers "".
    std::string readString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;

    // The value read as a 32-bit integer: optional sign, then decimal digits
    // or hexadecimal after "$" or "0x" (hexadecimal up to FFFFFFFF, taken as
    // the 32-bit pattern: $FFFFFFFF is -1). Anything else, an overflow or an
    // absent key gives `defaultValue`.
    std::int32_t readInteger(std::string_view section, std::string_view key, std::int32_t defaultValue) const;

private:
    // Kept flat, in file order, so reading any text is linear and the first
    // matching entry is the one that counts.
    struct Entry {
        std::size_t section; // index into sections_
        std::string key;
        std::string value;
    };

    const Entry* findEntry(std::string_view section, std::string_view key) const;

    std::vector<std::string> sections_; // every header, repeats included
    std::vector<Entry> entries_;
};

} // namespace kv
