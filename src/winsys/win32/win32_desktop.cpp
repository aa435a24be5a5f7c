#include "winsys/win32/win32_desktop.h"

#include "platform/win32/this_module.h"
#include "rtl/cp1251.h"
#include "winsys/win32/gdi_canvas.h"

#include <algorithm>
#include <utility>
#include <windowsx.h>

namespace kv::winsys::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"kv_winsys_window";
constexpr wchar_t kTimerClass[] = L"kv_winsys_timers";

shift_state current_shift() {
    shift_state state = shift::none;
    if (::GetKeyState(VK_SHIFT) < 0) state |= shift::shift;
    if (::GetKeyState(VK_CONTROL) < 0) state |= shift::ctrl;
    if (::GetKeyState(VK_MENU) < 0) state |= shift::alt;
    return state;
}

// The Windows-1251 byte of a UTF-16 character; '?' where the code page has none.
char to_cp1251(WPARAM character) {
    const auto unit = static_cast<char32_t>(character);
    for (int byte = 0; byte < 256; ++byte)
        if (cp1251::toUnicode(static_cast<char>(byte)) == unit) return static_cast<char>(byte);
    return '?';
}

LRESULT CALLBACK window_procedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);

void register_classes() {
    WNDCLASSEXW windows{};
    windows.cbSize = sizeof(windows);
    windows.lpfnWndProc = window_procedure;
    windows.hInstance = platform::win32::thisModule();
    windows.hCursor = ::LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)) /* the arrow */;
    windows.lpszClassName = kWindowClass;
    ::RegisterClassExW(&windows); // a second desktop finds it registered already
}

} // namespace

// A top-level window of the system. Its procedure finds it through the
// window's user data.
class win32_window final : public window {
public:
    win32_window(win32_desktop& owner_desktop, const window_options& options, window_events& events)
        : desktop_(owner_desktop), events_(events), border_(options.border) {
        const DWORD style = WS_POPUP | WS_CLIPCHILDREN |
                            (options.border == border::dialog ? WS_CAPTION | WS_SYSMENU | WS_DLGFRAME : 0);
        const DWORD extended = options.border == border::dialog ? WS_EX_DLGMODALFRAME : 0;
        HWND owner = options.owner ? static_cast<win32_window*>(options.owner)->handle_
                                   : reinterpret_cast<HWND>(owner_desktop.owner());
        const rect& r = options.bounds;
        handle_ =
            ::CreateWindowExW(extended, kWindowClass, to_utf16(options.caption).c_str(), style, r.left, r.top,
                              r.width(), r.height(), owner, nullptr, platform::win32::thisModule(), this);
    }
    ~win32_window() override {
        desktop_.forget(this);
        if (handle_) {
            ::SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
            ::DestroyWindow(handle_);
        }
    }

    void show(bool activate_it) override {
        ::ShowWindow(handle_, activate_it ? SW_SHOW : SW_SHOWNA);
        bring_to_top();
        if (activate_it) activate();
    }
    void hide() override { ::ShowWindow(handle_, SW_HIDE); }
    bool visible() const override { return ::IsWindowVisible(handle_) != FALSE; }

    void set_bounds(const rect& outer) override {
        ::SetWindowPos(handle_, nullptr, outer.left, outer.top, outer.width(), outer.height(),
                       SWP_NOZORDER | SWP_NOACTIVATE);
    }
    rect bounds() const override {
        RECT r{};
        ::GetWindowRect(handle_, &r);
        return {r.left, r.top, r.right, r.bottom};
    }
    size client_size() const override {
        RECT r{};
        ::GetClientRect(handle_, &r);
        return {r.right - r.left, r.bottom - r.top};
    }
    point client_to_screen(point client) const override {
        POINT p{client.x, client.y};
        ::ClientToScreen(handle_, &p);
        return {p.x, p.y};
    }

