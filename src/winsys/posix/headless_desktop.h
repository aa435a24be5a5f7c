// A desktop without a screen: windows live in memory in z-order, input comes
// from a script, timers run on a virtual clock and windows are drawn into
// images. It behaves as the real desktop does where the forms can tell.
//
// Its scripted input is the only input there is. Keys and characters go to
// the focus window, which is the active window; mouse events go to the
// topmost visible window whose region holds the point. A disabled window
// takes no input.
#pragma once

#include "platform/clock.h"
#include "winsys/desktop.h"
#include "winsys/posix/surface_table.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kv::winsys {

class HeadlessWindow;

class HeadlessDesktop : public Desktop, public ScriptedInput {
public:
    // With a clock override, the module's clock moves with the virtual time
    // the desktop's timers run on.
    explicit HeadlessDesktop(platform::ScopedClockOverride* clock = nullptr);
    ~HeadlessDesktop() override;

    ScreenInfo screen() const override { return screen_; }
    void setScreen(const ScreenInfo& screen) { screen_ = screen; }

    std::unique_ptr<Window> createWindow(const WindowOptions& options, WindowEvents& events) override;
    std::unique_ptr<Canvas> imageCanvas(Image& target) override;
    DeviceContextSource deviceContextSource() const override;
    std::uintptr_t setOwner(std::uintptr_t nativeWindow) override;
    std::uintptr_t owner() const override { return owner_; }
    Window* activeWindow() const override;
    Window* focusWindow() const override;
    TimerId startTimer(std::chrono::milliseconds interval, std::function<void()> tick) override;
    void stopTimer(TimerId timer) override;
    LoopEnd runLoop(const std::function<bool()>& done) override;
    Image picture() override;

    ScriptedInput& scriptedInput() override { return *this; }

    // Moves the virtual clock forward, firing every timer that falls due on
    // the way, in the order they fall due.
    void advance(std::chrono::milliseconds step);
    std::chrono::milliseconds elapsed() const { return elapsed_; }

    // A loop that would move the virtual clock further than this past its
    // last input ends as starved: a timer that never lets it end (a blinking
    // caret) must not hang a test.
    void setIdleLimit(std::chrono::milliseconds limit) { idleLimit_ = limit; }

    // What a loop asks when it has no input left, before its timers: the
    // program driving the screen does its next step (queues input, moves the
    // clock, looks) and answers true, or false when nothing more will come,
    // and the loop ends as starved. None: the loop runs its timers.
    void setInputSource(std::function<bool()> next) { inputSource_ = std::move(next); }
    // Whether a loop is asking its input source now: input queued meanwhile
    // is that loop's to deliver, one event at a time between its checks.
    bool askingForInput() const { return askingDepth_ > 0; }
    // The focused window's name for what has the focus in it; empty: none.
    std::string focusName() const;

    // Visible windows, topmost first.
    std::vector<Window*> zOrder() const;
    Window* windowAt(Point screen) const;

private:
    friend class HeadlessWindow;
    struct Timer {
        std::chrono::milliseconds interval;
        std::chrono::milliseconds due;
        std::function<void()> tick;
    };

    // Every event's handling ends here, whatever it throws.
    void deliver(const InputEvent& event) override;
    void deliverTo(const InputEvent& event);
    void deliverMouse(const InputEvent& event);
    void deliverMessage(const WindowMessage& message);
    void startMove(HeadlessWindow* target);
    // Moves the window being dragged with the mouse; the release ends the move.
    void followMove(const InputEvent& event);
    void attach(HeadlessWindow* created);
    void detach(HeadlessWindow* gone);
    void raise(HeadlessWindow* target);
    void setActive(HeadlessWindow* target);
    void activateNext(HeadlessWindow* leaving);
    HeadlessWindow* targetAt(Point screen) const;
    HeadlessWindow* byHandle(std::uintptr_t handle) const;
    // The timer falling due first, or none.
    Timer* nextTimer();
    void fire(Timer& due);

    ScreenInfo screen_;
    headless::SurfaceTable surfaces_;
    platform::ScopedClockOverride* clock_;
    std::uintptr_t owner_ = 0;
    std::vector<HeadlessWindow*> windows_; // bottom first
    HeadlessWindow* active_ = nullptr;
    // The window that took the last key-down, for the character made of it.
    HeadlessWindow* keyTarget_ = nullptr;
    // The mouse as last delivered, and the window it drags, if any.
    Point mouseAt_;
    bool mouseHeld_ = false;
    HeadlessWindow* moving_ = nullptr;
    // While a button is held, the window pressed on takes the mouse wherever
    // it goes, as a window holding the system's capture does.
    HeadlessWindow* captured_ = nullptr;
    std::map<TimerId, Timer> timers_;
    TimerId nextTimerId_ = 1;
    // Window handles are numbered as the windows are made.
    std::uintptr_t lastHandle_ = 0x10000;
    std::chrono::milliseconds elapsed_{0};
    std::chrono::milliseconds idleLimit_ = std::chrono::hours(24);
    std::function<bool()> inputSource_;
    int askingDepth_ = 0;
};

} // namespace kv::winsys
