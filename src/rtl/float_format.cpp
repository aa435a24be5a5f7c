/*
 * Turns a double or a money amount into decimal digits and lays those digits out as text, in one
 * of five fixed styles or by a pattern. Both entry points deal with NaN and the infinities first,
 * convert the value to a Decimal, round that, and write sign and digits from the rounded result.
 * Rounding comes before any layout choice because it can add an integer digit, move the exponent
 * or leave zero, which drops the minus sign. A pattern is split into sections, and the chosen
 * section is tokenized twice: once to count its placeholders, once to write into them.
 */
#include "rtl/float_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

namespace kv {
namespace {

// A finite value as significant decimal digits: 0.d1 d2 ... dn x 10^pointPos,
// without leading or trailing zeros; no digits at all is zero.
struct Decimal {
    // Can be set while the value is zero, as for -0.0 or a small negative rounded away, so writers
    // test it together with isZero().
    bool negative = false;
    std::array<char, 24> digits{}; // a shortest double has 17 digits, a money amount 19
    int count = 0;
    // May be negative or exceed count: 0.05 is digit 5 with pointPos -1, and 100000 is digit 1
    // with pointPos 6.
    int pointPos = 0;

    // Holds for zero only because assignDigits and roundTo strip trailing zeros, so an all-zero
    // text ends with no digits.
    bool isZero() const { return count == 0; }
    // Digit i of the expansion, zero outside the significant ones.
    char digit(int i) const { return i >= 0 && i < count ? digits[static_cast<std::size_t>(i)] : '0'; }