    void set_caption(std::string_view caption) override {
        ::SetWindowTextW(handle_, to_utf16(caption).c_str());
    }
    std::string caption() const override {
        const int length = ::GetWindowTextLengthW(handle_);
        std::wstring wide(static_cast<std::size_t>(length) + 1, L'\0');
        const int copied = ::GetWindowTextW(handle_, wide.data(), length + 1);
        std::string out;
        for (int i = 0; i < copied; ++i)
            out.push_back(to_cp1251(wide[static_cast<std::size_t>(i)]));
        return out;
    }

    void bring_to_top() override {
        ::SetWindowPos(handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    void activate() override {
        if (!visible() || !enabled()) return;
        ::SetForegroundWindow(handle_);
        ::SetActiveWindow(handle_);
    }
    bool active() const override { return ::GetActiveWindow() == handle_; }
    void set_focus() override { ::SetFocus(handle_); }

    void set_enabled(bool enabled) override { ::EnableWindow(handle_, enabled ? TRUE : FALSE); }
    bool enabled() const override { return ::IsWindowEnabled(handle_) != FALSE; }

    void set_region(const winsys::region& shape) override {
        region_ = shape;
        HRGN combined = nullptr;
        for (const rect& r : shape.rects) {
            HRGN part = ::CreateRectRgn(r.left, r.top, r.right, r.bottom);
            if (!combined) {
                combined = part;
                continue;
            }
            ::CombineRgn(combined, combined, part, RGN_OR);
            ::DeleteObject(part);
        }
        // The system owns the region from here on.
        ::SetWindowRgn(handle_, combined, TRUE);
    }
    winsys::region region() const override { return region_; }

    void invalidate() override { ::InvalidateRect(handle_, nullptr, FALSE); }
    void update() override { ::UpdateWindow(handle_); }

    image picture() override {
        const rect outer = bounds();
        image whole(outer.width(), outer.height(), colors::face);
        image client(client_size().width, client_size().height, colors::face);
        {
            win32::image_canvas surface(client, desktop_.dots_per_inch());
            events_.on_paint(surface);
        }
        {
            const point origin = client_to_screen({});
            win32::image_canvas surface(whole, desktop_.dots_per_inch());
            surface.draw_image({origin.x - outer.left, origin.y - outer.top}, client);
        }
        if (!region_.whole()) {
            for (int y = 0; y < whole.height(); ++y)
                for (int x = 0; x < whole.width(); ++x)
                    if (!region_.contains({x, y})) whole.data()[y * whole.width() + x] = 0;
        }
        return whole;
    }

    HWND handle() const { return handle_; }

    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
        switch (message) {
        case WM_ERASEBKGND:
            return 1;
        case WM_PAINT:
            paint();
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            events_.on_key_down({static_cast<int>(wparam), current_shift()});
            if (message == WM_SYSKEYDOWN) break; // Alt+F4 and the system menu stay the system's
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            events_.on_key_up({static_cast<int>(wparam), current_shift()});
            if (message == WM_SYSKEYUP) break;
            return 0;
        case WM_CHAR:
            events_.on_char(to_cp1251(wparam));
            return 0;
        case WM_SYSCHAR:
            events_.on_alt_char(to_cp1251(wparam));
            return 0;
        case WM_LBUTTONDOWN:
            events_.on_mouse_down(mouse(lparam, mouse_button::left));
            return 0;
        case WM_RBUTTONDOWN:
            events_.on_mouse_down(mouse(lparam, mouse_button::right));
            return 0;
        case WM_MBUTTONDOWN:
            events_.on_mouse_down(mouse(lparam, mouse_button::middle));
            return 0;
        case WM_LBUTTONUP:
            events_.on_mouse_up(mouse(lparam, mouse_button::left));
            return 0;
        case WM_RBUTTONUP:
            events_.on_mouse_up(mouse(lparam, mouse_button::right));
            return 0;
        case WM_MBUTTONUP:
            events_.on_mouse_up(mouse(lparam, mouse_button::middle));
            return 0;
        case WM_MOUSEMOVE:
            events_.on_mouse_move(mouse(lparam, mouse_button::left));
            return 0;
        case WM_ACTIVATE:
            events_.on_activate(LOWORD(wparam) != WA_INACTIVE);
            break;
        case WM_SETFOCUS:
            events_.on_focus(true);
            return 0;
        case WM_KILLFOCUS:
            events_.on_focus(false);
            return 0;
        case WM_CLOSE:
            events_.on_close_request();
            return 0;
        default:
            break;
        }
        return ::DefWindowProcW(handle_, message, wparam, lparam);
    }

private:
    static mouse_event mouse(LPARAM lparam, mouse_button button) {
        return {{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)}, button, current_shift()};
    }

