// The module's real windows on Windows, worked as a keyboard and a mouse work
// them. The module is loaded into this program and makes its windows in its
// thread, so they live on this thread's message queue. Input is not handed to
// a window: each message waits, as in the system's input queue, until the
// loop that runs (this program's, or the module's own under one of its modal
// windows) has handled what it had, painting included, and only then goes to
// the window that has the focus at that moment, or that is under the mouse.
#include "host/module_screen.h"
#include "host/png_encoder.h"
#include "winsys/keys.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>
#include <string_view>
#include <tuple>
#include <vector>
#include <windows.h>

namespace kv::host {
namespace {

using winsys::ShiftState;
namespace shift = winsys::shift;

// A timer's message comes when the queue holds nothing else: the moment the
// next input message is taken.
constexpr UINT kInputSlotPeriod = USER_TIMER_MINIMUM;
// A modal window of the module waiting for keys with no program's steps to
// give them would wait for ever; beyond the module's own countdowns it is the
// script's fault, and the run ends saying so.
constexpr DWORD kLongestWaitForInput = 30'000;
// The exit status of a run whose scenario leaves a window that cannot close.
constexpr UINT kExitScenarioFailed = 2;
// The module's timers run on the system's clock: the scenario's clock moving
// on lets those due within it tick, waiting up to this long in real time.
constexpr DWORD kLongestRealWait = 15'000;
// The key-message bits of lParam beyond the repeat count and scan code.
constexpr std::uint32_t kExtendedKey = 1u << 24;
constexpr std::uint32_t kAltContext = 1u << 29;
constexpr std::uint32_t kReleased = 3u << 30; // was down, goes up
// Client mouse messages lie this far above their non-client twins.
constexpr UINT kNonClientOffset = WM_LBUTTONDOWN - WM_NCLBUTTONDOWN;
constexpr UINT kButtonStride = WM_RBUTTONDOWN - WM_LBUTTONDOWN;
constexpr std::int32_t kMouseDown = 0;
constexpr std::int32_t kMouseMove = 2;

struct KeyMessages {
    UINT Down, Character, Up;
};
constexpr KeyMessages kPlainKey{WM_KEYDOWN, WM_CHAR, WM_KEYUP};
constexpr KeyMessages kSystemKey{WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP};

enum class Target {
    Focus,     // keys go to the focus when they come
    KeyWindow, // the character made of a key-down goes where the key-down went
    Mouse,     // the window under the point, or the one holding the mouse
};

struct Input {
    Target To = Target::Focus;
    UINT Message = 0;
    WPARAM Key = 0; // virtual key or character
    std::uint32_t Flags = 0;
    ShiftState Held = shift::kNone;
    std::int32_t MouseKind = 0, Button = 0;
    POINT Screen{};
};

constexpr wchar_t kHostWindowClass[] = L"kv_pt_host";
constexpr RECT kHostWindowPlace{0, 0, 480, 320};

// The workstation's main window, the owner of the module's windows and
// behind them; none of the module's.
HWND MakeHostWindow() {
    HINSTANCE program = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windows{};
    windows.cbSize = sizeof(windows);
    windows.lpfnWndProc = ::DefWindowProcW;
    windows.hInstance = program;
    windows.hCursor = ::LoadCursorA(nullptr, IDC_ARROW);
    windows.hbrBackground = ::GetSysColorBrush(COLOR_APPWORKSPACE);
    windows.lpszClassName = kHostWindowClass;
    ::RegisterClassExW(&windows);
    const RECT& r = kHostWindowPlace;
    return ::CreateWindowExW(0, kHostWindowClass, L"pt-host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, nullptr, nullptr, program, nullptr);
}

HWND TheHostWindow() {
    static HWND window = MakeHostWindow();
    return window;
}

bool IsKeyDown(UINT message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }
bool IsKeyUp(UINT message) { return message == WM_KEYUP || message == WM_SYSKEYUP; }
bool IsCharacter(UINT message) {
    return message == WM_CHAR || message == WM_SYSCHAR || message == WM_DEADCHAR || message == WM_SYSDEADCHAR;
}

bool IsExtendedKey(WPARAM key) {
    return (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT || key == VK_DELETE || key == VK_APPS;
}

wchar_t FromCp1251(char typed) {
    wchar_t wide = 0;
    ::MultiByteToWideChar(1251, 0, &typed, 1, &wide, 1);
    return wide;
}

LPARAM PointParam(POINT at) { return MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)); }

class RealScreen {
public:
    void PressKey(int key, ShiftState held) {
        const auto vk = static_cast<WPARAM>(key);
        const UINT scan = ::MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
        // The character the system's keyboard layout makes of the key.
        BYTE state[256] = {};
        HoldIn(state, held, 0);
        wchar_t made[4] = {};
        const bool typesOne = ::ToUnicode(static_cast<UINT>(key), scan, state, made, 4, 0) == 1;
        QueueKey(vk, typesOne ? std::optional<wchar_t>(made[0]) : std::nullopt, held);
    }