    // `text` begins with a non-zero digit, or is all zeros for zero.
    void assignDigits(std::string_view text) {
        // Digits beyond the array's size are dropped.
        count = static_cast<int>(std::min(text.size(), digits.size()));
        std::copy_n(text.begin(), count, digits.begin());
        // May reset pointPos to 0, so callers set pointPos before calling assignDigits; set
        // afterwards, a zero would keep a stray point position.
        trimTrailingZeros();
    }
    void trimTrailingZeros() {
        while (count > 0 && digits[static_cast<std::size_t>(count - 1)] == '0')
            --count;
        // Zero has one form, pointPos 0, whatever the scale it came from; the layouts then see no
        // integer digits and write a single "0" where they need one.
        if (count == 0) pointPos = 0;
    }
};

Decimal decimalOf(Money amount) {
    const std::int64_t units = amount.units();
    // Negating in unsigned arithmetic keeps the lowest 64-bit value correct; its magnitude does
    // not fit a signed 64-bit integer.
    const std::uint64_t magnitude =
        units < 0 ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    Decimal d;
    d.negative = units < 0;
    // 12345 units give pointPos 1, that is 1.2345; 5 units give pointPos -3, that is 0.0005.
    d.pointPos = static_cast<int>(text.size()) - 4; // four decimals
    d.assignDigits(text);
    return d;
}

// The shortest round-trip text of a finite double, "-d.ddde+XX", read back as digits.
Decimal decimalOf(double value) {
    char buffer[40];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    Decimal d;
    if (!text.empty() && text.front() == '-') {
        d.negative = true;
        text.remove_prefix(1);
    }
    // The mantissa ends at the 'e'; the min calls keep both substr positions within the text even
    // if no 'e' were found.
    const std::size_t mark = std::min(text.find('e'), text.size());
    std::string_view exponentText = text.substr(std::min(mark + 1, text.size()));
    // from_chars accepts a leading minus but not a plus, so "+05" would leave the exponent at 0.
    if (!exponentText.empty() && exponentText.front() == '+') exponentText.remove_prefix(1);
    int exponent = 0;
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    char digits[24];
    std::size_t n = 0;
    for (const char c : text.substr(0, mark))
        if (c != '.' && n < sizeof digits) digits[n++] = c;
    // The text has one digit before its point while Decimal has none, hence the one more:
    // "2.675e+00" becomes digits 2675 with pointPos 1.
    d.pointPos = exponent + 1;
    d.assignDigits(std::string_view(digits, n));
    return d;
}

// Money keeps its own path, so large amounts do not lose digits by passing through a double.
Decimal decimalOf(const FloatValue& value) {
    return value.isMoney() ? decimalOf(value.moneyValue()) : decimalOf(value.doubleValue());
}

// Keeps the first `keep` significant digits, a half away from zero: the first
// dropped digit alone decides, as the digits are the exact decimal value.
void roundTo(Decimal& d, int keep) {
    // Nothing to drop. The missing places are not stored as zeros; digit() supplies them when they
    // are written.
    if (keep >= d.count) return;
    if (keep < 0) { // even the first digit lies below the half of the last kept place
        d.count = 0;
        d.pointPos = 0;
        return;
    }
    // With keep 0 the first digit decides: 0.6 to no decimals has pointPos 0 and becomes 1, while
    // 0.4 becomes zero.
    const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
    d.count = keep;
    if (up) {
        // A carry runs left over nines, which would turn into trailing zeros and are simply cut
        // off: 1.996 kept to 3 digits becomes the single digit 2. 2.675 kept to 3 stops at once
        // and gives 2.68.
        int i = keep - 1;
        while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9')
            --i;
        if (i < 0) { // 9.99 -> 10.0
            d.digits[0] = '1';
            d.count = 1;
            ++d.pointPos;
        } else {
            ++d.digits[static_cast<std::size_t>(i)];
            d.count = i + 1;
        }
    }
    // Needed when rounding down exposes zeros: 1.004 kept to 3 digits leaves 100, which becomes 1.
    // It also brings an emptied value to the one form of zero.
    d.trimTrailingZeros();
}

// Answers true when it has written the whole result. It must run before decimalOf, which can only
// read the text of a finite number.
bool appendNonFinite(std::string& out, double value) {
    if (std::isnan(value)) {
        out += "NAN";
        return true;
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-INF" : "INF";
        return true;
    }
    return false;
}

// Call it after rounding, so that -0.004 with two decimals comes out as "0.00".
void appendSign(std::string& out, const Decimal& d) {
    if (d.negative && !d.isZero()) out += '-';
}

// Integer digits 0 .. pointPos-1, "0" when there are none.
void appendIntegerPart(std::string& out, const Decimal& d, char groupSeparator) {
    if (d.pointPos <= 0) {
        out += '0';
        return;
    }
    for (int i = 0; i < d.pointPos; ++i) {
        // Places past the last significant digit come out as zeros, so 1E5 is written in full as
        // 100000.
        out += d.digit(i);
        // Digits still to come decide the grouping, which counts from the point: 1234567 gets a
        // separator with 6 left and again with 3 left.
        const int left = d.pointPos - 1 - i;
        if (groupSeparator != '\0' && left > 0 && left % 3 == 0) out += groupSeparator;
    }
}

// The range may start below zero or end past the digits, and zeros fill both ends: 0.05 with two
// decimals covers -1 to 1 and gives "05".
void appendDigits(std::string& out, const Decimal& d, int from, int to) {
    for (int i = from; i < to; ++i)
        out += d.digit(i);
}

struct ExponentStyle {
    char letter;
    bool alwaysSigned;
    // Shorter exponents are padded with zeros on the left; longer ones are written in full.
    int minDigits;
};

constexpr ExponentStyle kScientificExponent{'E', true, 3}; // "E+003"
constexpr ExponentStyle kBareExponent{'E', false, 1};      // "E20", "E-5"

void appendExponent(std::string& out, int exponent, const ExponentStyle& style) {
    out += style.letter;
    if (exponent < 0)
        out += '-';
    else if (style.alwaysSigned)
        out += '+';
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, exponent < 0 ? -exponent : exponent);
    const auto length = static_cast<int>(result.ptr - buffer);
    if (length < style.minDigits) out.append(static_cast<std::size_t>(style.minDigits - length), '0');
    out.append(buffer, result.ptr);
}

// The unsigned layouts below take a value already rounded to what they show.

void appendFixed(std::string& out, const Decimal& d, int decimals, char groupSeparator,
                 const FormatSettings& settings) {
    appendIntegerPart(out, d, groupSeparator);
    if (decimals <= 0) return;
    // The separator depends on the requested decimals, not on the digits present, so 5 with two
    // decimals keeps its "00".
    out += settings.decimalSeparator;
    appendDigits(out, d, d.pointPos, d.pointPos + decimals);
}

void appendScientific(std::string& out, const Decimal& d, int digits, const ExponentStyle& exponent,
                      const FormatSettings& settings) {
    out += d.digit(0);
    if (digits > 1) {
        out += settings.decimalSeparator;
        appendDigits(out, d, 1, digits);
    }
    // Zero has pointPos 0, which would otherwise show as exponent -1.
    appendExponent(out, d.isZero() ? 0 : d.pointPos - 1, exponent);
}

void appendGeneral(std::string& out, const Decimal& d, int digits, const ExponentStyle& exponent,
                   const FormatSettings& settings) {
    const int scientificExponent = d.pointPos - 1;
    // The exponent is taken after rounding: 999.6 at three digits has become 1000, whose exponent
    // 3 reaches the limit, so it is written "1E+003".
    if (!d.isZero() && (scientificExponent < -4 || scientificExponent >= digits)) {
        // Passing count instead of the requested precision leaves out trailing zeros.
        appendScientific(out, d, d.count, exponent, settings);
        return;
    }
    appendIntegerPart(out, d, '\0');
    // True when some digit lies after the point. For 0.00012 count is 2 and pointPos is -3, so the
    // fraction runs from -3 to 2 and gives "00012".
    if (d.count > d.pointPos) {
        out += settings.decimalSeparator;
        appendDigits(out, d, d.pointPos, d.count);
    }
}

// The caller has already written the sign, so a minus stands in front of a leading currency
// string, not between it and the number.
void appendCurrency(std::string& out, const Decimal& d, int decimals, const FormatSettings& settings) {
    const std::string_view currency = settings.currencyString;
    switch (settings.currencyPlacement) {
    case CurrencyPlacement::Before:
        out += currency;
        break;
    case CurrencyPlacement::BeforeSpaced:
        out += currency;
        out += ' ';
        break;
    case CurrencyPlacement::After:
    case CurrencyPlacement::AfterSpaced:
        break;
    }
    appendFixed(out, d, decimals, settings.thousandSeparator, settings);
    if (settings.currencyPlacement == CurrencyPlacement::AfterSpaced) out += ' ';
    if (settings.currencyPlacement == CurrencyPlacement::After ||
        settings.currencyPlacement == CurrencyPlacement::AfterSpaced)
        out += currency;
}

// ---- patterns -------------------------------------------------------------

constexpr std::size_t kMaxPatternLength = 65536; // longer patterns are cut: every count below fits an int

// One piece of a section. The text is a view into the pattern, which must outlive the token.
struct Token {
    enum class Kind : std::uint8_t { Literal, Zero, Hash, Point, Comma, Exponent };
    Kind kind = Kind::Literal;
    std::string_view text; // literal text; for an exponent, its letter
    bool exponentSigned = false;
    int exponentDigits = 0;
};

// Splits a section into placeholders and literal text. After the exponent
// every character is literal, and only the first point is the decimal point.
class Tokenizer {
public:
    explicit Tokenizer(std::string_view section) : rest_(section) {}