    // Double-buffered: the client is drawn into memory and copied in one go.
    void paint() {
        PAINTSTRUCT ps{};
        HDC target = ::BeginPaint(handle_, &ps);
        const size client = client_size();
        HDC memory = ::CreateCompatibleDC(target);
        HBITMAP buffer =
            ::CreateCompatibleBitmap(target, std::max(client.width, 1), std::max(client.height, 1));
        HGDIOBJ previous = ::SelectObject(memory, buffer);
        {
            gdi_canvas surface(memory, desktop_.dots_per_inch());
            surface.fill_rect({0, 0, client.width, client.height}, colors::face);
            events_.on_paint(surface);
        }
        ::BitBlt(target, 0, 0, client.width, client.height, memory, 0, 0, SRCCOPY);
        ::SelectObject(memory, previous);
        ::DeleteObject(buffer);
        ::DeleteDC(memory);
        ::EndPaint(handle_, &ps);
    }

    win32_desktop& desktop_;
    window_events& events_;
    border border_;
    HWND handle_ = nullptr;
    winsys::region region_;
};

namespace {

win32_window* window_of(HWND handle) {
    if (!handle) return nullptr;
    if (::GetWindowLongPtrW(handle, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&window_procedure))
        return nullptr;
    return reinterpret_cast<win32_window*>(::GetWindowLongPtrW(handle, GWLP_USERDATA));
}

LRESULT CALLBACK window_procedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        ::SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* target = reinterpret_cast<win32_window*>(::GetWindowLongPtrW(handle, GWLP_USERDATA));
    // Messages of creation arrive before the window knows its handle.
    if (!target || target->handle() != handle) return ::DefWindowProcW(handle, message, wparam, lparam);
    return target->handle_message(message, wparam, lparam);
}

} // namespace