    // The keys of the layout for the characters it has; the others come as
    // the system's Unicode input does, on the packet key.
    void Type(std::string_view text, ShiftState alsoHeld = shift::kNone) {
        for (const char c : text) {
            const wchar_t typed = FromCp1251(c);
            const SHORT found = ::VkKeyScanW(typed);
            if (found == -1) {
                QueueKey(VK_PACKET, typed, alsoHeld);
                continue;
            }
            const unsigned needs = static_cast<unsigned>(found) >> 8;
            const ShiftState held = ((needs & 1) ? shift::kShift : 0) | ((needs & 2) ? shift::kCtrl : 0) |
                                    ((needs & 4) ? shift::kAlt : 0) | alsoHeld;
            QueueKey(static_cast<WPARAM>(found & 0xFF), typed, held);
        }
    }

    void Mouse(std::int32_t kind, POINT at, std::int32_t button) {
        Input input;
        input.To = Target::Mouse;
        input.MouseKind = kind;
        input.Button = button;
        input.Screen = at;
        FQueue.push_back(input);
    }

    // Runs this program's loop until every queued message has been taken and
    // handled, and what handling it left. A modal window's loop waiting on
    // the program's next step takes what the step queued itself.
    void Deliver() {
        if (FAsking) return;
        if (!FQueue.empty()) {
            TakeInputSlots();
            MSG message{};
            while (!FQueue.empty()) {
                const BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
                if (got <= 0) {
                    // Left for the loops outside this one.
                    if (got == 0) ::PostQuitMessage(static_cast<int>(message.wParam));
                    FQueue.clear();
                    break;
                }
                if (IsIdleSlot(message)) continue;
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
            FIdleSince = 0;
            Settle();
            Hold(shift::kNone, 0);
        }
        Settle();
    }

    void SetInputSource(InputSource next, void* context) {
        FNext = next;
        FContext = context;
        if (next) TakeInputSlots();
    }

    void Advance(std::int64_t milliseconds) {
        const auto wait = static_cast<DWORD>(std::clamp<std::int64_t>(milliseconds, 0, kLongestRealWait));
        const DWORD start = ::GetTickCount();
        for (;;) {
            MSG message{};
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_QUIT) {
                    ::PostQuitMessage(static_cast<int>(message.wParam));
                    return;
                }
                if (IsIdleSlot(message)) continue;
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
            const DWORD spent = ::GetTickCount() - start;
            if (spent >= wait) return;
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, wait - spent, QS_ALLINPUT);
        }
    }