    // Answers false at the end of the section. Each call resets the token, so exponent fields do
    // not carry over. Quotes are tested first and so still delimit literal text after the
    // exponent.
    bool next(Token& token) {
        if (rest_.empty()) return false;
        token = Token();
        const char c = rest_.front();
        if (c == '\'' || c == '"') return quoted(token);
        if (!seenExponent_) {
            if (c == '0' || c == '#') return take(token, c == '0' ? Token::Kind::Zero : Token::Kind::Hash, 1);
            if (c == '.' && !seenPoint_) {
                seenPoint_ = true;
                return take(token, Token::Kind::Point, 1);
            }
            if (c == ',') return take(token, Token::Kind::Comma, 1);
            // An E without a sign right after it is plain text, so a word containing that letter
            // does not switch the section to scientific.
            if ((c == 'E' || c == 'e') && rest_.size() > 1 && (rest_[1] == '+' || rest_[1] == '-'))
                return exponent(token);
        }
        return take(token, Token::Kind::Literal, 1);
    }

private:
    bool take(Token& token, Token::Kind kind, std::size_t length) {
        token.kind = kind;
        token.text = rest_.substr(0, length);
        rest_.remove_prefix(length);
        return true;
    }
    bool quoted(Token& token) {
        // The search starts behind the opening quote and wants the same kind, so one kind of quote
        // can stand inside the other. An unclosed quote takes the rest of the section.
        const std::size_t close = rest_.find(rest_.front(), 1);
        token.kind = Token::Kind::Literal;
        token.text = rest_.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1);
        rest_.remove_prefix(close == std::string_view::npos ? rest_.size() : close + 1);
        return true;
    }
    bool exponent(Token& token) {
        seenExponent_ = true;
        token.kind = Token::Kind::Exponent;
        token.text = rest_.substr(0, 1);
        token.exponentSigned = rest_[1] == '+';
        rest_.remove_prefix(2);
        // Only zeros belong to the exponent; the first other character ends it and is then read as
        // literal text.
        while (!rest_.empty() && rest_.front() == '0') {
            ++token.exponentDigits;
            rest_.remove_prefix(1);
        }
        return true;
    }

