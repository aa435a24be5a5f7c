/*
 * Implements the desktop and its windows on the Win32 API. A window passes itself to
 * CreateWindowExW, the window procedure keeps that pointer in the window's user data, and from
 * then on messages go through handleMessage() to the WindowEvents of the window. Timers tick
 * through a hidden message-only window, which finds its desktop the same way. runLoop() takes
 * turns between the thread's queue and scripted input, which deliver() posts as ordinary messages
 * and pumps until they are handled. Pictures are painted into images by the same onPaint() that
 * serves the screen.
 */
#include "winsys/win32/win32_desktop.h"

#include "platform/win32/this_module.h"
#include "rtl/cp1251.h"
#include "winsys/screen_link.h"
#include "winsys/win32/gdi_canvas.h"
#include "winsys/win32/input_messages.h"
#include "winsys/window_messages.h"

#include <algorithm>
#include <utility>
#include <windowsx.h>

namespace kv::winsys::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"kv_winsys_window";
constexpr wchar_t kTimerClass[] = L"kv_winsys_timers";

// The high bit of GetKeyState marks a key as down, which makes the value negative. It reads the
// thread's keyboard state, so the keys that ScopedShiftState sets for scripted input show up here
// too.
ShiftState currentShift() {
    ShiftState state = shift::kNone;
    if (::GetKeyState(VK_SHIFT) < 0) state |= shift::kShift;
    if (::GetKeyState(VK_CONTROL) < 0) state |= shift::kCtrl;
    if (::GetKeyState(VK_MENU) < 0) state |= shift::kAlt;
    return state;
}

using messages::characterOf;

// Declared ahead because registerClasses() needs its address, while its body needs the complete
// Win32Window.
LRESULT CALLBACK windowProcedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);

void registerClasses() {
    WNDCLASSEXW windows{};
    windows.cbSize = sizeof(windows);
    // Without this style the system sends a second quick press as another button-down message and
    // onMouseDoubleClick() is not reached by real clicks.
    windows.style = CS_DBLCLKS;
    windows.lpfnWndProc = windowProcedure;
    windows.hInstance = platform::win32::thisModule();
    windows.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)) /* the arrow */;
    windows.lpszClassName = kWindowClass;
    ::RegisterClassExW(&windows); // a second desktop finds it registered already
}

} // namespace

// A top-level window of the system. Its procedure finds it through the
// window's user data.
class Win32Window final : public Window {
public:
    // Passes this as the creation parameter for the window procedure to store. handle_ stays null
    // until CreateWindowExW returns, so messages sent during creation get the system's default
    // handling and do not reach the events object.
    Win32Window(Win32Desktop& ownerDesktop, const WindowOptions& options, WindowEvents& events)
        : desktop_(ownerDesktop), events_(events), border_(options.border) {
        const DWORD style = WS_POPUP | WS_CLIPCHILDREN |
                            (options.border == Border::Dialog ? WS_CAPTION | WS_SYSMENU | WS_DLGFRAME : 0);
        const DWORD extended = options.border == Border::Dialog ? WS_EX_DLGMODALFRAME : 0;
        // An owner in the options wins over the desktop's owner window. The cast requires that
        // owner to be a Win32Window as well.
        HWND owner = options.owner ? static_cast<Win32Window*>(options.owner)->handle_
                                   : reinterpret_cast<HWND>(ownerDesktop.owner());
        const Rect& r = options.bounds;
        handle_ =
            ::CreateWindowExW(extended, kWindowClass, toUtf16(options.caption).c_str(), style, r.left, r.top,
                              r.width(), r.height(), owner, nullptr, platform::win32::thisModule(), this);
    }
    // The desktop drops its pointer first. The user data is cleared before the window is
    // destroyed, so the messages DestroyWindow sends find no object and go to the default
    // procedure instead of a half-destroyed one.
    ~Win32Window() override {
        desktop_.forget(this);
        if (handle_) {
            ::SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
            ::DestroyWindow(handle_);
        }
    }