    // The screen as the system drew it, through its device context; where
    // there is no screen to copy (Wine's null display driver), the windows'
    // own, bottom first, on the desktop's colour.
    bool SavePicture(const char* path) {
        Settle();
        const int width = ::GetSystemMetrics(SM_CXSCREEN);
        const int height = ::GetSystemMetrics(SM_CYSCREEN);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height; // top row first
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        HDC screen = ::GetDC(nullptr);
        HDC memory = ::CreateCompatibleDC(screen);
        void* bits = nullptr;
        HBITMAP picture = ::CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bool written = false;
        if (picture && bits) {
            HGDIOBJ before = ::SelectObject(memory, picture);
            if (!::BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY | CAPTUREBLT))
                DrawWindows(memory, RECT{0, 0, width, height});
            ::GdiFlush();
            // Blue, green, red and a byte unused: 0x00RRGGBB once the last is cleared.
            const auto* first = static_cast<const std::uint32_t*>(bits);
            std::vector<std::uint32_t> pixels(first, first + static_cast<std::size_t>(width) *
                                                                 static_cast<std::size_t>(height));
            for (std::uint32_t& pixel : pixels)
                pixel &= 0x00FFFFFF;
            written = WritePngFile(path, static_cast<std::uint32_t>(width),
                                   static_cast<std::uint32_t>(height), pixels);
            ::SelectObject(memory, before);
            ::DeleteObject(picture);
        }
        ::DeleteDC(memory);
        ::ReleaseDC(nullptr, screen);
        return written;
    }

    // Each visible window of this program, in the shape it has.
    static void DrawWindows(HDC target, const RECT& whole) {
        ::FillRect(target, &whole, ::GetSysColorBrush(COLOR_DESKTOP));
        std::vector<HWND> stacked;
        for (HWND window = ::GetTopWindow(nullptr); window; window = ::GetWindow(window, GW_HWNDNEXT))
            if (::IsWindowVisible(window) &&
                ::GetWindowThreadProcessId(window, nullptr) == ::GetCurrentThreadId())
                stacked.push_back(window);
        for (auto it = stacked.rbegin(); it != stacked.rend(); ++it) {
            RECT place{};
            ::GetWindowRect(*it, &place);
            HRGN shape = ::CreateRectRgn(0, 0, 0, 0);
            if (::GetWindowRgn(*it, shape) != ERROR) {
                ::OffsetRgn(shape, place.left, place.top);
                ::SelectClipRgn(target, shape);
            }
            HDC drawn = ::GetWindowDC(*it);
            ::BitBlt(target, place.left, place.top, place.right - place.left, place.bottom - place.top, drawn,
                     0, 0, SRCCOPY);
            ::ReleaseDC(*it, drawn);
            ::SelectClipRgn(target, nullptr);
            ::DeleteObject(shape);
        }
    }

    // The visible top-level windows of this thread, which are the module's:
    // the system lists them topmost first.
    static std::vector<HWND> Windows() {
        std::vector<HWND> shown;
        ::EnumThreadWindows(::GetCurrentThreadId(), AddIfVisible, reinterpret_cast<LPARAM>(&shown));
        return shown;
    }

private:
    // The hook procedure has no context of its own: it finds the one screen
    // of this thread through this.
    friend RealScreen& TheScreen();

    static LRESULT CALLBACK OnMessageTaken(int code, WPARAM removal, LPARAM taken);
    static VOID CALLBACK OnIdleSlot(HWND, UINT, UINT_PTR, DWORD);

    // The slots input goes in through, from now on: a timer whose messages a
    // loop takes when it has nothing else, and the hook that puts the next
    // input in their place. A slot no input takes is the loop's idle moment:
    // this program's own loops pass it by; a loop of the module's dispatches
    // it, and the program's next step runs there (OnIdleSlot).
    void TakeInputSlots() {
        if (FSlot) return;
        ::SetWindowsHookExW(WH_GETMESSAGE, OnMessageTaken, nullptr, ::GetCurrentThreadId());
        FSlot = ::SetTimer(nullptr, 0, kInputSlotPeriod, OnIdleSlot);
    }

