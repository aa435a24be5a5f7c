#include "platform/clock.h"
#include "rtl/date_time.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

using kv::platform::ScopedClockOverride;

TEST(Clock, SystemTimeIsTheLocalDateTimeToTheMillisecond) {
    using namespace std::chrono;
    const double before = kv::platform::now();
    const auto utcMs = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const double after = kv::platform::now();
    // Local time differs from UTC by whole quarter hours, at most 14 hours either way.
    const double utc = 25569 + static_cast<double>(utcMs) / 86'400'000.0;
    // The readings are taken moments apart, so the offset is slightly off. The tolerance of 0.01
    // quarter hours below allows 9 seconds.
    const double offsetHours = (before - utc) * 24;
    EXPECT_LE(std::fabs(offsetHours), 14.01);
    EXPECT_NEAR(offsetHours * 4, std::round(offsetHours * 4), 0.01);
    EXPECT_LE(before, after);
    EXPECT_GE(kv::decodeDate(before).year, 2024);
}

TEST(Clock, OverridesFixAndMoveTimeAndNest) {
    const double start = kv::encodeDate(2024, 3, 5) + kv::encodeTime(16, 5, 0, 0);
    {
        ScopedClockOverride clock(start);
        EXPECT_EQ(kv::platform::now(), start);
        EXPECT_EQ(kv::platform::now(), start);

        // 16:05:00.000 plus two minutes and half a second is 16:07:00.500; the negative hour then
        // leads to 15:07:00.500.
        clock.advance(std::chrono::minutes(2) + std::chrono::milliseconds(500));
        EXPECT_EQ(kv::decodeTime(kv::platform::now()), (kv::TimeParts{16, 7, 0, 500}));
        clock.advance(std::chrono::hours(-1));
        EXPECT_EQ(kv::decodeTime(kv::platform::now()), (kv::TimeParts{15, 7, 0, 500}));

        {
            ScopedClockOverride inner(0);
            EXPECT_EQ(kv::platform::now(), 0);
            // Any thread sees the innermost override.
            double seen = -1;
            // Joined at once, so the thread has written seen before it is read.
            std::thread([&seen] { seen = kv::platform::now(); }).join();
            EXPECT_EQ(seen, 0);
        }
        EXPECT_EQ(kv::decodeTime(kv::platform::now()), (kv::TimeParts{15, 7, 0, 500}));

        clock.set(start + 1);
        EXPECT_EQ(clock.time(), start + 1);
        EXPECT_EQ(kv::platform::now(), start + 1);
    }
    // The system clock again: surely not 6 March 2024 any more.
    EXPECT_GT(kv::platform::now(), start + 2);
}

// An override that goes before a newer one (as a busy form retired after its
// replacement was made) leaves the newer one counting, and nothing of it is
// read once it is gone.
TEST(Clock, OverridesMayGoInAnyOrder) {
    auto older = std::make_unique<ScopedClockOverride>(10.0);
    auto middle = std::make_unique<ScopedClockOverride>(20.0);
    {
        const ScopedClockOverride newest(30.0);
        middle.reset();
        EXPECT_EQ(kv::platform::now(), 30.0);
    }
    EXPECT_EQ(kv::platform::now(), 10.0);
    middle = std::make_unique<ScopedClockOverride>(20.0);
    older.reset();
    EXPECT_EQ(kv::platform::now(), 20.0);
    middle.reset();
    EXPECT_GT(kv::platform::now(), 40000.0) << "the system's clock again";
}
