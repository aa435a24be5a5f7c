// A timer: OnTimer every Interval while enabled, from the application's
// timer service inside a message loop.
#pragma once

#include "toolkit/application.h"

#include <functional>

namespace kv::toolkit {

class TTimer {
public:
    explicit TTimer(TApplication& application) : FApplication(application) {}
    ~TTimer() { Stop(); }
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    std::function<void(TTimer&)> OnTimer;

    void SetInterval(int milliseconds);
    int Interval() const { return FInterval; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return FEnabled; }

private:
    void Start();
    void Stop();

    TApplication& FApplication;
    int FInterval = 1000;
    bool FEnabled = false;
    winsys::TimerId FRunning = 0;
    bool FStarted = false;
};

} // namespace kv::toolkit
