#include "winsys/posix/headless_desktop.h"

#include "winsys/posix/cairo_canvas.h"

#include <algorithm>
#include <utility>

namespace kv::winsys {

using std::chrono::milliseconds;

// A window of the headless desktop: its state, a client image painted on
// demand, and the frame drawn around it in pictures.
class headless_window final : public window {
public:
    headless_window(headless_desktop& owner_desktop, const window_options& options, window_events& events)
        : desktop_(owner_desktop), events_(events), caption_(options.caption), border_(options.border),
          bounds_(options.bounds), owner_(options.owner) {}
    ~headless_window() override { desktop_.detach(this); }

    void show(bool activate_it) override {
        const bool was_visible = visible_;
        visible_ = true;
        desktop_.raise(this);
        if (!was_visible) invalidate();
        if (activate_it) activate();
    }
    void hide() override {
        if (!visible_) return;
        visible_ = false;
        if (desktop_.active_ == this) desktop_.activate_next(this);
    }
    bool visible() const override { return visible_; }

    void set_bounds(const rect& outer) override {
        if (outer.width() != bounds_.width() || outer.height() != bounds_.height()) invalidate();
        bounds_ = outer;
    }
    rect bounds() const override { return bounds_; }
    size client_size() const override {
        const rect client = client_area();
        return {std::max(client.width(), 0), std::max(client.height(), 0)};
    }
    point client_to_screen(point client) const override {
        const rect area = client_area();
        return {bounds_.left + area.left + client.x, bounds_.top + area.top + client.y};
    }

    void set_caption(std::string_view caption) override { caption_ = caption; }
    std::string caption() const override { return caption_; }

    void bring_to_top() override {
        if (visible_) desktop_.raise(this);
    }
    void activate() override {
        if (!visible_ || !enabled_) return;
        desktop_.raise(this);
        desktop_.set_active(this);
    }
    bool active() const override { return desktop_.active_ == this; }
    void set_focus() override { activate(); }

    void set_enabled(bool enabled) override { enabled_ = enabled; }
    bool enabled() const override { return enabled_; }

    void set_region(const winsys::region& shape) override {
        region_ = shape;
        invalidate();
    }
    winsys::region region() const override { return region_; }

    void invalidate() override { dirty_ = true; }
    void update() override {
        const size client = client_size();
        if (!dirty_ && client_.width() == client.width && client_.height() == client.height) return;
        dirty_ = false;
        client_ = image(client.width, client.height, colors::face);
        headless::cairo_canvas surface(client_, {}, desktop_.screen_.dots_per_inch);
        events_.on_paint(surface);
    }

    image picture() override {
        update();
        image whole(bounds_.width(), bounds_.height(), colors::face);
        {
            headless::cairo_canvas surface(whole, {}, desktop_.screen_.dots_per_inch);
            draw_frame(surface);
            surface.draw_image(client_area_origin(), client_);
        }
        cut_to_region(whole);
        return whole;
    }

    window_events& events() { return events_; }
    window* owner() const { return owner_; }
    // Whether the screen point falls on the window's visible shape.
    bool hit(point screen) const {
        if (!visible_ || !bounds_.contains(screen)) return false;
        return region_.contains({screen.x - bounds_.left, screen.y - bounds_.top});
    }

private:
    // The client area in window coordinates.
    rect client_area() const {
        const rect whole{0, 0, bounds_.width(), bounds_.height()};
        if (border_ == border::none) return whole;
        const screen_info& screen = desktop_.screen_;
        return {screen.frame_width, screen.frame_height + screen.caption_height,
                whole.right - screen.frame_width, whole.bottom - screen.frame_height};
    }
    point client_area_origin() const {
        const rect area = client_area();
        return {area.left, area.top};
    }

    void draw_frame(canvas& surface) const {
        if (border_ == border::none) return;
        const screen_info& screen = desktop_.screen_;
        const rect whole{0, 0, bounds_.width(), bounds_.height()};
        surface.bevel(whole, colors::light, colors::dark_shadow);
        surface.bevel(whole.inflate(-1, -1), colors::highlight, colors::shadow);
        const rect bar{screen.frame_width, screen.frame_height, whole.right - screen.frame_width,
                       screen.frame_height + screen.caption_height - 1};
        surface.fill_rect(bar, active() ? colors::caption : colors::inactive_caption);
        winsys::font caption_font;
        caption_font.face = "Tahoma";
        caption_font.bold = true;
        caption_font.color = colors::white;
        caption_font.charset = charsets::russian;
        surface.set_font(caption_font);
        surface.draw_text(bar.inflate(-3, 0), caption_, text::vcenter);
    }