    bool IsIdleSlot(const MSG& message) const {
        return FSlot && !message.hwnd && message.message == WM_TIMER && message.wParam == FSlot;
    }

    // A modal window of the module has handled all it had.
    void Idle() {
        if (!FQueue.empty() || FAsking) return;
        if (!FNext) return WatchIdle();
        Hold(shift::kNone, 0);
        ++FAsking;
        const bool more = FNext(FContext) != 0;
        --FAsking;
        FIdleSince = 0;
        if (more) return;
        std::fflush(stdout);
        std::fputs("pt-host: a window of the module stays open with no input left to close it\n", stderr);
        ::ExitProcess(kExitScenarioFailed);
    }
    static BOOL CALLBACK AddIfVisible(HWND window, LPARAM shown) {
        if (::IsWindowVisible(window) && window != TheHostWindow())
            reinterpret_cast<std::vector<HWND>*>(shown)->push_back(window);
        return TRUE;
    }

    void QueueKey(WPARAM key, std::optional<wchar_t> typed, ShiftState held) {
        // Alt without Ctrl (which with it makes AltGr) makes system keys.
        const bool system = (held & shift::kAlt) && !(held & shift::kCtrl);
        // The packet key carries its character where the scan code goes.
        const UINT scan =
            key == VK_PACKET && typed ? *typed : ::MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
        const std::uint32_t flags = 1 | (scan << 16) | (IsExtendedKey(key) ? kExtendedKey : 0) |
                                    ((held & shift::kAlt) ? kAltContext : 0);
        const KeyMessages& messages = system ? kSystemKey : kPlainKey;
        FQueue.push_back({Target::Focus, messages.Down, key, flags, held});
        if (typed) FQueue.push_back({Target::KeyWindow, messages.Character, *typed, flags, held});
        FQueue.push_back({Target::Focus, messages.Up, key, flags | kReleased, held});
    }

    // Called as a loop takes a message off the queue.
    void Take(MSG& message) {
        if (IsIdleSlot(message)) {
            if (FQueue.empty()) return;
            FIdleSince = 0;
            const Input input = FQueue.front();
            FQueue.pop_front();
            if (!Resolve(input, message)) message = MSG{};
            return;
        }
        // The loops translate key-downs as a host's loop does; the character
        // the script gave comes in its place, so a layout without it (Cyrillic
        // on a Latin keyboard) types it all the same.
        if (FKeyHeld && IsCharacter(message.message)) message = MSG{};
    }

    bool Resolve(const Input& input, MSG& message) {
        if (input.To == Target::Mouse) return ResolveMouse(input, message);
        HWND target = input.To == Target::KeyWindow ? FKeyWindow : ::GetFocus();
        if (!target) target = ::GetActiveWindow();
        if (!target || !::IsWindow(target)) return false;
        if (IsKeyDown(input.Message)) FKeyWindow = target;
        FKeyHeld = !IsKeyUp(input.Message);
        Hold(input.Held, IsKeyDown(input.Message) ? input.Key : FKeyHeld ? FHeldKey : 0);
        message.hwnd = target;
        message.message = input.Message;
        message.wParam = input.Key;
        message.lParam = static_cast<LPARAM>(input.Flags);
        return true;
    }

