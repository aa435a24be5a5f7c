#include "winsys/posix/headless_desktop.h"

#include "winsys/posix/cairo_canvas.h"
#include "winsys/window_messages.h"

#include <algorithm>
#include <utility>

namespace kv::winsys {

using std::chrono::milliseconds;

// A window of the headless desktop: its state, a client image painted on
// demand, and the frame drawn around it in pictures.
class HeadlessWindow final : public Window {
public:
    HeadlessWindow(HeadlessDesktop& ownerDesktop, const WindowOptions& options, WindowEvents& events)
        : desktop_(ownerDesktop), events_(events), caption_(options.caption), border_(options.border),
          bounds_(options.bounds), owner_(options.owner), handle_(++ownerDesktop.lastHandle_) {}
    ~HeadlessWindow() override { desktop_.detach(this); }

    void show(bool activateIt) override {
        const bool wasVisible = visible_;
        visible_ = true;
        desktop_.raise(this);
        if (!wasVisible) invalidate();
        if (activateIt) activate();
    }
    void hide() override {
        if (!visible_) return;
        visible_ = false;
        if (desktop_.active_ == this) desktop_.activateNext(this);
    }
    bool visible() const override { return visible_; }

    void setBounds(const Rect& outer) override {
        // Compared before bounds_ is overwritten. A plain move keeps the size, so dragging a
        // window does not repaint its client area.
        if (outer.width() != bounds_.width() || outer.height() != bounds_.height()) invalidate();
        bounds_ = outer;
    }
    Rect bounds() const override { return bounds_; }
    Size clientSize() const override {
        const Rect client = clientArea();
        return {std::max(client.width(), 0), std::max(client.height(), 0)};
    }
    Point clientToScreen(Point client) const override {
        const Rect area = clientArea();
        return {bounds_.left + area.left + client.x, bounds_.top + area.top + client.y};
    }

    void setCaption(std::string_view caption) override { caption_ = caption; }
    std::string caption() const override { return caption_; }
    std::uintptr_t nativeHandle() const override { return handle_; }

    void bringToTop() override {
        if (visible_) desktop_.raise(this);
    }
    void activate() override {
        if (!visible_ || !enabled_) return;
        desktop_.raise(this);
        desktop_.setActive(this);
    }
    bool active() const override { return desktop_.active_ == this; }
    void setFocus() override { activate(); }
    void startMove() override { desktop_.startMove(this); }

    void setEnabled(bool enabled) override { enabled_ = enabled; }
    bool enabled() const override { return enabled_; }

    void setRegion(const winsys::Region& shape) override {
        region_ = shape;
        invalidate();
    }
    winsys::Region region() const override { return region_; }

    void invalidate() override { dirty_ = true; }
    void update() override {
        const Size client = clientSize();
        if (!dirty_ && client_.width() == client.width && client_.height() == client.height) return;
        dirty_ = false;
        client_ = Image(client.width, client.height, colors::kFace);
        headless::CairoCanvas surface(client_, {}, desktop_.screen_.dotsPerInch);
        desktop_.guarded([&] { events_.onPaint(surface); });
    }

    Image picture() override {
        update();
        Image whole(bounds_.width(), bounds_.height(), colors::kFace);
        {
            headless::CairoCanvas surface(whole, {}, desktop_.screen_.dotsPerInch);
            drawFrame(surface);
            surface.drawImage(clientAreaOrigin(), client_);
        }
        cutToRegion(whole);
        return whole;
    }

    WindowEvents& events() { return events_; }
    Window* owner() const { return owner_; }
    // Whether the screen point falls on the window's visible shape.
    bool hit(Point screen) const {
        if (!visible_ || !bounds_.contains(screen)) return false;
        return region_.contains({screen.x - bounds_.left, screen.y - bounds_.top});
    }

private:
    // The client area in window coordinates.
    Rect clientArea() const {
        const Rect whole{0, 0, bounds_.width(), bounds_.height()};
        if (border_ == Border::None) return whole;
        const ScreenInfo& screen = desktop_.screen_;
        return {screen.frameWidth, screen.frameHeight + screen.captionHeight, whole.right - screen.frameWidth,
                whole.bottom - screen.frameHeight};
    }
    Point clientAreaOrigin() const {
        const Rect area = clientArea();
        return {area.left, area.top};
    }

