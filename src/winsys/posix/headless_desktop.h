// A desktop without a screen: windows live in memory in z-order, input comes
// from a script, timers run on a virtual clock and windows are drawn into
// images. It behaves as the real desktop does where the forms can tell.
//
// Keys and characters go to the focus window, which is the active window;
// mouse events go to the topmost visible window whose region holds the point.
// A disabled window takes no input.
#pragma once

#include "platform/clock.h"
#include "winsys/desktop.h"

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <string_view>
#include <vector>

namespace kv::winsys {

class headless_window;

class headless_desktop final : public desktop {
public:
    // With a clock override, the module's clock moves with the virtual time
    // the desktop's timers run on.
    explicit headless_desktop(platform::ScopedClockOverride* clock = nullptr);
    ~headless_desktop() override;

    screen_info screen() const override { return screen_; }
    void set_screen(const screen_info& screen) { screen_ = screen; }

    std::unique_ptr<window> create_window(const window_options& options, window_events& events) override;
    std::unique_ptr<canvas> image_canvas(image& target) override;
    std::uintptr_t set_owner(std::uintptr_t native_window) override;
    std::uintptr_t owner() const override { return owner_; }
    window* active_window() const override;
    window* focus_window() const override;
    timer_id start_timer(std::chrono::milliseconds interval, std::function<void()> tick) override;
    void stop_timer(timer_id timer) override;
    loop_end run_loop(const std::function<bool()>& done) override;
    image picture() override;

    // Scripted input: queued, then delivered in order by `deliver_input` or a loop.
    void key_down(int key, shift_state state = shift::none);
    void key_up(int key, shift_state state = shift::none);
    // Down and up; between them the character the key types, as the system
    // translates it: Back, Tab, Enter and Escape, and Ctrl with a letter.
    // Alt+F4 asks the window to close after its key-down.
    void press_key(int key, shift_state state = shift::none);
    // Characters as typed on the keyboard's layout: Windows-1251 bytes, so
    // Cyrillic typed on a Russian layout arrives as its byte.
    void type(std::string_view text);
    // A character typed with Alt held.
    void type_alt(char typed);
    void mouse_down(point screen, mouse_button button = mouse_button::left, shift_state state = shift::none);
    void mouse_up(point screen, mouse_button button = mouse_button::left, shift_state state = shift::none);
    void mouse_move(point screen, shift_state state = shift::none);
    void click(point screen, mouse_button button = mouse_button::left);

    std::size_t pending_input() const { return input_.size(); }
    // Delivers every queued input event now; timers do not run.
    void deliver_input();

    // Moves the virtual clock forward, firing every timer that falls due on
    // the way, in the order they fall due.
    void advance(std::chrono::milliseconds step);
    std::chrono::milliseconds elapsed() const { return elapsed_; }

    // A loop that would move the virtual clock further than this past its
    // last input ends as starved: a timer that never lets it end (a blinking
    // caret) must not hang a test.
    void set_idle_limit(std::chrono::milliseconds limit) { idle_limit_ = limit; }

    // Visible windows, topmost first.
    std::vector<window*> z_order() const;
    window* window_at(point screen) const;

private:
    friend class headless_window;
    enum class input_kind { key_down, key_up, character, alt_character, mouse_down, mouse_up, mouse_move };
    struct input_event {
        input_kind kind;
        int key = 0; // or the character's byte
        shift_state state = shift::none;
        point position; // screen
        mouse_button button = mouse_button::left;
    };
    struct timer {
        std::chrono::milliseconds interval;
        std::chrono::milliseconds due;
        std::function<void()> tick;
    };

    void enqueue(input_event event);
    void deliver(const input_event& event);
    void attach(headless_window* created);
    void detach(headless_window* gone);
    void raise(headless_window* target);
    void set_active(headless_window* target);
    void activate_next(headless_window* leaving);
    headless_window* target_at(point screen) const;
    // The timer falling due first, or none.
    timer* next_timer();
    void fire(timer& due);

    screen_info screen_;
    platform::ScopedClockOverride* clock_;
    std::uintptr_t owner_ = 0;
    std::vector<headless_window*> windows_; // bottom first
    headless_window* active_ = nullptr;
    std::deque<input_event> input_;
    std::map<timer_id, timer> timers_;
    timer_id next_timer_id_ = 1;
    std::chrono::milliseconds elapsed_{0};
    std::chrono::milliseconds idle_limit_ = std::chrono::hours(24);
};

} // namespace kv::winsys