    std::string_view rest_;
    bool seenPoint_ = false;
    bool seenExponent_ = false;
};

// What a section asks for, gathered before anything is written, because the first integer
// placeholder already depends on how many follow it.
struct Layout {
    int integerPlaceholders = 0;
    int integerZeros = 0; // least integer digits: the placeholders from the first 0 on
    int fractionPlaceholders = 0;
    int fractionZeros = 0; // least fraction digits: up to the last 0
    bool grouping = false;
    bool scientific = false;
};

Layout analyse(std::string_view section) {
    Layout layout;
    Tokenizer tokens(section);
    Token token;
    bool afterPoint = false;
    int firstIntegerZero = -1;
    while (tokens.next(token)) {
        switch (token.kind) {
        case Token::Kind::Zero:
        case Token::Kind::Hash:
            if (afterPoint) {
                ++layout.fractionPlaceholders;
                // Overwritten at each 0, so the last one wins: ".0#0#" has 4 places and at least 3
                // digits.
                if (token.kind == Token::Kind::Zero) layout.fractionZeros = layout.fractionPlaceholders;
            } else {
                // Only the first 0 counts. In "#0##" it is at index 1 of 4 places, so at least 3
                // integer digits are written, although two of them are marked #.
                if (token.kind == Token::Kind::Zero && firstIntegerZero < 0)
                    firstIntegerZero = layout.integerPlaceholders;
                ++layout.integerPlaceholders;
            }
            break;
        case Token::Kind::Point:
            afterPoint = true;
            break;
        case Token::Kind::Comma:
            if (!afterPoint) layout.grouping = true;
            break;
        case Token::Kind::Exponent:
            layout.scientific = true;
            break;
        case Token::Kind::Literal:
            break;
        }
    }
    if (firstIntegerZero >= 0) layout.integerZeros = layout.integerPlaceholders - firstIntegerZero;
    // Runs after the loop because the comma comes before the exponent that cancels it.
    if (layout.scientific) layout.grouping = false;
    return layout;
}

// Rounds `d` for the layout; answers the exponent (0 when not scientific).
int roundForLayout(Decimal& d, const Layout& layout) {
    if (!layout.scientific) {
        // Counting from the point can give a negative keep, for example -1 for 0.06 with no
        // fraction places; roundTo then makes it zero.
        roundTo(d, d.pointPos + layout.fractionPlaceholders);
        return 0;
    }
    const int mantissaIntegers = std::max(1, layout.integerPlaceholders);
    roundTo(d, mantissaIntegers + layout.fractionPlaceholders);
    if (d.isZero()) return 0;
    // Read after rounding so that a carry counts: 9.99 in "0.0E+0" rounds to 10 and gives 1.0E+1.
    // For 12345 in "00.0E+0" the kept digits are 123, the exponent is 3 and the mantissa 12.3.
    const int exponent = d.pointPos - mantissaIntegers;
    d.pointPos = mantissaIntegers;
    return exponent;
}

