#include "toolkit/timer.h"

#include <algorithm>

namespace kv::toolkit {

void TTimer::SetInterval(int milliseconds) {
    interval_ = std::max(milliseconds, 0);
    if (enabled_) {
        Stop();
        Start();
    }
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (enabled)
        Start();
    else
        Stop();
}

void TTimer::Start() {
    // An interval of 0 keeps the timer from running, as an enabled timer
    // with no interval never fires.
    if (interval_ == 0 || started_) return;
    running_ = application_.StartTimer(std::chrono::milliseconds(interval_), [this] {
        if (OnTimer) OnTimer(*this);
    });
    started_ = true;
}

void TTimer::Stop() {
    if (!started_) return;
    application_.StopTimer(running_);
    started_ = false;
}

} // namespace kv::toolkit