    // SW_SHOWNA and bringToTop() both leave the activation alone, so a window can appear on top
    // while another keeps the keyboard.
    void show(bool activateIt) override {
        ::ShowWindow(handle_, activateIt ? SW_SHOW : SW_SHOWNA);
        bringToTop();
        if (activateIt) activate();
    }
    void hide() override { ::ShowWindow(handle_, SW_HIDE); }
    bool visible() const override { return ::IsWindowVisible(handle_) != FALSE; }

    void setBounds(const Rect& outer) override {
        ::SetWindowPos(handle_, nullptr, outer.left, outer.top, outer.width(), outer.height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Rect bounds() const override {
        RECT r{};
        ::GetWindowRect(handle_, &r);
        return {r.left, r.top, r.right, r.bottom};
    }
    Size clientSize() const override {
        RECT r{};
        ::GetClientRect(handle_, &r);
        return {r.right - r.left, r.bottom - r.top};
    }
    Point clientToScreen(Point client) const override {
        POINT p{client.x, client.y};
        ::ClientToScreen(handle_, &p);
        return {p.x, p.y};
    }

    void setCaption(std::string_view caption) override {
        ::SetWindowTextW(handle_, toUtf16(caption).c_str());
    }
    std::uintptr_t nativeHandle() const override { return reinterpret_cast<std::uintptr_t>(handle_); }
    std::string caption() const override {
        const int length = ::GetWindowTextLengthW(handle_);
        // The extra place is for the terminator, which GetWindowTextW counts in its capacity but
        // not in its result. A window without a caption thus gives an empty string.
        std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
        const int copied = ::GetWindowTextW(handle_, wide.data(), length + 1);
        std::string out;
        for (int i = 0; i < copied; ++i)
            out.push_back(characterOf(wide[static_cast<std::size_t>(i)]));
        return out;
    }

    void bringToTop() override {
        ::SetWindowPos(handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    void activate() override {
        // A hidden or disabled window is left as it is, so a disabled one is not brought to the
        // front behind its modal dialog's back.
        if (!visible() || !enabled()) return;
        ::SetForegroundWindow(handle_);
        ::SetActiveWindow(handle_);
    }
    bool active() const override { return ::GetActiveWindow() == handle_; }
    void setFocus() override { ::SetFocus(handle_); }
    // The capture taken by handleMessage() on the press has to be let go first, or the mouse would
    // stay tied to the client area. The call returns only after the move loop has ended.
    void startMove() override {
        // The system's own move loop, as for a press on the caption; it ends
        // when the button is released.
        ::ReleaseCapture();
        ::SendMessageW(handle_, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
    }

    void setEnabled(bool enabled) override { ::EnableWindow(handle_, enabled ? TRUE : FALSE); }
    bool enabled() const override { return ::IsWindowEnabled(handle_) != FALSE; }

    void setRegion(const winsys::Region& shape) override {
        // Kept beside the system's copy because region(), hit() and picture() work from these
        // rectangles.
        region_ = shape;
        // With no rectangles this stays null, and SetWindowRgn then removes the shape, so the full
        // window shows.
        HRGN combined = nullptr;
        for (const Rect& r : shape.rects) {
            HRGN part = ::CreateRectRgn(r.left, r.top, r.right, r.bottom);
            if (!combined) {
                // The first rectangle's region collects the others. Each later part is merged and
                // deleted, but this one must not be, since it is handed to the system.
                combined = part;
                continue;
            }
            ::CombineRgn(combined, combined, part, RGN_OR);
            ::DeleteObject(part);
        }
        // The system owns the region from here on.
        ::SetWindowRgn(handle_, combined, TRUE);
    }
    winsys::Region region() const override { return region_; }

    // No erasing is asked for, since paint() fills the whole client area itself.
    void invalidate() override { ::InvalidateRect(handle_, nullptr, FALSE); }
    // Paints at once if an invalid area is waiting, without going through the queue; otherwise it
    // does nothing.
    void update() override { ::UpdateWindow(handle_); }

    // Works without the screen, so a covered window comes out complete. The system's frame and
    // caption are not drawn: their area keeps the face colour around the client. The two inner
    // scopes matter, because an ImageCanvas delivers its pixels when destroyed, and the client
    // image must be finished before it is drawn into the whole.
    Image picture() override {
        const Rect outer = bounds();
        Image whole(outer.width(), outer.height(), colors::kFace);
        Image client(clientSize().width, clientSize().height, colors::kFace);
        {
            win32::ImageCanvas surface(client, desktop_.dotsPerInch());
            events_.onPaint(surface);
        }
        {
            // The client's offset inside the frame: with the window at 100, 50 and its client
            // origin at 103, 75 on the screen, the client is drawn at 3, 25.
            const Point origin = clientToScreen({});
            win32::ImageCanvas surface(whole, desktop_.dotsPerInch());
            surface.drawImage({origin.x - outer.left, origin.y - outer.top}, client);
        }
        if (!region_.whole()) {
            // Pixels outside the shape become 0, alpha included, which is how
            // Win32Desktop::picture() knows to leave what lies below them.
            for (int y = 0; y < whole.height(); ++y)
                for (int x = 0; x < whole.width(); ++x)
                    if (!region_.contains({x, y})) whole.data()[y * whole.width() + x] = 0;
        }
        return whole;
    }

    HWND handle() const { return handle_; }
    Win32Desktop& desktop() const { return desktop_; }
    // Whether the screen point falls on the window's visible shape.
    bool hit(Point screen) const {
        // The region counts from the outer top left corner, not from the client's, hence the
        // subtraction.
        const Rect outer = bounds();
        if (!visible() || !outer.contains(screen)) return false;
        return region_.contains({screen.x - outer.left, screen.y - outer.top});
    }

    // Translates a message into a call on the events object. Returning here means the message is
    // finished; a break passes it on to the system's default handling as well. The capture is
    // settled before the events are told, so a handler that releases or takes it has the last
    // word.
    LRESULT handleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
        // While a button is held the mouse stays the window's, wherever it goes.
        if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN)
            ::SetCapture(handle_);
        else if ((message == WM_LBUTTONUP || message == WM_RBUTTONUP || message == WM_MBUTTONUP) &&
                 ::GetCapture() == handle_)
            ::ReleaseCapture();
        switch (message) {
        case WM_ERASEBKGND:
            // Claims the background as erased. Letting the system clear it before paint() copies
            // its buffer would flicker.
            return 1;
        case WM_PAINT:
            paint();
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            events_.onKeyDown({static_cast<int>(wparam), currentShift()});
            if (message == WM_SYSKEYDOWN) break; // Alt+F4 and the system menu stay the system's
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            events_.onKeyUp({static_cast<int>(wparam), currentShift()});
            if (message == WM_SYSKEYUP) break;
            return 0;
        case WM_CHAR:
            events_.onChar(characterOf(wparam));
            return 0;
        case WM_SYSCHAR:
            events_.onAltChar(characterOf(wparam));
            return 0;
        case WM_LBUTTONDOWN:
            events_.onMouseDown(mouse(lparam, MouseButton::Left));
            return 0;
        case WM_RBUTTONDOWN:
            events_.onMouseDown(mouse(lparam, MouseButton::Right));
            return 0;
        case WM_MBUTTONDOWN:
            events_.onMouseDown(mouse(lparam, MouseButton::Middle));
            return 0;
        case WM_LBUTTONUP:
            events_.onMouseUp(mouse(lparam, MouseButton::Left));
            return 0;
        case WM_RBUTTONUP:
            events_.onMouseUp(mouse(lparam, MouseButton::Right));
            return 0;
        case WM_MBUTTONUP:
            events_.onMouseUp(mouse(lparam, MouseButton::Middle));
            return 0;
        case WM_LBUTTONDBLCLK:
            events_.onMouseDoubleClick(mouse(lparam, MouseButton::Left));
            return 0;
        case WM_RBUTTONDBLCLK:
            events_.onMouseDoubleClick(mouse(lparam, MouseButton::Right));
            return 0;
        case WM_MBUTTONDBLCLK:
            events_.onMouseDoubleClick(mouse(lparam, MouseButton::Middle));
            return 0;
        case WM_MOUSEMOVE:
            // The button here is only a filler; a move is reported the same way whether or not one
            // is held.
            events_.onMouseMove(mouse(lparam, MouseButton::Left));
            return 0;
        case WM_MOUSEWHEEL: {
            // Unlike the other mouse messages, the wheel's carries a screen point, so it is
            // converted and packed again for mouse() to read. The signed macros keep coordinates
            // left of or above the main screen negative.
            POINT client{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            ::ScreenToClient(handle_, &client);
            events_.onMouseWheel(mouse(MAKELPARAM(client.x, client.y), MouseButton::Left),
                                 GET_WHEEL_DELTA_WPARAM(wparam));
            return 0;
        }
        case WM_ACTIVATE:
            events_.onActivate(LOWORD(wparam) != WA_INACTIVE);
            // The default handling still has to run: it gives an activated window the keyboard
            // focus.
            break;
        case WM_SETFOCUS:
            events_.onFocus(true);
            return 0;
        case WM_KILLFOCUS:
            events_.onFocus(false);
            return 0;
        case WM_CLOSE:
            // The events object decides. Passing the message on would destroy the window at once,
            // behind the back of the object that owns the handle.
            events_.onCloseRequest();
            return 0;
        default:
            // The number is known only at run time, so it cannot be a case label.
            if (message == focusNameMessage()) return writeFocusName(wparam, lparam);
            if (messages::forWindow(message) && events_.onMessage(message, wparam, lparam)) return 0;
            break;
        }
        return ::DefWindowProcW(handle_, message, wparam, lparam);
    }

private:
    // Registered once and then remembered. The system gives the same number to each program that
    // registers the same name, which lets another program send the message.
    static UINT focusNameMessage() {
        static const UINT kNumber = ::RegisterWindowMessageA(kFocusNameMessage);
        return kNumber;
    }

    // The program looking at the screen asks for the name, into its own room.
    LRESULT writeFocusName(WPARAM capacity, LPARAM room) const {
        auto* name = reinterpret_cast<char*>(room);
        if (!name || capacity == 0) return 0;
        const std::string focused = events_.focusName();
        // One place is kept for the terminator: a capacity of 8 takes at most 7 characters. Zero
        // was turned away above, where capacity - 1 would wrap to a huge number.
        const std::size_t n = std::min<std::size_t>(focused.size(), capacity - 1);
        std::copy_n(focused.data(), n, name);
        name[n] = '\0';
        return 1;
    }

    static MouseEvent mouse(LPARAM lparam, MouseButton button) {
        return {{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}, button, currentShift()};
    }

    // Double-buffered: the client is drawn into memory and copied in one go.
    void paint() {
        PAINTSTRUCT ps{};
        HDC target = ::BeginPaint(handle_, &ps);
        const Size client = clientSize();
        HDC memory = ::CreateCompatibleDC(target);
        // Made to match the window's context, not the memory one: a new memory context holds a
        // monochrome bitmap, and a buffer matching that would lose the colours. The size is at
        // least 1 by 1 for an empty client.
        HBITMAP buffer =
            ::CreateCompatibleBitmap(target, std::max(client.width, 1), std::max(client.height, 1));
        HGDIOBJ previous = ::SelectObject(memory, buffer);
        {
            // The scope ends the canvas before the buffer is taken out and the context deleted, as
            // its destructor still restores the font there.
            GdiCanvas surface(memory, desktop_.dotsPerInch());
            surface.fillRect({0, 0, client.width, client.height}, colors::kFace);
            // Stopped here, not in the window procedure: a paint that does not
            // end its painting is asked for again at once.
            desktop_.guarded([&] { events_.onPaint(surface); });
        }
        ::BitBlt(target, 0, 0, client.width, client.height, memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, previous);
        ::DeleteObject(buffer);
        ::DeleteDC(memory);
        ::EndPaint(handle_, &ps);
    }

    // Has to outlive the window, whose destructor calls forget() on it.
    Win32Desktop& desktop_;
    // Held by reference only, so the receiver must live as long as messages can reach the window.
    WindowEvents& events_;
    Border border_;
    HWND handle_ = nullptr;
    winsys::Region region_;
};

namespace {

// Tells the desktop's windows from foreign ones by their window procedure. The check comes first
// because another window's user data may hold anything. The result is also null for a window being
// destroyed, whose user data has been cleared.
Win32Window* windowOf(HWND handle) {
    if (!handle) return nullptr;
    if (::GetWindowLongPtrW(handle, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&windowProcedure))
        return nullptr;
    return reinterpret_cast<Win32Window*>(::GetWindowLongPtrW(handle, GWLP_USERDATA));
}

LRESULT CALLBACK windowProcedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    // This message brings the creation parameter, the Win32Window itself. Messages that come even
    // earlier find no user data and get the default handling.
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        ::SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* target = reinterpret_cast<Win32Window*>(::GetWindowLongPtrW(handle, GWLP_USERDATA));
    // Messages of creation arrive before the window knows its handle.
    if (!target || target->handle() != handle) return ::DefWindowProcW(handle, message, wparam, lparam);
    // A failure ends here, not in the system's or the host's frames; the
    // message then counts as handled.
    LRESULT result = 0;
    target->desktop().guarded([&] { result = target->handleMessage(message, wparam, lparam); });
    return result;
}

} // namespace

Win32Desktop::Win32Desktop() {
    registerClasses();
    WNDCLASSEXW timers{};
    timers.cbSize = sizeof(timers);
    timers.lpfnWndProc = timerProcedure;
    timers.hInstance = platform::win32::thisModule();
    timers.lpszClassName = kTimerClass;
    ::RegisterClassExW(&timers);
    // A message-only window is never shown and takes no part in the z-order or in broadcasts. Its
    // user data is set after creation, so timerProcedure() checks for null.
    timerWindow_ = ::CreateWindowExW(0, kTimerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                     platform::win32::thisModule(), nullptr);
    ::SetWindowLongPtrW(timerWindow_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32Desktop::~Win32Desktop() {
    for (const auto& [id, tick] : timers_)
        ::KillTimer(timerWindow_, id);
    ::DestroyWindow(timerWindow_);
}

ScreenInfo Win32Desktop::screen() const {
    return {::GetSystemMetrics(SM_CXSCREEN),
            ::GetSystemMetrics(SM_CYSCREEN),
            dotsPerInch(),
            ::GetSystemMetrics(SM_CXFIXEDFRAME),
            ::GetSystemMetrics(SM_CYFIXEDFRAME),
            ::GetSystemMetrics(SM_CYCAPTION)};
}

// Falls back to 96 when there is no screen context or it reports nothing usable, so font sizes do
// not collapse to zero.
int Win32Desktop::dotsPerInch() const {
    int dots = 96;
    if (HDC screenDc = ::GetDC(nullptr)) {
        if (const int reported = ::GetDeviceCaps(screenDc, LOGPIXELSX); reported > 0) dots = reported;
        ::ReleaseDC(nullptr, screenDc);
    }
    return dots;
}

std::unique_ptr<Window> Win32Desktop::createWindow(const WindowOptions& options, WindowEvents& events) {
    auto created = std::make_unique<Win32Window>(*this, options, events);
    // The caller owns the window. This list holds a plain pointer, which the window's destructor
    // takes out again through forget().
    windows_.push_back(created.get());
    return created;
}

std::unique_ptr<Canvas> Win32Desktop::imageCanvas(Image& target) {
    return std::make_unique<win32::ImageCanvas>(target, dotsPerInch());
}

void Win32Desktop::forget(Win32Window* gone) { std::erase(windows_, gone); }

std::uintptr_t Win32Desktop::setOwner(std::uintptr_t nativeWindow) {
    const std::uintptr_t previous = std::exchange(owner_, nativeWindow);
    // Windows owned by the previous owner follow the new one.
    for (Win32Window* w : windows_) {
        // Windows owned by another window, such as a dialog over a form, keep their owner. If
        // there was no previous owner, both sides are null and the unowned windows are taken over
        // as well.
        if (::GetWindow(w->handle(), GW_OWNER) == reinterpret_cast<HWND>(previous))
            ::SetWindowLongPtrW(w->handle(), GWLP_HWNDPARENT, static_cast<LONG_PTR>(nativeWindow));
    }
    return previous;
}

// Null also when the thread's active window is not one of this class, such as a window of the
// host.
Window* Win32Desktop::activeWindow() const { return windowOf(::GetActiveWindow()); }
Window* Win32Desktop::focusWindow() const { return windowOf(::GetFocus()); }

TimerId Win32Desktop::startTimer(std::chrono::milliseconds interval, std::function<void()> tick) {
    // The counter only rises, so a tick still queued when its timer was stopped finds no entry in
    // timerProcedure() and is dropped, not handed to a newer timer.
    const TimerId id = nextTimerId_++;
    timers_.emplace(id, std::move(tick));
    // Zero and negative intervals become 1 millisecond; a negative one cast to unsigned would
    // otherwise turn into a very long wait.
    const auto period = static_cast<UINT>(std::max<std::chrono::milliseconds::rep>(interval.count(), 1));
    ::SetTimer(timerWindow_, id, period, nullptr);
    return id;
}

void Win32Desktop::stopTimer(TimerId timer) {
    if (timers_.erase(timer) != 0) ::KillTimer(timerWindow_, timer);
}

LRESULT CALLBACK Win32Desktop::timerProcedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_TIMER) {
        auto* self = reinterpret_cast<Win32Desktop*>(::GetWindowLongPtrW(handle, GWLP_USERDATA));
        if (self) {
            const auto found = self->timers_.find(static_cast<TimerId>(wparam));
            if (found != self->timers_.end()) {
                // The tick may stop its own timer or run a nested loop.
                const std::function<void()> tick = found->second;
                // Runs the copy, which stays alive even if stopTimer() erases the map entry during
                // the call.
                self->guarded(tick);
            }
        }
        return 0;
    }
    return ::DefWindowProcW(handle, message, wparam, lparam);
}

LoopEnd Win32Desktop::runLoop(const std::function<bool()>& done) {
    const LoopScope loop(*this);
    // The condition is checked before each message, so a loop whose condition already holds
    // handles nothing.
    while (!done()) {
        MSG message{};
        // Scripted input comes in when the windows have handled what they had.
        if (!::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) && deliverNext()) continue;
        // Sleeps when neither a message nor scripted input is waiting. Whatever makes done() true
        // must therefore happen while a message is handled or be followed by one.
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // Leave the quit for the loops outside this one, too.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return LoopEnd::Quit;
        }
        if (got == -1) return LoopEnd::Starved;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return LoopEnd::Done;
}

// Goes from the topmost window down and takes the first hit. Foreign windows are skipped, so
// scripted input reaches a window even where another program covers it.
Win32Window* Win32Desktop::windowAt(Point screen) const {
    for (HWND h = ::GetTopWindow(nullptr); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (Win32Window* ours = windowOf(h); ours && ours->hit(screen)) return ours;
    return nullptr;
}

// Picks the window, then posts the event in the form real input has. Mouse events go to the window
// under the point or holding the capture, keys to the focus; without an enabled target the event
// is dropped.
void Win32Desktop::deliver(const InputEvent& event) {
    if (event.kind == InputKind::PostedMessage || event.kind == InputKind::SentMessage) {
        deliverMessage(event);
        return;
    }
    const bool press = event.kind == InputKind::MouseDown || event.kind == InputKind::MouseDoubleClick;
    // The window holding the capture takes the mouse, as the system gives it.
    Win32Window* captured = press ? nullptr : windowOf(::GetCapture());
    Win32Window* target = event.mouse()      ? (captured ? captured : windowAt(event.position))
                          : event.translated ? windowOf(keyTarget_)
                                             : windowOf(::GetFocus());
    if (!target || !target->enabled()) return;
    // Remembered for translated events, which go to the window that got the key even if handling
    // it moved the focus. It is a handle, not a pointer, so windowOf() gives null if that window
    // has been destroyed.
    if (event.kind == InputKind::KeyDown) keyTarget_ = target->handle();
    // A button pressed on a window activates it, as the system does before it tells the window.
    if (press && !target->active()) target->activate();
    InputMessage posted;
    if (event.mouse()) {
        POINT client{event.position.x, event.position.y};
        ::ScreenToClient(target->handle(), &client);
        posted = mouseMessage(event, client);
    } else {
        posted = keyboardMessage(event);
    }
    // Must live through pumpMessages(), because the handlers read the shift keys when the message
    // is dispatched, not when it is posted.
    const ScopedShiftState held(event);
    if (::PostMessageW(target->handle(), posted.message, posted.wparam, posted.lparam)) pumpMessages();
}

// Straight to the handle, as a host does: the window procedure sorts out
// what the window's code sees, and a disabled window takes messages too.
void Win32Desktop::deliverMessage(const InputEvent& event) {
    const WindowMessage& m = event.message;
    const auto target = reinterpret_cast<HWND>(m.window);
    const auto lparam = static_cast<LPARAM>(m.lparam);
    // A sent message has been handled when the call returns, so nothing needs pumping.
    if (event.kind == InputKind::SentMessage) {
        ::SendMessageW(target, m.number, m.wparam, lparam);
        return;
    }
    if (::PostMessageW(target, m.number, m.wparam, lparam)) pumpMessages();
}

Image Win32Desktop::picture() {
    const ScreenInfo metrics = screen();
    Image whole(metrics.width, metrics.height, colors::kDesktop);
    // Top-level windows come topmost first; ours are drawn bottom first.
    std::vector<Win32Window*> ordered;
    for (HWND h = ::GetTopWindow(nullptr); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (Win32Window* ours = windowOf(h); ours && ours->visible()) ordered.push_back(ours);
    // Drawing from the bottom up lets each higher window overwrite the ones it covers.
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        const Image shown = (*it)->picture();
        const Rect at = (*it)->bounds();
        // Cut-away parts of a window show what lies below it.
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const Point onScreen{at.left + x, at.top + y};
                // Pixels off the screen are skipped before the index is formed: for a window at
                // left -5, columns 0 to 4 would otherwise land at the end of the row above.
                if (!shown.opaque(x, y) || !Rect{0, 0, whole.width(), whole.height()}.contains(onScreen))
                    continue;
                whole.data()[onScreen.y * whole.width() + onScreen.x] = shown.data()[y * shown.width() + x];
            }
    }
    return whole;
}

} // namespace kv::winsys::win32

namespace kv::winsys {

std::unique_ptr<Desktop> makeDesktop() { return std::make_unique<win32::Win32Desktop>(); }

} // namespace kv::winsys