    void drawFrame(Canvas& surface) const {
        if (border_ == Border::None) return;
        const ScreenInfo& screen = desktop_.screen_;
        const Rect whole{0, 0, bounds_.width(), bounds_.height()};
        surface.bevel(whole, colors::kLight, colors::kDarkShadow);
        surface.bevel(whole.inflate(-1, -1), colors::kHighlight, colors::kShadow);
        const Rect bar{screen.frameWidth, screen.frameHeight, whole.right - screen.frameWidth,
                       screen.frameHeight + screen.captionHeight - 1};
        surface.fillRect(bar, active() ? colors::kCaption : colors::kInactiveCaption);
        winsys::Font captionFont;
        captionFont.face = "Tahoma";
        captionFont.bold = true;
        captionFont.color = colors::kWhite;
        captionFont.charset = charsets::kRussian;
        surface.setFont(captionFont);
        surface.drawText(bar.inflate(-3, 0), caption_, text::kVcenter);
    }

    void cutToRegion(Image& whole) const {
        if (region_.whole()) return;
        // Rows lie one after another without padding, so pixel (x, y) is at y * width + x. Those
        // outside the region are zeroed, the frame's included.
        std::uint32_t* pixels = whole.data();
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                if (!region_.contains({x, y})) pixels[y * whole.width() + x] = 0;
    }

    HeadlessDesktop& desktop_;
    WindowEvents& events_;
    std::string caption_;
    Border border_;
    Rect bounds_;
    Window* owner_;
    std::uintptr_t handle_;
    winsys::Region region_;
    bool visible_ = false;
    bool enabled_ = true;
    bool dirty_ = true;
    Image client_;
};

HeadlessDesktop::HeadlessDesktop(platform::ScopedClockOverride* clock) : clock_(clock) {}

HeadlessDesktop::~HeadlessDesktop() = default;

std::unique_ptr<Window> HeadlessDesktop::createWindow(const WindowOptions& options, WindowEvents& events) {
    auto created = std::make_unique<HeadlessWindow>(*this, options, events);
    // The list holds a plain pointer and the caller owns the window, whose destructor takes it off
    // again, so the desktop must outlive its windows. A new window enters on top but hidden and
    // inactive.
    attach(created.get());
    return created;
}

std::unique_ptr<Canvas> HeadlessDesktop::imageCanvas(Image& target) {
    return std::make_unique<headless::CairoCanvas>(target, Point{}, screen_.dotsPerInch, &surfaces_);
}

DeviceContextSource HeadlessDesktop::deviceContextSource() const {
    return {this, [](const void* desktop, std::uint32_t deviceContext) {
                return static_cast<const HeadlessDesktop*>(desktop)->surfaces_.find(deviceContext);
            }};
}

std::uintptr_t HeadlessDesktop::setOwner(std::uintptr_t nativeWindow) {
    return std::exchange(owner_, nativeWindow);
}

Window* HeadlessDesktop::activeWindow() const { return active_; }
Window* HeadlessDesktop::focusWindow() const { return active_; }

void HeadlessDesktop::attach(HeadlessWindow* created) { windows_.push_back(created); }

void HeadlessDesktop::detach(HeadlessWindow* gone) {
    std::erase(windows_, gone);
    if (moving_ == gone) moving_ = nullptr;
    if (captured_ == gone) captured_ = nullptr;
    if (keyTarget_ == gone) keyTarget_ = nullptr;
    if (active_ == gone) {
        active_ = nullptr;
        activateNext(gone);
    }
}

void HeadlessDesktop::raise(HeadlessWindow* target) {
    std::erase(windows_, target);
    windows_.push_back(target);
}

void HeadlessDesktop::setActive(HeadlessWindow* target) {
    if (active_ == target) return;
    // active_ changes before the handlers run, so those on both sides already see the new window
    // as active. The old one hears of focus first and activation second, the new one in reverse.
    HeadlessWindow* previous = std::exchange(active_, target);
    if (previous) {
        guarded([previous] { previous->events().onFocus(false); });
        guarded([previous] { previous->events().onActivate(false); });
    }
    if (target) {
        guarded([target] { target->events().onActivate(true); });
        guarded([target] { target->events().onFocus(true); });
    }
}

// As the system does when the active window closes: its owner takes the
// activation. A window made without an owner of its own is owned by the
// desktop's owner, the host's window, which lives outside this desktop: the
// activation then leaves the module's windows. Only a window without any
// owner, or an owner that cannot take it, hands it to the topmost window
// that can.
void HeadlessDesktop::activateNext(HeadlessWindow* leaving) {
    const auto canTake = [leaving](const HeadlessWindow* w) {
        return w != leaving && w->visible() && w->enabled();
    };
    if (auto* owner = dynamic_cast<HeadlessWindow*>(leaving->owner())) {
        if (canTake(owner)) {
            setActive(owner);
            return;
        }
    } else if (owner_ != 0) {
        setActive(nullptr);
        return;
    }
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        if (canTake(*it)) {
            setActive(*it);
            return;
        }
    }
    setActive(nullptr);
}