    bool ResolveMouse(const Input& input, MSG& message) {
        HWND held = ::GetCapture();
        HWND target = held ? held : ::WindowFromPoint(input.Screen);
        if (!target || ::GetWindowThreadProcessId(target, nullptr) != ::GetCurrentThreadId() ||
            !::IsWindowEnabled(target))
            return false;
        const LRESULT hit =
            held ? HTCLIENT : ::SendMessageW(target, WM_NCHITTEST, 0, PointParam(input.Screen));
        const UINT button = static_cast<UINT>(input.Button) * kButtonStride;
        const UINT client = input.MouseKind == kMouseMove   ? WM_MOUSEMOVE
                            : input.MouseKind == kMouseDown ? WM_LBUTTONDOWN + button
                                                            : WM_LBUTTONUP + button;
        if (input.MouseKind == kMouseDown && !Activate(target, hit, client)) return false;
        POINT at = input.Screen;
        if (hit == HTCLIENT) ::ScreenToClient(target, &at);
        message.hwnd = target;
        message.message = hit == HTCLIENT ? client : client - kNonClientOffset;
        const WPARAM pressed = input.MouseKind == kMouseDown ? (input.Button ? MK_RBUTTON : MK_LBUTTON) : 0;
        message.wParam = hit == HTCLIENT ? pressed : static_cast<WPARAM>(hit);
        message.lParam = PointParam(at);
        return true;
    }

    // A press on a window that is not active activates it first, unless the
    // window asks otherwise; it may also ask that the press go no further.
    static bool Activate(HWND target, LRESULT hit, UINT press) {
        HWND top = ::GetAncestor(target, GA_ROOT);
        if (top == ::GetActiveWindow()) return true;
        const LRESULT answer = ::SendMessageW(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                              MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(press)));
        if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) ::SetActiveWindow(top);
        return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
    }

    void WatchIdle() {
        const DWORD now = ::GetTickCount();
        if (!FIdleSince) FIdleSince = now;
        if (now - FIdleSince < kLongestWaitForInput) return;
        std::fflush(stdout);
        std::fputs("pt-host: a window of the module waits for input the step does not give\n", stderr);
        ::ExitProcess(1);
    }

    // The thread's keyboard state, which the windows read, shows the shift
    // keys of the input and the key down while it lasts. The shift keys' own
    // messages are not sent: Alt's would start the system's menu mode.
    static void HoldIn(BYTE (&keys)[256], ShiftState held, WPARAM down) {
        const auto set = [&keys](int key, bool pressed) { keys[key] = pressed ? 0x80 : 0; };
        for (const auto& [bit, left, both] : {std::tuple{shift::kShift, VK_LSHIFT, VK_SHIFT},
                                              std::tuple{shift::kCtrl, VK_LCONTROL, VK_CONTROL},
                                              std::tuple{shift::kAlt, VK_LMENU, VK_MENU}}) {
            set(left, (held & bit) != 0);
            set(both, (held & bit) != 0);
        }
        if (down && down < 256) set(static_cast<int>(down), true);
    }

    void Hold(ShiftState held, WPARAM down) {
        BYTE keys[256] = {};
        ::GetKeyboardState(keys);
        if (FHeldKey) keys[FHeldKey] = 0;
        HoldIn(keys, held, down);
        FHeldKey = down < 256 ? static_cast<BYTE>(down) : 0;
        ::SetKeyboardState(keys);
    }

    // What handling the input left, but the timers, which wait for the
    // scenario's clock as they do on the headless desktop.
    static void Settle() {
        MSG message{};
        const auto next = [&message] {
            return ::PeekMessageW(&message, nullptr, 0, WM_TIMER - 1, PM_REMOVE) ||
                   ::PeekMessageW(&message, nullptr, WM_TIMER + 1, ~UINT{0}, PM_REMOVE);
        };
        while (next()) {
            if (message.message == WM_QUIT) {
                ::PostQuitMessage(static_cast<int>(message.wParam));
                return;
            }
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }

    std::deque<Input> FQueue;
    UINT_PTR FSlot = 0;
    InputSource FNext = nullptr;
    void* FContext = nullptr;
    int FAsking = 0;
    DWORD FIdleSince = 0;
    HWND FKeyWindow = nullptr;
    bool FKeyHeld = false;
    BYTE FHeldKey = 0;
};

RealScreen& TheScreen() {
    static RealScreen screen;
    return screen;
}

