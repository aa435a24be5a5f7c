#include "rtl/format.h"

#include "rtl/float_format.h"

#include <charconv>
#include <cstddef>
#include <utility>

namespace kv {
namespace {

// A result beyond this is refused: no format multiplies its arguments into
// an allocation the workstation would feel.
constexpr std::size_t kMaxFormatResult = std::size_t{16} << 20;

struct Failure {
    const char* reason = nullptr;
    std::size_t offset = 0;
};

// A width or precision of -1 means not given, which keeps an explicit 0 apart: %.0f writes no
// decimals, %f writes two.
struct Specifier {
    bool leftAligned = false;
    int width = -1;
    int precision = -1;
    char type = '\0'; // lower case
};

// What each type letter takes and, for numbers, how it writes them.
enum class Takes : std::uint8_t { Integer, Text, Number };

struct TypeLetter {
    char letter;
    Takes takes;
    FloatStyle style; // for numbers
};

constexpr TypeLetter kTypeLetters[] = {
    {'d', Takes::Integer, FloatStyle::Fixed},   {'u', Takes::Integer, FloatStyle::Fixed},
    {'x', Takes::Integer, FloatStyle::Fixed},   {'s', Takes::Text, FloatStyle::Fixed},
    {'f', Takes::Number, FloatStyle::Fixed},    {'e', Takes::Number, FloatStyle::Scientific},
    {'g', Takes::Number, FloatStyle::General},  {'n', Takes::Number, FloatStyle::Number},
    {'m', Takes::Number, FloatStyle::Currency},
};

const TypeLetter* findTypeLetter(char letter) {
    for (const TypeLetter& type : kTypeLetters)
        if (type.letter == letter) return &type;
    return nullptr;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// One pass over the format. Every failure stops the pass and names the
// specifier at fault; nothing is read beyond the format or the arguments.
class Formatter {
public:
    Formatter(const FormatSettings& settings, std::string_view fmt, std::span<const FormatArg> args)
        : settings_(settings), fmt_(fmt), args_(args) {}

    bool run() {
        out_.reserve(fmt_.size());
        while (pos_ < fmt_.size()) {
            const std::size_t percent = fmt_.find('%', pos_);
            out_.append(fmt_.substr(pos_, percent - pos_));
            if (percent == std::string_view::npos) break;
            specifierStart_ = percent;
            pos_ = percent + 1;
            if (!readSpecifier()) return false;
            if (out_.size() > kMaxFormatResult) return fail("result too long");
        }
        return true;
    }

    std::string& result() { return out_; }
    const Failure& failure() const { return failure_; }

private:
    bool fail(const char* reason) {
        failure_ = {reason, specifierStart_};
        return false;
    }

    // The end reads as a null character, which is neither a digit nor a mark the parser looks for,
    // so callers need no bounds check of their own.
    char peek() const { return pos_ < fmt_.size() ? fmt_[pos_] : '\0'; }

    // Digits, saturated past the largest width so a long run cannot overflow.
    int readNumber() {
        int value = 0;
        while (isDigit(peek())) {
            // Once above 4096 the value stays put while the digits are still consumed: 99999 stops
            // at 9999, which the width checks refuse. The largest possible result is 40969.
            if (value <= kMaxFormatWidth) value = value * 10 + (fmt_[pos_] - '0');
            ++pos_;
        }
        return value;
    }

    // The pointer refers into args_ and is left alone on failure; success moves argIndex_ on, so
    // the next call takes the following argument.
    bool nextArgument(const FormatArg*& arg) {
        if (argIndex_ >= args_.size()) return fail("missing argument");
        arg = &args_[argIndex_++];
        return true;
    }

    // A width or precision: digits, or * for the next argument.
    bool readCount(int& count) {
        if (peek() == '*') {
            ++pos_;
            const FormatArg* arg = nullptr;
            if (!nextArgument(arg)) return false;
            if (!arg->isInteger()) return fail("'*' needs an integer argument");
            // The range is tested in the argument's own 64-bit type, before the cast to int could
            // cut it. Signedness must choose the accessor, because unsignedValue() answers 0 for a
            // signed argument and would let any value through.
            if (arg->isSigned() ? arg->signedValue() < 0 || arg->signedValue() > kMaxFormatWidth
                                : arg->unsignedValue() > kMaxFormatWidth)
                return fail("'*' argument out of range");
            count = static_cast<int>(arg->isSigned() ? arg->signedValue()
                                                     : static_cast<std::int64_t>(arg->unsignedValue()));
            return true;
        }
        if (!isDigit(peek())) return fail("digits expected");
        count = readNumber();
        if (count > kMaxFormatWidth) return fail("width or precision too large");
        return true;
    }

    //  %[index:][-][width][.precision]type, the percent sign already read.
    bool readSpecifier() {
        // Only a percent sign right after the first is an escape; in "%5%" it arrives as a type
        // letter and is refused.
        if (peek() == '%') {
            ++pos_;
            out_ += '%';
            return true;
        }
        Specifier specifier;
        if (isDigit(peek())) {
            // Leading digits are ambiguous until the next character: in "%1:8d" the 1 is an
            // argument index and 8 the width, in "%8d" the 8 is the width itself.
            const int number = readNumber();
            if (peek() == ':') {
                ++pos_;
                if (static_cast<std::size_t>(number) >= args_.size())
                    return fail("argument index out of range");
                // Moves the shared index before any * is read, so "%2:*d" takes its width from
                // argument 2 and its value from argument 3.
                argIndex_ = static_cast<std::size_t>(number);
            } else if (number > kMaxFormatWidth) {
                return fail("width too large");
            } else {
                specifier.width = number;
            }
        }
        // Skipped when the leading digits were already the width, so a minus sign is accepted only
        // before the width.
        if (specifier.width < 0) {
            if (peek() == '-') {
                ++pos_;
                specifier.leftAligned = true;
            }
            if (isDigit(peek()) || peek() == '*') {
                if (!readCount(specifier.width)) return false;
            }
        }
        if (peek() == '.') {
            ++pos_;
            if (!readCount(specifier.precision)) return false;
        }
        // peek() cannot tell the end from a null byte, so the position itself is tested before
        // fmt_ is indexed.
        if (pos_ >= fmt_.size()) return fail("format ends inside a specifier");
        specifier.type = lowerAscii(fmt_[pos_++]);
        return argument(specifier);
    }

    bool argument(const Specifier& specifier) {
        const TypeLetter* type = findTypeLetter(specifier.type);
        if (type == nullptr) return fail("unknown format type");
        const FormatArg* arg = nullptr;
        if (!nextArgument(arg)) return false;
        const std::size_t start = out_.size();
        switch (type->takes) {
        case Takes::Integer:
            if (!arg->isInteger()) return fail("integer argument expected");
            appendInteger(specifier, *arg);
            break;
        case Takes::Text:
            if (!appendText(specifier, *arg)) return fail("text argument expected");
            break;
        case Takes::Number:
            if (!appendNumber(specifier, type->style, *arg))
                return fail("floating-point or money argument expected");
            break;
        }
        pad(specifier, start);
        return true;
    }

    void appendInteger(const Specifier& specifier, const FormatArg& arg) {
        // The magnitude to write and its sign; %u and %x take a negative value
        // as the two's complement of its own width.
        bool negative = false;
        std::uint64_t magnitude = arg.unsignedValue();
        if (arg.isSigned()) {
            const std::int64_t value = arg.signedValue();
            if (specifier.type == 'd') {
                negative = value < 0;
                // Negating in unsigned arithmetic also covers the lowest 64-bit value, whose
                // magnitude 2^63 has no signed counterpart.
                magnitude =
                    negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
            } else {
                // Narrowing to 32 bits first drops the sign extension: -1 held as Int32 gives
                // FFFFFFFF, as Int64 sixteen F digits.
                magnitude = arg.isWide() ? static_cast<std::uint64_t>(value)
                                         : static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
            }
        }
        char digits[24];
        const int base = specifier.type == 'x' ? 16 : 10;
        const auto result = std::to_chars(digits, digits + sizeof digits, magnitude, base);
        const auto length = static_cast<int>(result.ptr - digits);
        if (negative) out_ += '-';
        // Precision counts digits without the sign, which is why the minus goes out first: %.5d of
        // -42 gives -00042.
        if (specifier.precision > length)
            out_.append(static_cast<std::size_t>(specifier.precision - length), '0');
        for (const char* p = digits; p != result.ptr; ++p)
            out_ += (*p >= 'a' && *p <= 'f') ? static_cast<char>(*p - 'a' + 'A') : *p;
    }

    bool appendText(const Specifier& specifier, const FormatArg& arg) {
        const std::size_t most =
            specifier.precision < 0 ? std::string_view::npos : static_cast<std::size_t>(specifier.precision);
        if (arg.kind() == FormatArg::Kind::Char) {
            if (most > 0) out_ += arg.charValue();
            return true;
        }
        if (arg.kind() != FormatArg::Kind::Text) return false;
        out_.append(arg.textValue().substr(0, most));
        return true;
    }

    // An integer argument is refused here rather than converted, so %f of 5 is an error while %f
    // of 5.0 works.
    bool appendNumber(const Specifier& specifier, FloatStyle style, const FormatArg& arg) {
        if (arg.kind() == FormatArg::Kind::Money) {
            appendFloat(out_, arg.moneyValue(), style, precisionFor(specifier, style), settings_);
            return true;
        }
        if (arg.kind() != FormatArg::Kind::Double) return false;
        appendFloat(out_, arg.doubleValue(), style, precisionFor(specifier, style), settings_);
        return true;
    }

    int precisionFor(const Specifier& specifier, FloatStyle style) const {
        if (specifier.precision >= 0) return specifier.precision;
        switch (style) {
        case FloatStyle::Scientific:
        case FloatStyle::General:
            return 15;
        case FloatStyle::Currency:
            return settings_.currencyDecimals;
        case FloatStyle::Fixed:
        case FloatStyle::Number:
            break;
        }
        return 2;
    }

    // Pads what was appended since start, sign and separators included. Width 8 over "-00042"
    // gives two blanks, inserted at start or appended at the end.
    void pad(const Specifier& specifier, std::size_t start) {
        const std::size_t length = out_.size() - start;
        // The negative test comes first because -1 cast to size_t would be huge. A value as long
        // as the width or longer is left whole, never cut.
        if (specifier.width < 0 || static_cast<std::size_t>(specifier.width) <= length) return;
        const std::size_t blanks = static_cast<std::size_t>(specifier.width) - length;
        if (specifier.leftAligned)
            out_.append(blanks, ' ');
        else
            out_.insert(start, blanks, ' ');
    }

    // Held by reference, as the format and arguments are held as views: a Formatter must not
    // outlive the call that supplies them.
    const FormatSettings& settings_;
    std::string_view fmt_;
    std::span<const FormatArg> args_;
    std::size_t pos_ = 0;
    std::size_t specifierStart_ = 0;
    std::size_t argIndex_ = 0;
    std::string out_;
    Failure failure_;
};

} // namespace

FormatError::FormatError(const std::string& reason, std::size_t offset)
    : std::runtime_error("bad format at offset " + std::to_string(offset) + ": " + reason), offset_(offset) {}

std::string format(std::string_view fmt, std::span<const FormatArg> args) {
    return format(kDefaultFormatSettings, fmt, args);
}

std::string format(const FormatSettings& settings, std::string_view fmt, std::span<const FormatArg> args) {
    Formatter formatter(settings, fmt, args);
    if (!formatter.run()) throw FormatError(formatter.failure().reason, formatter.failure().offset);
    // result() returns a reference, so without the move the text would be copied; the formatter is
    // not used afterwards.
    return std::move(formatter.result());
}

std::optional<std::string> tryFormat(std::string_view fmt, std::span<const FormatArg> args) {
    return tryFormat(kDefaultFormatSettings, fmt, args);
}

// The same pass as format(), but reason and offset are dropped with the formatter.
std::optional<std::string> tryFormat(const FormatSettings& settings, std::string_view fmt,
                                     std::span<const FormatArg> args) {
    Formatter formatter(settings, fmt, args);
    if (!formatter.run()) return std::nullopt;
    return std::move(formatter.result());
}

} // namespace kv
