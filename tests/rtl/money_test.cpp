/*
 * Checks a money type that counts whole units of one ten-thousandth in a signed 64-bit integer.
 * Amounts pass between units, decimal text and double, and the expected values are given as raw
 * units so that no rounding hides in the comparison. The three ways in treat excess differently:
 * text out of range is refused, a double is clamped to the nearest limit, and arithmetic throws.
 */
#include "rtl/money.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string_view>

using kv::Money;

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();

Money units(std::int64_t n) { return Money::fromUnits(n); }

} // namespace

TEST(Money, FiveDecimalText) {
    struct Case {
        std::int64_t units;
        std::string_view text;
    };
    // The text has five decimals but a unit is the fourth, so the last digit is 0 throughout: 1
    // unit is 0.00010. The sign must survive when the whole part is zero, as for -1.
    const Case cases[] = {
        {125000, "12.50000"},
        {0, "0.00000"},
        {1, "0.00010"},
        {-1, "-0.00010"},
        {10000, "1.00000"},
        {-125000, "-12.50000"},
        {1234567890123, "123456789.01230"},
        {kMax, "922337203685477.58070"},
        {kMin, "-922337203685477.58080"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kv::moneyToText(units(c.units)), c.text) << c.units;
        EXPECT_EQ(kv::parseMoneyText(c.text), units(c.units)) << c.text;
    }
}

TEST(Money, ReadingTextRoundsToTheNearestUnit) {
    struct Case {
        std::string_view text;
        std::optional<std::int64_t> units;
    };
    // A fifth decimal of 5 rounds away from zero, so 0.00005 is 1 unit and 25e-5, which is 2.5
    // units, gives 3. Rounding comes before the range check: 922337203685477.58074 rounds down to
    // the maximum and is accepted, while ...58075 rounds up past it and is refused. An exponent of
    // -400 gives zero, one of 400 no value.
    const Case cases[] = {
        {"12.5", 125000},
        {" 12.5 ", 125000},
        {"\t-3\r", -30000},
        {"+3", 30000},
        {"12.", 120000},
        {".5", 5000},
        {"0.00005", 1},
        {"0.000049999999999", 0},
        {"-0.00005", -1},
        {"-0.000050000000001", -1},
        {"0.00015", 2},
        {"1.23456789", 12346},
        {"1.5e2", 1500000},
        {"1.5E+2", 1500000},
        {"25e-5", 3},
        {"1e-400", 0},
        {"000000000000000000000012.5", 125000},
        {"922337203685477.5807", kMax},
        {"922337203685477.58074", kMax},
        {"-922337203685477.5808", kMin},
        // refused: the caller's default applies
        {"922337203685477.58075", std::nullopt},
        {"922337203685477.5808", std::nullopt},
        {"-922337203685477.5809", std::nullopt},
        {"1e400", std::nullopt},
        {"1e99999999999999999999", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"12,5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1 000", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"e5", std::nullopt},
        {"0x10", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Money> read = kv::parseMoneyText(c.text);
        // Stops at the first disagreement, so once a value was read, the expected units are known
        // to be present and can be dereferenced.
        ASSERT_EQ(read.has_value(), c.units.has_value()) << c.text;
        if (read) {
            EXPECT_EQ(read->units(), *c.units) << c.text;
        }
    }
}

TEST(Money, UnreadableTextTakesTheCallersDefault) {
    // The second argument is optional and zero when left out; it plays no part when the text can
    // be read.
    EXPECT_EQ(kv::moneyFromText("12.5"), units(125000));
    EXPECT_EQ(kv::moneyFromText("abc"), units(0));                     // a stored amount
    EXPECT_EQ(kv::moneyFromText("abc", units(-10000)), units(-10000)); // a cached cost: -1
    EXPECT_EQ(kv::moneyFromText("3.25", units(-10000)), units(32500));
}

TEST(Money, TextRoundTripsEveryAmount) {
    // Covers -10 to 10 in steps of 7 units. As 7 shares no factor with 10, the last digit runs
    // through all ten values.
    for (std::int64_t n = -100000; n <= 100000; n += 7) {
        EXPECT_EQ(kv::parseMoneyText(kv::moneyToText(units(n))), units(n));
    }
    for (std::int64_t n : {kMin, kMin + 1, kMax - 1, kMax, std::int64_t{999999999999}}) {
        EXPECT_EQ(kv::parseMoneyText(kv::moneyToText(units(n))), units(n));
    }
}

TEST(Money, FromDoubleRoundsTheDecimalValue) {
    struct Case {
        double amount;
        std::int64_t units;
    };
    // Rounding works on the shortest decimal form, so 0.1 + 0.2 gives exactly 3000 units.
    // Infinities and huge values end at the limits, and NaN becomes zero.
    const Case cases[] = {
        {12.5, 125000},
        {1.00005, 10001}, // binary 1.0000499999..., read as the decimal it stands for
        {-1.00005, -10001},
        {0.00004, 0},
        {2.675, 26750},
        {0.1 + 0.2, 3000},
        {-0.0, 0},
        {1e300, kMax},
        {-1e300, kMin},
        {std::numeric_limits<double>::infinity(), kMax},
        {-std::numeric_limits<double>::infinity(), kMin},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Money::fromDouble(c.amount).units(), c.units) << c.amount;
    }
    EXPECT_DOUBLE_EQ(units(125000).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(units(-1).toDouble(), -0.0001);
}

TEST(Money, ArithmeticIsExactAndChecked) {
    Money sum = units(125000) + units(1) - units(25000);
    EXPECT_EQ(sum, units(100001));
    sum += units(-100001);
    EXPECT_EQ(sum, Money());
    sum -= units(5);
    EXPECT_EQ(sum.units(), -5);
    EXPECT_LT(units(-1), units(0));
    EXPECT_GT(units(kMax), units(kMax - 1));

    // Operands at opposite limits are fine as long as the result fits, so the check must look at
    // the result and not at the operands' size.
    EXPECT_EQ(units(kMax) + units(kMin), units(-1));
    // The lowest value has no positive counterpart, so subtraction cannot be done by negating the
    // right side and adding. For the same reason zero minus this value, below, overflows by one
    // unit.
    EXPECT_EQ(units(kMin) - units(kMin), units(0));
    EXPECT_THROW((void)(units(kMax) + units(1)), std::overflow_error);
    EXPECT_THROW((void)(units(kMin) + units(-1)), std::overflow_error);
    EXPECT_THROW((void)(units(kMin) - units(1)), std::overflow_error);
    EXPECT_THROW((void)(units(0) - units(kMin)), std::overflow_error);
    EXPECT_THROW((void)(units(kMax) - units(-1)), std::overflow_error);
}
