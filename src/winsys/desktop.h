// The desktop: creates windows, knows which is active and focused, runs
// timers and the nested message loops of modal windows. The module makes one
// (`make_desktop`) and hands it down; there is no global one.
#pragma once

#include "winsys/device_context.h"
#include "winsys/image.h"
#include "winsys/scripted_input.h"
#include "winsys/window.h"

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string_view>

namespace kv::winsys {

struct ScreenInfo {
    int width = 1280;
    int height = 1024;
    int dotsPerInch = 96;
    // The frame of a window with a dialog border, and the caption bar's height.
    int frameWidth = 3;
    int frameHeight = 3;
    int captionHeight = 19;
    friend bool operator==(const ScreenInfo&, const ScreenInfo&) = default;
};

using TimerId = std::uint32_t;

// How a message loop ended. It cannot be ignored: a loop that did not end on
// its window's say left that window in a state its caller must handle.
enum class [[nodiscard]] LoopEnd{
    Done,    // the window said it is done
    Starved, // nothing could ever happen again: no input, no timer (headless only)
    Quit,    // the system is shutting the program down
};

class Desktop {
public:
    virtual ~Desktop() = default;
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    virtual ScreenInfo screen() const = 0;

    // The window and `events` must both be destroyed before the desktop.
    virtual std::unique_ptr<Window> createWindow(const WindowOptions& options, WindowEvents& events) = 0;

    // The host's window, which owns every window without an owner of its
    // own. Answers the one it replaces, so a caller can restore it.
    virtual std::uintptr_t setOwner(std::uintptr_t nativeWindow) = 0;
    virtual std::uintptr_t owner() const = 0;

    // A canvas drawing into `target`, which must outlive it: a bitmap a
    // control keeps, or text measured before any window shows. What it drew
    // is in the image when the canvas is destroyed.
    virtual std::unique_ptr<Canvas> imageCanvas(Image& target) = 0;

    // What a library in another binary needs to reach this desktop's canvases
    // by their device contexts; nothing where the system's own device
    // contexts serve (Windows). Valid while the desktop lives.
    virtual DeviceContextSource deviceContextSource() const { return {}; }

    // Nothing when no window of this desktop is active (or focused).
    virtual Window* activeWindow() const = 0;
    virtual Window* focusWindow() const = 0;

    // A timer fires every `interval` (at least 1 ms) until it is stopped,
    // from inside a message loop. Stopping an unknown timer does nothing.
    virtual TimerId startTimer(std::chrono::milliseconds interval, std::function<void()> tick) = 0;
    virtual void stopTimer(TimerId timer) = 0;

    // Delivers input, paints and timer ticks until `done` answers true
    // (asked before each event). Loops nest.
    virtual LoopEnd runLoop(const std::function<bool()>& done) = 0;

    // The screen with this desktop's visible windows in z-order.
    virtual Image picture() = 0;

    // Operator input from a script, delivered as the system delivers real
    // input: what tests drive forms with, on either system.
    virtual ScriptedInput& scriptedInput() = 0;

    // What becomes of a failure that a window's notice or a timer's tick let
    // out. They are called from the system's dispatch, through the host's
    // own frames, which no exception may cross: the desktop stops it there
    // and hands `report` what it was. Without a report it is dropped.
    using FailureReport = std::function<void(std::string_view what)>;
    void setFailureReport(FailureReport report) { failureReport_ = std::move(report); }

    // Whether an event's handling or a message loop of this desktop is under
    // way: its windows, and whatever they belong to, are on the stack then.
    bool dispatching() const { return dispatchDepth_ > 0; }

protected:
    Desktop() = default;

    // Held for as long as a message loop runs.
    class LoopScope {
    public:
        explicit LoopScope(Desktop& desktop) : desktop_(desktop) { ++desktop_.dispatchDepth_; }
        ~LoopScope() { --desktop_.dispatchDepth_; }
        LoopScope(const LoopScope&) = delete;
        LoopScope& operator=(const LoopScope&) = delete;

    private:
        Desktop& desktop_;
    };

    // Runs one event's handling; answers false when it failed (reported).
    template <typename Handling>
    bool guarded(Handling&& handling) noexcept {
        const LoopScope handlingScope(*this);
        try {
            handling();
            return true;
        } catch (const std::exception& failure) {
            report(failure.what());
        } catch (...) {
            report("an unknown exception");
        }
        return false;
    }

private:
    void report(std::string_view what) noexcept;

    FailureReport failureReport_;
    int dispatchDepth_ = 0;
};

// The system's desktop: the real one on Windows, a headless one elsewhere.
std::unique_ptr<Desktop> makeDesktop();

} // namespace kv::winsys
