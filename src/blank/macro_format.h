// The format a print macro or a panel value is written with: the one its
// template gives, or the macro's own default.
#pragma once

#include <optional>
#include <string_view>

namespace kv::blank {

// The default of a macro that shows a text as it stands.
inline constexpr std::string_view kTextFormat = "%s";

// An empty format counts as none, as the information panel gives a macro
// without brackets.
constexpr std::string_view FormatOr(std::optional<std::string_view> format, std::string_view defaultFormat) {
    return format && !format->empty() ? *format : defaultFormat;
}

} // namespace kv::blank
