// A timer: OnTimer every interval while enabled, from the application's
// timer service inside a message loop.
#pragma once

#include "toolkit/application.h"

#include <functional>
#include <optional>

namespace kv::toolkit {

class TTimer {
public:
    explicit TTimer(TApplication& application) : FApplication(application) {}
    ~TTimer() { Stop(); }
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    std::function<void(TTimer&)> OnTimer;

    void SetInterval(int milliseconds);
    void SetEnabled(bool enabled);
    bool Enabled() const { return FEnabled; }

private:
    void Start();
    void Stop();

    TApplication& FApplication;
    int FInterval = 1000;
    bool FEnabled = false;
    // The application's timer while one runs for this one.
    std::optional<winsys::TimerId> FRunning;
};

} // namespace kv::toolkit