win32_desktop::win32_desktop() {
    register_classes();
    WNDCLASSEXW timers{};
    timers.cbSize = sizeof(timers);
    timers.lpfnWndProc = timer_procedure;
    timers.hInstance = platform::win32::thisModule();
    timers.lpszClassName = kTimerClass;
    ::RegisterClassExW(&timers);
    timer_window_ = ::CreateWindowExW(0, kTimerClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                      platform::win32::thisModule(), nullptr);
    ::SetWindowLongPtrW(timer_window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

win32_desktop::~win32_desktop() {
    for (const auto& [id, tick] : timers_)
        ::KillTimer(timer_window_, id);
    ::DestroyWindow(timer_window_);
}

screen_info win32_desktop::screen() const {
    return {::GetSystemMetrics(SM_CXSCREEN),
            ::GetSystemMetrics(SM_CYSCREEN),
            dots_per_inch(),
            ::GetSystemMetrics(SM_CXFIXEDFRAME),
            ::GetSystemMetrics(SM_CYFIXEDFRAME),
            ::GetSystemMetrics(SM_CYCAPTION)};
}

int win32_desktop::dots_per_inch() const {
    int dots = 96;
    if (HDC screen_dc = ::GetDC(nullptr)) {
        if (const int reported = ::GetDeviceCaps(screen_dc, LOGPIXELSX); reported > 0) dots = reported;
        ::ReleaseDC(nullptr, screen_dc);
    }
    return dots;
}

std::unique_ptr<window> win32_desktop::create_window(const window_options& options, window_events& events) {
    auto created = std::make_unique<win32_window>(*this, options, events);
    windows_.push_back(created.get());
    return created;
}

std::unique_ptr<canvas> win32_desktop::image_canvas(image& target) {
    return std::make_unique<win32::image_canvas>(target, dots_per_inch());
}

void win32_desktop::forget(win32_window* gone) { std::erase(windows_, gone); }

std::uintptr_t win32_desktop::set_owner(std::uintptr_t native_window) {
    const std::uintptr_t previous = std::exchange(owner_, native_window);
    // Windows owned by the previous owner follow the new one.
    for (win32_window* w : windows_) {
        if (::GetWindow(w->handle(), GW_OWNER) == reinterpret_cast<HWND>(previous))
            ::SetWindowLongPtrW(w->handle(), GWLP_HWNDPARENT, static_cast<LONG_PTR>(native_window));
    }
    return previous;
}

window* win32_desktop::active_window() const { return window_of(::GetActiveWindow()); }
window* win32_desktop::focus_window() const { return window_of(::GetFocus()); }

timer_id win32_desktop::start_timer(std::chrono::milliseconds interval, std::function<void()> tick) {
    const timer_id id = next_timer_id_++;
    timers_.emplace(id, std::move(tick));
    const auto period = static_cast<UINT>(std::max<std::chrono::milliseconds::rep>(interval.count(), 1));
    ::SetTimer(timer_window_, id, period, nullptr);
    return id;
}

void win32_desktop::stop_timer(timer_id timer) {
    if (timers_.erase(timer) != 0) ::KillTimer(timer_window_, timer);
}

LRESULT CALLBACK win32_desktop::timer_procedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_TIMER) {
        auto* self = reinterpret_cast<win32_desktop*>(::GetWindowLongPtrW(handle, GWLP_USERDATA));
        if (self) {
            const auto found = self->timers_.find(static_cast<timer_id>(wparam));
            if (found != self->timers_.end()) {
                // The tick may stop its own timer or run a nested loop.
                const std::function<void()> tick = found->second;
                tick();
            }
        }
        return 0;
    }
    return ::DefWindowProcW(handle, message, wparam, lparam);
}

loop_end win32_desktop::run_loop(const std::function<bool()>& done) {
    while (!done()) {
        MSG message{};
        const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // Leave the quit for the loops outside this one, too.
            ::PostQuitMessage(static_cast<int>(message.wParam));
            return loop_end::quit;
        }
        if (got == -1) return loop_end::starved;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    return loop_end::done;
}

image win32_desktop::picture() {
    const screen_info metrics = screen();
    image whole(metrics.width, metrics.height, colors::desktop);
    // Top-level windows come topmost first; ours are drawn bottom first.
    std::vector<win32_window*> ordered;
    for (HWND h = ::GetTopWindow(nullptr); h; h = ::GetWindow(h, GW_HWNDNEXT))
        if (win32_window* ours = window_of(h); ours && ours->visible()) ordered.push_back(ours);
    for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
        const image shown = (*it)->picture();
        const rect at = (*it)->bounds();
        // Cut-away parts of a window show what lies below it.
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const point on_screen{at.left + x, at.top + y};
                if (!shown.opaque(x, y) || !rect{0, 0, whole.width(), whole.height()}.contains(on_screen))
                    continue;
                whole.data()[on_screen.y * whole.width() + on_screen.x] = shown.data()[y * shown.width() + x];
            }
    }
    return whole;
}

} // namespace kv::winsys::win32

namespace kv::winsys {

std::unique_ptr<desktop> make_desktop() { return std::make_unique<win32::win32_desktop>(); }

} // namespace kv::winsys