// Writes the digits of `d` (sign excluded) into the places the section gives them.
class PatternWriter {
public:
    PatternWriter(std::string& out, const Decimal& d, const Layout& layout, const FormatSettings& settings)
        : out_(out), d_(d), layout_(layout), settings_(settings) {
        const int significant = std::max(d.pointPos, 0);
        // Zeros in the pattern can ask for more digits than the value has: 7 in "000" gives 3
        // digits, 2 of them padding.
        integerDigits_ = std::max(significant, layout.integerZeros);
        integerPadding_ = integerDigits_ - significant;
        fractionDigits_ = layout.fractionPlaceholders;
        // Drops trailing zeros down to the last place marked 0: 1.5 in "0.0##" keeps one fraction
        // digit, while 1.5 in "0.00" keeps two.
        while (fractionDigits_ > layout.fractionZeros && d.digit(d.pointPos + fractionDigits_ - 1) == '0')
            --fractionDigits_;
    }

    void write(std::string_view section, int exponent) {
        Tokenizer tokens(section);
        Token token;
        while (tokens.next(token)) {
            switch (token.kind) {
            case Token::Kind::Literal:
                out_ += token.text;
                break;
            case Token::Kind::Zero:
            case Token::Kind::Hash:
                afterPoint_ ? writeFractionPlace() : writeIntegerPlace();
                break;
            case Token::Kind::Point:
                afterPoint_ = true;
                // Without an integer placeholder the digits would have nowhere to go, so they are
                // written at the point: 12.5 in ".00" gives "12.50".
                if (layout_.integerPlaceholders == 0) writeIntegerDigits(0, integerDigits_ - 1);
                // With no fraction digit left the separator goes too, so 3 in "0.##" is "3".
                if (fractionDigits_ > 0) out_ += settings_.decimalSeparator;
                break;
            case Token::Kind::Comma:
                // Already counted by analyse; separators go by digit position, not by where the
                // comma stands.
                break;
            case Token::Kind::Exponent:
                // A pattern exponent without zeros still shows at least one digit.
                appendExponent(out_, exponent,
                               {token.text.front(), token.exponentSigned, std::max(1, token.exponentDigits)});
                break;
            }
        }
    }

private:
    // Counts across padding and value together: index 0 is the leftmost digit written, which may
    // be a padding zero.
    char integerDigit(int k) const { return k < integerPadding_ ? '0' : d_.digit(k - integerPadding_); }

    void writeIntegerDigits(int from, int to) {
        for (int k = from; k <= to; ++k) {
            out_ += integerDigit(k);
            const int left = integerDigits_ - 1 - k;
            if (layout_.grouping && left > 0 && left % 3 == 0 && settings_.thousandSeparator != '\0')
                out_ += settings_.thousandSeparator;
        }
    }
    // Placeholder j of n shows digit j + (digits - n); the first one also
    // shows every digit beyond the placeholders.
    void writeIntegerPlace() {
        // Negative while the placeholders outnumber the digits, and such a place writes nothing.
        // For 12345 in "00-00" the first place has k = 1 and writes "12", the others one digit
        // each, giving "123-45".
        const int k = integerPlace_ + integerDigits_ - layout_.integerPlaceholders;
        if (k >= 0) writeIntegerDigits(integerPlace_ == 0 ? 0 : k, k);
        ++integerPlace_;
    }
    void writeFractionPlace() {
        if (fractionPlace_ < fractionDigits_) out_ += d_.digit(d_.pointPos + fractionPlace_);
        // Counted even when nothing is written, to keep later places matched to their digits.
        ++fractionPlace_;
    }

    std::string& out_;
    const Decimal& d_;
    const Layout& layout_;
    const FormatSettings& settings_;
    // Integer digits to write, leading padding zeros included.
    int integerDigits_ = 0;
    int integerPadding_ = 0;
    int fractionDigits_ = 0;
    // Placeholders met so far, whether or not they wrote a digit.
    int integerPlace_ = 0;
    int fractionPlace_ = 0;
    bool afterPoint_ = false;
};

// Views into the pattern, cut at the semicolons. At least one section is present after splitting,
// possibly an empty one.
struct Sections {
    std::array<std::string_view, 3> text{};
    std::size_t count = 0;

    std::string_view positive() const { return text[0]; }
    // An empty answer means there is no section for negatives; the caller then uses the first one
    // with a minus sign.
    std::string_view negative() const {
        return count >= 2 && !text[1].empty() ? text[1] : std::string_view();
    }
    std::string_view zero() const { return count >= 3 && !text[2].empty() ? text[2] : text[0]; }
};

