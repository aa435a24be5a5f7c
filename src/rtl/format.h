// Argument-list formatting: `format("%-8s -> %s", {a, b})` in the classic
// Pascal style that the module's texts, templates and macros are written in.
//
// A specifier is  %[index:][-][width][.precision]type  and "%%" stands for a
// percent sign. The type letter (either case) is one of
//
//   d  signed decimal of an integer; precision = minimum digits, zero-filled
//   u  unsigned decimal of an integer (a negative one as its two's complement)
//   x  upper-case hexadecimal of an integer; a negative 32-bit value gives 8
//      digits, a negative 64-bit value 16; precision = minimum digits
//   s  a text or a character; precision = the most bytes taken from it
//   f  fixed point of a double or money; precision = decimals, default 2
//   e  scientific, "-d.ddddE+ddd"; precision = significant digits, default 15
//   g  general: 15 significant digits by default, trailing zeros removed;
//      fixed unless the decimal exponent is below -4 or reaches the precision
//   n  as f, with thousands separators
//   m  money with the currency conventions of the settings; precision =
//      decimals, default the settings' currency decimals
//
// `index:` picks the argument by its zero-based position, and the following
// specifiers go on from there. `*` as width or precision takes the value from
// the next argument, which must be an integer from 0 to kMaxFormatWidth.
// `-` aligns left; the width pads with blanks. Widths count bytes (Windows-1251
// has one byte per character). A format may use fewer arguments than given.
//
// A format asks for nothing it cannot have: a missing argument, an argument
// of the wrong kind (%d of a text, %s of a number), a malformed specifier or a
// width beyond kMaxFormatWidth is an error, never a read beyond the arguments.
// `format` throws FormatError; `tryFormat`, for formats that come from data
// (templates, macros), answers nothing instead.
//
// Call these with their namespace (`kv::format`): an unqualified call with a
// std::string argument would also find std::format by argument lookup.
#pragma once

#include "rtl/cp1251.h"
#include "rtl/format_settings.h"
#include "rtl/money.h"

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace kv {

class FormatError : public std::runtime_error {
public:
    FormatError(const std::string& reason, std::size_t offset);

    // The byte offset in the format of the specifier that failed.
    std::size_t offset() const { return offset_; }

private:
    std::size_t offset_;
};

namespace detail {
template <class T>
concept FormatInteger =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;
} // namespace detail

// One argument of a format: built implicitly from what a caller has at hand.
// A text argument refers to the caller's characters; it lives as long as the
// call that formats it, like the arguments themselves.
class FormatArg {
public:
    enum class Kind : std::uint8_t { Int32, UInt32, Int64, UInt64, Double, Money, Text, Char };

    template <detail::FormatInteger T>
    FormatArg(T value) : kind_(integerKind<T>()) {
        if constexpr (std::is_signed_v<T>) {
            asSigned = value;
        } else {
            asUnsigned = value;
        }
    }
    template <std::floating_point T>
    FormatArg(T value) : kind_(Kind::Double), asDouble(static_cast<double>(value)) {}
    template <std::same_as<char> C>
    FormatArg(C value) : kind_(Kind::Char), asChar(value) {}
    FormatArg(Money value) : kind_(Kind::Money), asSigned(value.units()) {}
    FormatArg(std::string_view text) : kind_(Kind::Text), text_(text) {}
    FormatArg(const std::string& text) : kind_(Kind::Text), text_(text) {}
    FormatArg(const char* text)
        : kind_(Kind::Text), text_(text ? std::string_view(text) : std::string_view()) {}
    FormatArg(bool) = delete; // a truth value has no format letter

    Kind kind() const { return kind_; }
    bool isInteger() const { return kind_ <= Kind::UInt64; }
    bool isSigned() const { return kind_ == Kind::Int32 || kind_ == Kind::Int64; }
    bool isWide() const { return kind_ == Kind::Int64 || kind_ == Kind::UInt64; }

    // Each accessor answers the value of its own kind only; any other kind
    // gives the zero value of the accessor's type.
    std::int64_t signedValue() const { return isSigned() ? asSigned : 0; }
    std::uint64_t unsignedValue() const { return isInteger() && !isSigned() ? asUnsigned : 0; }
    double doubleValue() const { return kind_ == Kind::Double ? asDouble : 0.0; }
    Money moneyValue() const { return kind_ == Kind::Money ? Money::fromUnits(asSigned) : Money(); }
    std::string_view textValue() const { return kind_ == Kind::Text ? text_ : std::string_view(); }
    char charValue() const { return kind_ == Kind::Char ? asChar : '\0'; }

private:
    template <class T>
    static constexpr Kind integerKind() {
        if constexpr (std::is_signed_v<T>)
            return sizeof(T) <= 4 ? Kind::Int32 : Kind::Int64;
        else
            return sizeof(T) <= 4 ? Kind::UInt32 : Kind::UInt64;
    }

    Kind kind_;
    union {
        std::int64_t asSigned = 0; // also the units of a money amount
        std::uint64_t asUnsigned;
        double asDouble;
        char asChar;
    };
    std::string_view text_;
};

std::string format(std::string_view fmt, std::span<const FormatArg> args);
std::string format(const FormatSettings& settings, std::string_view fmt, std::span<const FormatArg> args);

std::optional<std::string> tryFormat(std::string_view fmt, std::span<const FormatArg> args);
std::optional<std::string> tryFormat(const FormatSettings& settings, std::string_view fmt,
                                     std::span<const FormatArg> args);

template <class... Args>
requires(std::constructible_from<FormatArg, const Args&>&&...) std::string
    format(std::string_view fmt, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return format(fmt, std::span<const FormatArg>(list));
}

template <class... Args>
requires(std::constructible_from<FormatArg, const Args&>&&...) std::optional<std::string> tryFormat(
    std::string_view fmt, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> list{FormatArg(args)...};
    return tryFormat(fmt, std::span<const FormatArg>(list));
}

} // namespace kv
