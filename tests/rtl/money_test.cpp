/*
 * Checks money amounts held as a whole count of ten-thousandths in a signed 64-bit integer,
 * through text, double and arithmetic. The Units helper builds an amount straight from such a
 * count, so expectations are exact integers rather than doubles. Tables of cases drive the text
 * and double conversions, and the round trip test ties printing to reading. The tests share the
 * two limits and the helper but no state, so they can run in any order.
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

Money Units(std::int64_t n) { return Money::fromUnits(n); }

} // namespace

TEST(Money, FiveDecimalText) {
    struct Case {
        std::int64_t Units;
        std::string_view Text;
    };
    // Four decimals are stored and five printed, so the last digit is 0 in each row: 1 unit is
    // 0.0001 and prints as 0.00010. The kMin row needs its own care, because its magnitude is one
    // more than kMax and negating it in 64 bits would overflow.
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
        EXPECT_EQ(kv::moneyToText(Units(c.Units)), c.Text) << c.Units;
        EXPECT_EQ(kv::parseMoneyText(c.Text), Units(c.Units)) << c.Text;
    }
}

TEST(Money, ReadingTextRoundsToTheNearestUnit) {
    struct Case {
        std::string_view Text;
        std::optional<std::int64_t> Units;
    };
    // Halves round away from zero: 0.00015 is 1.5 units and gives 2, 25e-5 is 2.5 units and gives
    // 3, -0.00005 gives -1. The limit applies after rounding: 922337203685477.58074 is 0.4 of a
    // unit above kMax and rounds back to it, while a final 5 would round to one unit too many.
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
        const std::optional<Money> read = kv::parseMoneyText(c.Text);
        // A mismatch here leaves the test at once, so the dereference of c.Units below is reached
        // only when both sides hold a value.
        ASSERT_EQ(read.has_value(), c.Units.has_value()) << c.Text;
        if (read) {
            EXPECT_EQ(read->units(), *c.Units) << c.Text;
        }
    }
}

TEST(Money, UnreadableTextTakesTheCallersDefault) {
    EXPECT_EQ(kv::moneyFromText("12.5"), Units(125000));
    EXPECT_EQ(kv::moneyFromText("abc"), Units(0));                     // a stored amount
    EXPECT_EQ(kv::moneyFromText("abc", Units(-10000)), Units(-10000)); // a cached cost: -1
    // Readable text wins over the default: 3.25 gives 32500 although -10000 was passed.
    EXPECT_EQ(kv::moneyFromText("3.25", Units(-10000)), Units(32500));
}

TEST(Money, TextRoundTripsEveryAmount) {
    // The step of 7 shares no factor with 10, so the last stored digit takes all ten values, on
    // both sides of zero.
    for (std::int64_t n = -100000; n <= 100000; n += 7) {
        EXPECT_EQ(kv::parseMoneyText(kv::moneyToText(Units(n))), Units(n));
    }
    // The braces give the last literal the same type as the constants, which a deduced initializer
    // list requires.
    for (std::int64_t n : {kMin, kMin + 1, kMax - 1, kMax, std::int64_t{999999999999}}) {
        EXPECT_EQ(kv::parseMoneyText(kv::moneyToText(Units(n))), Units(n));
    }
}

TEST(Money, FromDoubleRoundsTheDecimalValue) {
    struct Case {
        double Amount;
        std::int64_t Units;
    };
    // Doubles beyond the range stop at the nearer limit and NaN becomes 0, whereas text beyond the
    // range is refused.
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
        EXPECT_EQ(Money::fromDouble(c.Amount).units(), c.Units) << c.Amount;
    }
    EXPECT_DOUBLE_EQ(Units(125000).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(Units(-1).toDouble(), -0.0001);
}

TEST(Money, ArithmeticIsExactAndChecked) {
    Money sum = Units(125000) + Units(1) - Units(25000);
    EXPECT_EQ(sum, Units(100001));
    sum += Units(-100001);
    EXPECT_EQ(sum, Money());
    sum -= Units(5);
    EXPECT_EQ(sum.units(), -5);
    EXPECT_LT(Units(-1), Units(0));
    EXPECT_GT(Units(kMax), Units(kMax - 1));

    EXPECT_EQ(Units(kMax) + Units(kMin), Units(-1));
    // Subtraction can't be done by negating the right operand and adding, since kMin has no
    // positive counterpart. Here the difference is 0 and fits; 0 - kMin below would be kMax + 1
    // and throws.
    EXPECT_EQ(Units(kMin) - Units(kMin), Units(0));
    EXPECT_THROW((void)(Units(kMax) + Units(1)), std::overflow_error);
    EXPECT_THROW((void)(Units(kMin) + Units(-1)), std::overflow_error);
    EXPECT_THROW((void)(Units(kMin) - Units(1)), std::overflow_error);
    EXPECT_THROW((void)(Units(0) - Units(kMin)), std::overflow_error);
    EXPECT_THROW((void)(Units(kMax) - Units(-1)), std::overflow_error);
}
