// The talk, money, cost and longest-talk lines of the order form.
#include "forms/cost_line_text.h"
#include "forms/max_duration_text.h"
#include "forms/money_text.h"
#include "forms/talk_line_text.h"
#include "rtl/cp1251.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace kv::forms {
namespace {

using namespace kv::literals;

// This is 35791394 * 60 + 7, which is where the 35791394 minutes and 7 seconds in the talk table
// come from.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// One unit is a ten-thousandth of the currency unit: 125000 units are 12.50.
Money Units(std::int64_t units) { return Money::fromUnits(units); }

TEST(TalkLineText, MinutesAndTwoDigitSecondsOnceSomethingWasTalked) {
    struct Case {
        std::int32_t Seconds;
        const char* Shown; // UTF-8
    };
    // Minutes are padded to four places after one blank and grow past that when they must; seconds
    // have two digits, so 125 gives 2 and 05. Zero and below give an empty line.
    for (const Case c : {Case{1, "  Разговор    0:01с."}, Case{125, "  Разговор    2:05с."},
                         Case{600, "  Разговор   10:00с."}, Case{599999, "  Разговор 9999:59с."},
                         Case{kMax, "  Разговор 35791394:07с."}, Case{0, ""}, Case{-5, ""},
                         Case{std::numeric_limits<std::int32_t>::min(), ""}})
        EXPECT_EQ(TalkLineText(c.Seconds), cp1251::fromUtf8(c.Shown)) << c.Seconds;
}

TEST(MoneyText, TwoDecimalsAfterAPointWithNothingAround) {
    struct Case {
        std::int64_t Units;
        const char* Shown;
    };
    // Rounding goes to the nearest hundredth: 123449 units are 12.3449 and give 12.34, while
    // 123450 give 12.35. The smallest 64-bit value is a case of its own, because its positive
    // counterpart does not fit the type.
    for (const Case c : {Case{0, "0.00"}, Case{125000, "12.50"}, Case{123449, "12.34"}, Case{123450, "12.35"},
                         Case{-3500, "-0.35"}, Case{-10000, "-1.00"}, Case{123456789012, "12345678.90"},
                         Case{std::numeric_limits<std::int64_t>::max(), "922337203685477.58"},
                         Case{std::numeric_limits<std::int64_t>::min(), "-922337203685477.58"}})
        EXPECT_EQ(MoneyText(Units(c.Units)), c.Shown) << c.Units;
}

TEST(OrderCostCaption, OneAmountOrSideBAndTheTotalWithUnknownOnesAsQuestionMarks) {
    const std::string rub("руб."_w);
    struct Case {
        std::int64_t CostB;
        std::int64_t CostAll;
        const char* Shown; // UTF-8
    };
    // Equal amounts are shown once, a negative one as question marks, and the currency is left out
    // when both are negative. Some literals are split because two question marks and a slash form
    // a trigraph, which reads as a backslash where trigraphs are honoured.
    for (const Case c : {
             Case{125000, 125000, " Стоим.заказа: 12.50 (руб.). "},
             Case{125000, 150000, " Стоим.заказа: 12.50/15.00 (руб.). "},
             Case{0, 0, " Стоим.заказа: 0.00 (руб.). "},
             Case{-10000, 150000,
                  " Стоим.заказа: ???"
                  "/15.00 (руб.). "},
             Case{125000, -10000, " Стоим.заказа: 12.50/??? (руб.). "},
             Case{-10000, -10000, " Стоим.заказа: ??? (). "},
             Case{-10000, -20000,
                  " Стоим.заказа: ???"
                  "/??? (). "},
         })
        EXPECT_EQ(OrderCostCaption(Units(c.CostB), Units(c.CostAll), rub), cp1251::fromUtf8(c.Shown))
            << c.CostB << " " << c.CostAll;
    EXPECT_EQ(OrderCostCaption(Units(125000), Units(125000), std::string(" руб. "_w)),
              std::string(" Стоим.заказа: 12.50 (руб.). "_w));
    // Both amounts round to 0.00 yet are shown separately, because the amounts are compared and
    // not their texts.
    EXPECT_EQ(OrderCostCaption(Units(1), Units(2), "%s%d"),
              std::string(" Стоим.заказа: 0.00/0.00 (%s%d). "_w))
        << "a currency name is shown as it is, never read as a format";
}

TEST(MaxDurationCaption, MinutesAndSecondsUnlimitedAboveTheLargestLimitAndZeroOnRed) {
    struct Case {
        std::int32_t Seconds;
        const char* Shown; // UTF-8
        bool Alarm;
    };
    // The last limit shown as a time is 2147483644, which is 35791394 * 60 + 4; one second more
    // reads as unlimited. A negative limit is shown as zero and raises the alarm as zero does.
    for (const Case c : {
             Case{125, " Макс.длит.:    2:05с.", false},
             Case{1, " Макс.длит.:    0:01с.", false},
             Case{0, " Макс.длит.:    0:00с.", true},
             Case{-1, " Макс.длит.:    0:00с.", true},
             Case{std::numeric_limits<std::int32_t>::min(), " Макс.длит.:    0:00с.", true},
             Case{2147483644, " Макс.длит.: 35791394:04с.", false},
             Case{2147483645, " Макс.длит.: неогр.", false},
             Case{kMax, " Макс.длит.: неогр.", false},
         }) {
        const TMaxDurationCaption caption = MaxDurationCaption(c.Seconds);
        EXPECT_EQ(caption.Text, cp1251::fromUtf8(c.Shown)) << c.Seconds;
        EXPECT_EQ(caption.Alarm, c.Alarm) << c.Seconds;
    }
}

} // namespace
} // namespace kv::forms