LRESULT CALLBACK RealScreen::OnMessageTaken(int code, WPARAM removal, LPARAM taken) {
    if (code == HC_ACTION && removal == PM_REMOVE) TheScreen().Take(*reinterpret_cast<MSG*>(taken));
    return ::CallNextHookEx(nullptr, code, removal, taken);
}

VOID CALLBACK RealScreen::OnIdleSlot(HWND, UINT, UINT_PTR, DWORD) { TheScreen().Idle(); }

RealScreen& Of(void* screen) { return *static_cast<RealScreen*>(screen); }

// The module's active window answers for its focus; the host's, or none, for nothing.
std::int32_t FocusNameOf(char* name, std::uint32_t capacity) {
    static const UINT kQuestion = ::RegisterWindowMessageA(winsys::kFocusNameMessage);
    HWND active = ::GetActiveWindow();
    if (!active || active == TheHostWindow()) return 0;
    return ::SendMessageW(active, kQuestion, capacity, reinterpret_cast<LPARAM>(name)) == 1 ? 1 : 0;
}

std::int32_t WindowInfo(std::int32_t index, char* caption, std::uint32_t capacity, std::int32_t* bounds) {
    const std::vector<HWND> shown = RealScreen::Windows();
    if (index < 0 || static_cast<std::size_t>(index) >= shown.size()) return 0;
    HWND window = shown[static_cast<std::size_t>(index)];
    wchar_t text[256] = {};
    ::GetWindowTextW(window, text, 256);
    if (capacity > 0) {
        const int length =
            ::WideCharToMultiByte(1251, 0, text, -1, caption, static_cast<int>(capacity), nullptr, nullptr);
        caption[length > 0 ? static_cast<std::uint32_t>(length) - 1 : capacity - 1] = '\0';
    }
    RECT place{};
    ::GetWindowRect(window, &place);
    const std::int32_t corners[] = {place.left, place.top, place.right, place.bottom};
    std::copy(std::begin(corners), std::end(corners), bounds);
    return 1;
}

const KvScreenLink& Link() {
    static const KvScreenLink link{
        sizeof(KvScreenLink),
        &TheScreen(),
        [](void* screen, std::int32_t key, std::uint32_t held) { Of(screen).PressKey(key, held); },
        [](void* screen, const char* text, std::uint32_t length) {
            Of(screen).Type({text, length});
        },
        [](void* screen, char typed) {
            Of(screen).Type({&typed, 1}, shift::kAlt);
        },
        [](void* screen, std::int32_t kind, std::int32_t x, std::int32_t y, std::int32_t button) {
            Of(screen).Mouse(kind, POINT{x, y}, button);
        },
        [](void* screen) { Of(screen).Deliver(); },
        [](void* screen, std::int64_t milliseconds) { Of(screen).Advance(milliseconds); },
        // The module's clock is the system's.
        [](void*, double) {},
        [](void* screen, const char* path) -> std::int32_t { return Of(screen).SavePicture(path) ? 1 : 0; },
        [](void*) { return static_cast<std::int32_t>(RealScreen::Windows().size()); },
        [](void*, std::int32_t index, char* caption, std::uint32_t capacity, std::int32_t* bounds) {
            return WindowInfo(index, caption, capacity, bounds);
        },
        [](void* screen, std::int32_t (*next)(void*), void* context) {
            Of(screen).SetInputSource(next, context);
        },
        [](void*, char* name, std::uint32_t capacity) { return FocusNameOf(name, capacity); },
        // The system shows these windows itself.
        nullptr,
        nullptr,
    };
    return link;
}

} // namespace

std::uint32_t HostWindow() {
    // Window handles keep to 32 bits on 64-bit Windows too, so that 32-bit programs can share them.
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(TheHostWindow()));
}

const KvScreenLink* ModuleScreen() { return RealScreen::Windows().empty() ? nullptr : &Link(); }

void SetInputSource(InputSource next, void* context) { TheScreen().SetInputSource(next, context); }

} // namespace kv::host
