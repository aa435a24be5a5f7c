#include "forms/order_duration_text.h"
#include "rtl/cp1251.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace kv::forms {
namespace {

using namespace kv::literals;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

TEST(OrderDurationText, MinutesAndSecondsOrTheMarkersAlone) {
    struct Case {
        std::int32_t Seconds;
        const char* Shown; // UTF-8
    };
    for (const Case c : {Case{-1, "    м.  с."}, Case{std::numeric_limits<std::int32_t>::min(), "    м.  с."},
                         Case{0, "   0м. 0с."}, Case{125, "   2м. 5с."}, Case{59, "   0м.59с."},
                         Case{6000, " 100м. 0с."}, Case{599999, "9999м.59с."}, Case{kMax, "35791394м. 7с."}})
        EXPECT_EQ(OrderDurationText(c.Seconds), cp1251::fromUtf8(c.Shown)) << c.Seconds;
}

TEST(OrderDurationText, ReadsBackWhatItShows) {
    for (const std::int32_t seconds : {0, 1, 59, 60, 125, 3599, 599999, kMax})
        EXPECT_EQ(ParseOrderDurationText(OrderDurationText(seconds)), seconds) << seconds;
    EXPECT_EQ(ParseOrderDurationText(OrderDurationText(-1)), 0) << "the bare markers read as no time";
}

TEST(OrderDurationText, ParsesOnlyWholeCountsBeforeBothMarkers) {
    struct Case {
        const char* Text; // UTF-8
        std::int32_t Seconds;
    };
    for (const Case c : {
             Case{"   м.  с.", 0},
             Case{"   2м.05с.", 125},
             Case{"2м.5с.", 125},
             Case{" 2 м. 05 с.", 125},
             Case{"\t2\rм.\n5\x01с.", 125}, // control characters are blanks
             Case{"1м.2с.3с.", 62},         // the first seconds marker after the minutes
             Case{"2м.5с. и ещё", 125},     // what follows the seconds is not read
             Case{"+2м.5с.", 125},          // a plus sign is a whole number still
             Case{"0м.75с.", 75},           // seconds are not limited to a minute
             Case{"35791394м.7с.", kMax},   // the longest there is
             Case{"", -1},                  // no markers
             Case{"125", -1},
             Case{"2м.", -1},         // no seconds marker
             Case{"5с.", -1},         // no minutes marker
             Case{"5с.2м.", -1},      // the seconds marker only before the minutes
             Case{"2м5с", -1},        // markers without their points
             Case{"2М.5С.", -1},      // capital markers are not the markers
             Case{"2m.5c.", -1},      // nor are Latin look-alikes
             Case{"1м.2м.3с.", -1},   // the minutes marker twice
             Case{"двам.пятьс.", -1}, // words
             Case{"2.5м.0с.", -1},    // a fraction
             Case{"2 3м.0с.", -1},    // two numbers
             Case{"-2м.5с.", -1},     // a negative part is no duration
             Case{"2м.-5с.", -1},
             Case{"-0м.-0с.", 0},
             Case{"35791394м.8с.", -1}, // beyond 32 bits in total
             Case{"2147483647м.0с.", -1},
             Case{"2147483648м.0с.", -1}, // beyond 32 bits in a part
             Case{"99999999999999999999м.0с.", -1},
             Case{"0м.99999999999999999999с.", -1},
         })
        EXPECT_EQ(ParseOrderDurationText(cp1251::fromUtf8(c.Text)), c.Seconds) << c.Text;
}

TEST(OrderDurationText, HostileTextsEndInNoDuration) {
    EXPECT_EQ(ParseOrderDurationText(std::string("1") + '\0' + std::string("2м.5с."_w)), -1)
        << "a zero byte inside a number";
    EXPECT_EQ(ParseOrderDurationText(std::string(1 << 20, '9') + std::string("м.0с."_w)), -1);
    EXPECT_EQ(ParseOrderDurationText(std::string(1 << 20, ' ') + std::string("1м.1с."_w)), 61);
    std::string repeated;
    for (int i = 0; i < 10000; ++i)
        repeated += "м.с."_w;
    EXPECT_EQ(ParseOrderDurationText(repeated), 0) << "markers over and over: the first pair, empty, is read";
}

} // namespace
} // namespace kv::forms