Sections splitSections(std::string_view pattern) {
    Sections sections;
    std::size_t start = 0;
    char quote = '\0';
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Inside quotes a semicolon is text, and only the quote that opened can close: "0';'0"
        // stays one section.
        if (quote != '\0') {
            if (c == quote) quote = '\0';
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ';') {
            sections.text[sections.count++] = pattern.substr(start, i - start);
            start = i + 1;
            // Leaves before the array of three can be overrun.
            if (sections.count == sections.text.size()) return sections; // a fourth section is not read
        }
    }
    sections.text[sections.count++] = pattern.substr(start);
    return sections;
}

// Takes `d` by value because rounding alters it, and the caller's copy must stay unrounded. `sign`
// is false where the section itself shows the sign, as "(0.00)" does.
void appendWithSection(std::string& out, std::string_view section, Decimal d, bool sign,
                       const FormatSettings& settings) {
    if (section.empty()) { // the general style, as a value with no pattern is written
        roundTo(d, 15);
        if (sign) appendSign(out, d);
        appendGeneral(out, d, 15, kBareExponent, settings);
        return;
    }
    const Layout layout = analyse(section);
    // Rounding must come before the sign and the writer, as both read the rounded digits.
    const int exponent = roundForLayout(d, layout);
    if (sign) appendSign(out, d);
    PatternWriter(out, d, layout, settings).write(section, exponent);
}

} // namespace

void appendFloat(std::string& out, FloatValue value, FloatStyle style, int precision,
                 const FormatSettings& settings) {
    // A money amount has no NaN or infinity, so it skips the test.
    if (!value.isMoney() && appendNonFinite(out, value.doubleValue())) return;
    precision = std::clamp(precision, 0, kMaxFormatWidth);
    // Scientific and general need at least one digit to show, so precision 0 counts as 1 for them
    // but remains 0 decimals for the other styles.
    const int significant = std::max(precision, 1);
    Decimal d = decimalOf(value);
    const bool bySignificantDigits = style == FloatStyle::Scientific || style == FloatStyle::General;
    // The other styles round at a place after the point, so the digits kept depend on the size of
    // the value: 2.675 with precision 2 keeps 1 + 2 = 3.
    roundTo(d, bySignificantDigits ? significant : d.pointPos + precision);
    appendSign(out, d);
    switch (style) {
    case FloatStyle::Fixed:
        appendFixed(out, d, precision, '\0', settings);
        break;
    case FloatStyle::Number:
        appendFixed(out, d, precision, settings.thousandSeparator, settings);
        break;
    case FloatStyle::Scientific:
        appendScientific(out, d, significant, kScientificExponent, settings);
        break;
    case FloatStyle::General:
        appendGeneral(out, d, significant, kScientificExponent, settings);
        break;
    case FloatStyle::Currency:
        appendCurrency(out, d, precision, settings);
        break;
    }
}

std::string formatFloat(std::string_view pattern, FloatValue value, const FormatSettings& settings) {
    std::string out;
    if (!value.isMoney() && appendNonFinite(out, value.doubleValue())) return out;
    // The cut comes before splitting, so a quote left open by it runs to the end of its section.
    const Sections sections = splitSections(pattern.substr(0, kMaxPatternLength));
    const Decimal d = decimalOf(value);
    const bool negative = d.negative && !d.isZero();
    std::string_view section = d.isZero() ? sections.zero() : sections.positive();
    bool sign = negative;
    if (negative && !sections.negative().empty()) {
        section = sections.negative();
        sign = false;
    }
    // An empty section writes in general style at 15 significant digits, which cannot round a
    // non-zero value to zero, so no trial is needed.
    if (!d.isZero() && !section.empty()) {
        // The trial works on a copy, since appendWithSection rounds again from the full digits.
        Decimal rounded = d;
        roundForLayout(rounded, analyse(section));
        // With "0.00;(0.00)" the value -0.001 first picks the second section, rounds to zero there
        // and comes out as "0.00" by the first, without parentheses.
        if (rounded.isZero()) { // shown as zero: the zero section shows it, unsigned
            appendWithSection(out, sections.zero(), Decimal(), false, settings);
            return out;
        }
    }
    appendWithSection(out, section, d, sign, settings);
    return out;
}

} // namespace kv