    void cut_to_region(image& whole) const {
        if (region_.whole()) return;
        std::uint32_t* pixels = whole.data();
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (!region_.contains({x, y})) pixels[y * whole.width() + x] = 0;
    }

    headless_desktop& desktop_;
    window_events& events_;
    std::string caption_;
    border border_;
    rect bounds_;
    window* owner_;
    winsys::region region_;
    bool visible_ = false;
    bool enabled_ = true;
    bool dirty_ = true;
    image client_;
};

headless_desktop::headless_desktop(platform::ScopedClockOverride* clock) : clock_(clock) {}

headless_desktop::~headless_desktop() = default;

std::unique_ptr<window> headless_desktop::create_window(const window_options& options,
                                                        window_events& events) {
    auto created = std::make_unique<headless_window>(*this, options, events);
    attach(created.get());
    return created;
}

std::unique_ptr<canvas> headless_desktop::image_canvas(image& target) {
    return std::make_unique<headless::cairo_canvas>(target, point{}, screen_.dots_per_inch);
}

std::uintptr_t headless_desktop::set_owner(std::uintptr_t native_window) {
    return std::exchange(owner_, native_window);
}

window* headless_desktop::active_window() const { return active_; }
window* headless_desktop::focus_window() const { return active_; }

void headless_desktop::attach(headless_window* created) { windows_.push_back(created); }

void headless_desktop::detach(headless_window* gone) {
    std::erase(windows_, gone);
    if (active_ == gone) {
        active_ = nullptr;
        activate_next(gone);
    }
}

void headless_desktop::raise(headless_window* target) {
    std::erase(windows_, target);
    windows_.push_back(target);
}

void headless_desktop::set_active(headless_window* target) {
    if (active_ == target) return;
    headless_window* previous = std::exchange(active_, target);
    if (previous) {
        previous->events().on_focus(false);
        previous->events().on_activate(false);
    }
    if (target) {
        target->events().on_activate(true);
        target->events().on_focus(true);
    }
}

void headless_desktop::activate_next(headless_window* leaving) {
    const auto can_take = [leaving](const headless_window* w) {
        return w != leaving && w->visible() && w->enabled();
    };
    if (auto* owner = dynamic_cast<headless_window*>(leaving->owner()); owner && can_take(owner)) {
        set_active(owner);
        return;
    }
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        if (can_take(*it)) {
            set_active(*it);
            return;
        }
    }
    set_active(nullptr);
}

std::vector<window*> headless_desktop::z_order() const {
    std::vector<window*> out;
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if ((*it)->visible()) out.push_back(*it);
    return out;
}

headless_window* headless_desktop::target_at(point screen) const {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if ((*it)->hit(screen)) return *it;
    return nullptr;
}

window* headless_desktop::window_at(point screen) const { return target_at(screen); }

// Input.

void headless_desktop::enqueue(input_event event) { input_.push_back(event); }

void headless_desktop::key_down(int key, shift_state state) {
    enqueue({input_kind::key_down, key, state, {}, {}});
}
void headless_desktop::key_up(int key, shift_state state) {
    enqueue({input_kind::key_up, key, state, {}, {}});
}

void headless_desktop::press_key(int key, shift_state state) {
    key_down(key, state);
    const bool plain = (state & (shift::ctrl | shift::alt)) == 0;
    if (plain && (key == keys::back || key == keys::tab || key == keys::enter || key == keys::escape))
        enqueue({input_kind::character, key, state, {}, {}});
    else if ((state & shift::ctrl) && !(state & shift::alt) && key >= 'A' && key <= 'Z')
        enqueue({input_kind::character, key - 'A' + 1, state, {}, {}});
    key_up(key, state);
}

void headless_desktop::type(std::string_view text) {
    for (const char c : text)
        enqueue({input_kind::character, static_cast<unsigned char>(c), shift::none, {}, {}});
}

void headless_desktop::type_alt(char typed) {
    enqueue({input_kind::alt_character, static_cast<unsigned char>(typed), shift::alt, {}, {}});
}

