// A timer: OnTimer every Interval while enabled, from the application's
// timer service inside a message loop.
#pragma once

#include "toolkit/application.h"

#include <functional>

namespace kv::toolkit {

class TTimer {
public:
    explicit TTimer(TApplication& application) : application_(application) {}
    ~TTimer() { Stop(); }
    TTimer(const TTimer&) = delete;
    TTimer& operator=(const TTimer&) = delete;

    std::function<void(TTimer&)> OnTimer;

    void SetInterval(int milliseconds);
    int Interval() const { return interval_; }
    void SetEnabled(bool enabled);
    bool Enabled() const { return enabled_; }

private:
    void Start();
    void Stop();

    TApplication& application_;
    int interval_ = 1000;
    bool enabled_ = false;
    winsys::timer_id running_ = 0;
    bool started_ = false;
};

} // namespace kv::toolkit
