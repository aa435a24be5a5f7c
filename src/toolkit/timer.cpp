#include "toolkit/timer.h"

#include <algorithm>

namespace kv::toolkit {

void TTimer::SetInterval(int milliseconds) {
    FInterval = std::max(milliseconds, 0);
    if (FEnabled) {
        Stop();
        Start();
    }
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == FEnabled) return;
    FEnabled = enabled;
    if (enabled)
        Start();
    else
        Stop();
}

void TTimer::Start() {
    // An interval of 0 keeps the timer from running, as an enabled timer
    // with no interval never fires.
    if (FInterval == 0 || FRunning) return;
    FRunning = FApplication.StartTimer(std::chrono::milliseconds(FInterval), [this] {
        if (OnTimer) OnTimer(*this);
    });
}

void TTimer::Stop() {
    if (!FRunning) return;
    FApplication.StopTimer(*FRunning);
    FRunning.reset();
}

} // namespace kv::toolkit