void headless_desktop::mouse_down(point screen, mouse_button button, shift_state state) {
    enqueue({input_kind::mouse_down, 0, state, screen, button});
}
void headless_desktop::mouse_up(point screen, mouse_button button, shift_state state) {
    enqueue({input_kind::mouse_up, 0, state, screen, button});
}
void headless_desktop::mouse_move(point screen, shift_state state) {
    enqueue({input_kind::mouse_move, 0, state, screen, mouse_button::left});
}
void headless_desktop::click(point screen, mouse_button button) {
    mouse_down(screen, button);
    mouse_up(screen, button);
}

void headless_desktop::deliver(const input_event& event) {
    if (event.kind >= input_kind::mouse_down) {
        headless_window* target = target_at(event.position);
        if (!target || !target->enabled()) return;
        if (event.kind == input_kind::mouse_down) target->activate();
        const point origin = target->client_to_screen({});
        const mouse_event mouse{
            {event.position.x - origin.x, event.position.y - origin.y}, event.button, event.state};
        if (event.kind == input_kind::mouse_down)
            target->events().on_mouse_down(mouse);
        else if (event.kind == input_kind::mouse_up)
            target->events().on_mouse_up(mouse);
        else
            target->events().on_mouse_move(mouse);
        return;
    }
    headless_window* target = active_;
    if (!target || !target->enabled()) return;
    const char byte = static_cast<char>(event.key);
    switch (event.kind) {
    case input_kind::key_down:
        target->events().on_key_down({event.key, event.state});
        // As the system does with a key the window leaves to it: Alt+F4 asks to close.
        if (event.key == keys::f4 && event.state == shift::alt) target->events().on_close_request();
        break;
    case input_kind::key_up:
        target->events().on_key_up({event.key, event.state});
        break;
    case input_kind::character:
        target->events().on_char(byte);
        break;
    case input_kind::alt_character:
        target->events().on_alt_char(byte);
        break;
    default:
        break;
    }
}

void headless_desktop::deliver_input() {
    while (!input_.empty()) {
        const input_event event = input_.front();
        input_.pop_front();
        deliver(event);
    }
}

// Timers and loops.

timer_id headless_desktop::start_timer(milliseconds interval, std::function<void()> tick) {
    const milliseconds period = std::max(interval, milliseconds(1));
    const timer_id id = next_timer_id_++;
    timers_.emplace(id, timer{period, elapsed_ + period, std::move(tick)});
    return id;
}

void headless_desktop::stop_timer(timer_id id) { timers_.erase(id); }

headless_desktop::timer* headless_desktop::next_timer() {
    timer* first = nullptr;
    for (auto& [id, candidate] : timers_)
        if (!first || candidate.due < first->due) first = &candidate;
    return first;
}

void headless_desktop::fire(timer& due) {
    if (due.due > elapsed_) {
        if (clock_) clock_->advance(due.due - elapsed_);
        elapsed_ = due.due;
    }
    due.due += due.interval;
    // The tick may stop this timer or run a nested loop: call a copy.
    const std::function<void()> tick = due.tick;
    tick();
}

void headless_desktop::advance(milliseconds step) {
    const milliseconds target = elapsed_ + std::max(step, milliseconds(0));
    for (timer* due = next_timer(); due && due->due <= target; due = next_timer())
        fire(*due);
    // A tick that ran a loop of its own may have moved the clock past the target already.
    if (elapsed_ >= target) return;
    if (clock_) clock_->advance(target - elapsed_);
    elapsed_ = target;
}

loop_end headless_desktop::run_loop(const std::function<bool()>& done) {
    milliseconds last_input = elapsed_;
    while (!done()) {
        if (!input_.empty()) {
            const input_event event = input_.front();
            input_.pop_front();
            deliver(event);
            last_input = elapsed_;
            continue;
        }
        timer* due = next_timer();
        if (!due || due->due - last_input > idle_limit_) return loop_end::starved;
        fire(*due);
    }
    return loop_end::done;
}

image headless_desktop::picture() {
    image screen(screen_.width, screen_.height, colors::desktop);
    {
        headless::cairo_canvas surface(screen);
        for (headless_window* w : windows_)
            if (w->visible()) surface.draw_image({w->bounds().left, w->bounds().top}, w->picture());
    }
    return screen;
}

std::unique_ptr<desktop> make_desktop() { return std::make_unique<headless_desktop>(); }

} // namespace kv::winsys