HeadlessWindow* HeadlessDesktop::byHandle(std::uintptr_t handle) const {
    const auto found = std::find_if(windows_.begin(), windows_.end(), [handle](const HeadlessWindow* w) {
        return w->nativeHandle() == handle;
    });
    return found == windows_.end() ? nullptr : *found;
}

std::vector<Window*> HeadlessDesktop::zOrder() const {
    std::vector<Window*> out;
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if ((*it)->visible()) out.push_back(*it);
    return out;
}

HeadlessWindow* HeadlessDesktop::targetAt(Point screen) const {
    // A disabled window is still found here, so it blocks the windows beneath it: deliverMouse
    // drops the event instead of passing it down.
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it)
        if ((*it)->hit(screen)) return *it;
    return nullptr;
}

Window* HeadlessDesktop::windowAt(Point screen) const { return targetAt(screen); }

// Input.

void HeadlessDesktop::deliverMouse(const InputEvent& event) {
    if (moving_) {
        followMove(event);
        return;
    }
    const bool press = event.kind == InputKind::MouseDown || event.kind == InputKind::MouseDoubleClick;
    mouseAt_ = event.position;
    if (press) mouseHeld_ = true;
    if (event.kind == InputKind::MouseUp) mouseHeld_ = false;
    HeadlessWindow* target = captured_ && !press ? captured_ : targetAt(event.position);
    if (event.kind == InputKind::MouseUp) captured_ = nullptr;
    if (!target || !target->enabled()) return;
    if (press) {
        captured_ = target;
        target->activate();
    }
    const Point origin = target->clientToScreen({});
    const MouseEvent mouse{
        {event.position.x - origin.x, event.position.y - origin.y}, event.button, event.state};
    switch (event.kind) {
    case InputKind::MouseDown:
        target->events().onMouseDown(mouse);
        break;
    case InputKind::MouseDoubleClick:
        target->events().onMouseDoubleClick(mouse);
        break;
    case InputKind::MouseUp:
        target->events().onMouseUp(mouse);
        break;
    case InputKind::MouseWheel:
        target->events().onMouseWheel(mouse, event.wheelDelta);
        break;
    default:
        target->events().onMouseMove(mouse);
        break;
    }
}

void HeadlessDesktop::startMove(HeadlessWindow* target) {
    if (mouseHeld_ && target->visible()) moving_ = target;
}

void HeadlessDesktop::followMove(const InputEvent& event) {
    const Rect from = moving_->bounds();
    moving_->setBounds(from.offset(event.position.x - mouseAt_.x, event.position.y - mouseAt_.y));
    mouseAt_ = event.position;
    if (event.kind == InputKind::MouseUp) {
        mouseHeld_ = false;
        moving_ = nullptr;
    }
}

void HeadlessDesktop::deliver(const InputEvent& event) {
    guarded([&] { deliverTo(event); });
}

void HeadlessDesktop::deliverTo(const InputEvent& event) {
    if (event.kind == InputKind::PostedMessage || event.kind == InputKind::SentMessage) {
        deliverMessage(event.message);
        return;
    }
    if (event.mouse()) {
        deliverMouse(event);
        return;
    }
    HeadlessWindow* target = event.translated ? keyTarget_ : active_;
    if (!target || !target->enabled()) return;
    const char byte = static_cast<char>(event.key);
    switch (event.kind) {
    case InputKind::KeyDown:
        keyTarget_ = target;
        target->events().onKeyDown({event.key, event.state});
        // As the system does with a key the window leaves to it: Alt+F4 asks to close.
        if (event.key == keys::kF4 && event.state == shift::kAlt) target->events().onCloseRequest();
        break;
    case InputKind::KeyUp:
        target->events().onKeyUp({event.key, event.state});
        break;
    case InputKind::Character:
        target->events().onChar(byte);
        break;
    case InputKind::AltCharacter:
        target->events().onAltChar(byte);
        break;
    default:
        break;
    }
}

