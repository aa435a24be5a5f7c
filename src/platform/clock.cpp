#include "platform/clock.h"

#include "rtl/date_time.h"

#include <ctime>
#include <mutex>

namespace kv::platform {
namespace {

// The process's one injectable clock. The lock keeps a reader on another
// thread from touching an override that is being destroyed.
struct ClockHook {
    std::mutex lock;
    ScopedClockOverride* active = nullptr;
};

ClockHook& hook() {
    static ClockHook instance;
    return instance;
}

std::tm localCalendarTime(std::time_t seconds) {
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &seconds);
#else
    localtime_r(&seconds, &local);
#endif
    return local;
}

double systemNow() {
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<milliseconds>(system_clock::now().time_since_epoch());
    const auto wholeSeconds = floor<seconds>(sinceEpoch);
    const std::tm local = localCalendarTime(static_cast<std::time_t>(wholeSeconds.count()));
    const DateTimeParts parts{{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday},
                              // A leap second shows as the last ordinary one.
                              {local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
                               static_cast<int>((sinceEpoch - wholeSeconds).count())}};
    // Only a broken system clock leaves the supported years; day 0 is as good an answer as any.
    return tryEncodeDateTime(parts).value_or(0.0);
}

} // namespace

double now() {
    {
        const std::lock_guard guard(hook().lock);
        if (const ScopedClockOverride* fixed = hook().active) return fixed->time_;
    }
    return systemNow();
}

ScopedClockOverride::ScopedClockOverride(double start) : time_(start) {
    const std::lock_guard guard(hook().lock);
    previous_ = hook().active;
    hook().active = this;
}

// An override may go before the ones made after it (a form retired while it
// is busy outlives the one that replaced it): it leaves the chain wherever it
// stands in it, and the others keep theirs.
ScopedClockOverride::~ScopedClockOverride() {
    const std::lock_guard guard(hook().lock);
    ScopedClockOverride** link = &hook().active;
    while (*link && *link != this)
        link = &(*link)->previous_;
    if (*link) *link = previous_;
}

double ScopedClockOverride::time() const {
    const std::lock_guard guard(hook().lock);
    return time_;
}

void ScopedClockOverride::set(double value) {
    const std::lock_guard guard(hook().lock);
    time_ = value;
}

void ScopedClockOverride::advance(std::chrono::milliseconds step) {
    const std::lock_guard guard(hook().lock);
    time_ += static_cast<double>(step.count()) / kMsPerDay;
}

} // namespace kv::platform
