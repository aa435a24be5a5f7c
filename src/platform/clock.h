// The one clock of the module: every "now" goes through `now()`, so a test can
// fix time or move it forward and see every time-dependent behaviour follow.
#pragma once

#include <chrono>

namespace kv::platform {

// The local date-time as a day count since 1899-12-30 (see rtl/date_time.h),
// to the millisecond; the time of the innermost live ScopedClockOverride when
// there is one.
double now();

// While it lives, `now()` answers its time instead of the system's. Overrides
// nest: the newest live one counts, and destroying one (in any order) brings
// back the newest of those left. Any thread may call `now()` meanwhile.
class ScopedClockOverride {
public:
    explicit ScopedClockOverride(double start);
    ~ScopedClockOverride();
    ScopedClockOverride(const ScopedClockOverride&) = delete;
    ScopedClockOverride& operator=(const ScopedClockOverride&) = delete;

    double time() const;
    void set(double value);

    // Moves the time forward (or back, for a negative step). The clock counts
    // on from its start in plain day fractions, so keep it at or after
    // 1899-12-30, where date-times run linearly.
    void advance(std::chrono::milliseconds step);

private:
    friend double now();

    double time_;
    ScopedClockOverride* previous_ = nullptr;
};

} // namespace kv::platform