// What the system's window procedure makes of a message: characters typed
// with Alt as such, the window's own numbers to its code, the rest the
// system's (nothing here). A disabled window takes messages too.
void HeadlessDesktop::deliverMessage(const WindowMessage& message) {
    HeadlessWindow* window = byHandle(message.window);
    if (!window) return;
    WindowEvents& target = window->events();
    if (message.number == messages::kSysChar)
        target.onAltChar(messages::characterOf(message.wparam));
    else if (messages::forWindow(message.number))
        (void)target.onMessage(message.number, message.wparam, message.lparam);
}

// Timers and loops.

TimerId HeadlessDesktop::startTimer(milliseconds interval, std::function<void()> tick) {
    const milliseconds period = std::max(interval, milliseconds(1));
    const TimerId id = nextTimerId_++;
    timers_.emplace(id, Timer{period, elapsed_ + period, std::move(tick)});
    return id;
}

void HeadlessDesktop::stopTimer(TimerId id) { timers_.erase(id); }

HeadlessDesktop::Timer* HeadlessDesktop::nextTimer() {
    Timer* first = nullptr;
    // Timers are visited in order of their ids and only an earlier due time wins, so of two due
    // together the one started first fires.
    for (auto& [id, candidate] : timers_)
        if (!first || candidate.due < first->due) first = &candidate;
    return first;
}

void HeadlessDesktop::fire(Timer& due) {
    // A nested loop may have carried the clock past this due time; the timer then fires late and
    // time does not go back.
    if (due.due > elapsed_) {
        if (clock_) clock_->advance(due.due - elapsed_);
        elapsed_ = due.due;
    }
    // Counted from the due time, not from the clock, so a late timer makes up the ticks it missed.
    // Set before the tick, so a nested loop finds the timer's next turn.
    due.due += due.interval;
    // The tick may stop this timer or run a nested loop: call a copy.
    const std::function<void()> tick = due.tick;
    guarded(tick);
}

void HeadlessDesktop::advance(milliseconds step) {
    const milliseconds target = elapsed_ + std::max(step, milliseconds(0));
    // Asked again after each tick, which may start or stop timers. A step of 100 with one timer of
    // 30 started at 0 fires at 30, 60 and 90, and the last 10 are added below.
    for (Timer* due = nextTimer(); due && due->due <= target; due = nextTimer())
        fire(*due);
    // A tick that ran a loop of its own may have moved the clock past the target already.
    if (elapsed_ >= target) return;
    if (clock_) clock_->advance(target - elapsed_);
    elapsed_ = target;
}

LoopEnd HeadlessDesktop::runLoop(const std::function<bool()>& done) {
    const LoopScope loop(*this);
    milliseconds lastInput = elapsed_;
    while (!done()) {
        if (deliverNext()) {
            lastInput = elapsed_;
            continue;
        }
        if (inputSource_) {
            // A copy: the step may give the desktop another source.
            const std::function<bool()> next = inputSource_;
            ++askingDepth_;
            const bool more = next();
            --askingDepth_;
            if (!more) return LoopEnd::Starved;
            lastInput = elapsed_;
            continue;
        }
        Timer* due = nextTimer();
        if (!due || due->due - lastInput > idleLimit_) return LoopEnd::Starved;
        fire(*due);
    }
    return LoopEnd::Done;
}

std::string HeadlessDesktop::focusName() const { return active_ ? active_->events().focusName() : ""; }

Image HeadlessDesktop::picture() {
    Image screen(screen_.width, screen_.height, colors::kDesktop);
    {
        headless::CairoCanvas surface(screen);
        for (HeadlessWindow* w : windows_)
            if (w->visible()) surface.drawImage({w->bounds().left, w->bounds().top}, w->picture());
    }
    return screen;
}

} // namespace kv::winsys
