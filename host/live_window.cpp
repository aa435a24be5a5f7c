#include "host/live_window.h"

#include "host/module_screen.h"
#include "host/scenario_steps.h"

#include <SDL.h>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv::host {
namespace {

// Without a scenario the person starts at a new order's window.
constexpr std::string_view kStart = "init\ncreate order\nsend order ShowForm 0\n";
constexpr char kTitle[] = "pt-host live";
// How long the window waits for the person before it shows the screen anew
// and the screen's timers catch up with the time gone by.
constexpr int kFrameMs = 40;
constexpr int kDefaultWidth = 1280;
constexpr int kDefaultHeight = 1024;

struct KeyName {
    SDL_Keycode Code;
    std::string_view Name;
};

// The keys that type nothing, by the names the steps give them.
constexpr KeyName kKeys[] = {
    {SDLK_TAB, "Tab"},        {SDLK_RETURN, "Enter"},     {SDLK_KP_ENTER, "Enter"}, {SDLK_ESCAPE, "Esc"},
    {SDLK_BACKSPACE, "Back"}, {SDLK_SPACE, "Space"},      {SDLK_PAGEUP, "PgUp"},    {SDLK_PAGEDOWN, "PgDn"},
    {SDLK_HOME, "Home"},      {SDLK_END, "End"},          {SDLK_INSERT, "Ins"},     {SDLK_DELETE, "Del"},
    {SDLK_UP, "Up"},          {SDLK_DOWN, "Down"},        {SDLK_LEFT, "Left"},      {SDLK_RIGHT, "Right"},
    {SDLK_PAUSE, "Pause"},    {SDLK_APPLICATION, "Apps"},
};

std::string Modifiers(Uint16 held) {
    std::string text;
    if (held & KMOD_CTRL) text += "Ctrl+";
    if (held & KMOD_ALT) text += "Alt+";
    if (held & KMOD_SHIFT) text += "Shift+";
    return text;
}

bool IsLetterOrDigit(SDL_Keycode key) {
    return (key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9);
}

// A key of the keyboard's layout (Cyrillic too: SDL names a key by the
// character it types) in UTF-8, as the steps write it.
std::string Utf8Of(SDL_Keycode key) {
    const auto code = static_cast<std::uint32_t>(key);
    if (code < 0x80) return std::string(1, static_cast<char>(code));
    if (code < 0x800) return {static_cast<char>(0xC0 | (code >> 6)), static_cast<char>(0x80 | (code & 0x3F))};
    return {static_cast<char>(0xE0 | (code >> 12)), static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
            static_cast<char>(0x80 | (code & 0x3F))};
}

// The step a key stands for; nothing for a key whose text comes as text.
std::optional<std::string> KeyStep(const SDL_Keysym& key) {
    for (const KeyName& named : kKeys)
        if (named.Code == key.sym) return "press " + Modifiers(key.mod) + std::string(named.Name);
    if (key.sym >= SDLK_F1 && key.sym <= SDLK_F12)
        return "press " + Modifiers(key.mod) + "F" + std::to_string(key.sym - SDLK_F1 + 1);
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    // Alt with a character is a hot key, as the operator types it.
    const bool typesOne = key.sym > ' ' && key.sym < 0x10000 && (key.sym & SDLK_SCANCODE_MASK) == 0;
    if (alt && !ctrl && typesOne) return "alt " + Utf8Of(key.sym);
    if (!IsLetterOrDigit(key.sym) || !ctrl) return std::nullopt;
    const char typed = static_cast<char>(key.sym);
    return "press " + Modifiers(key.mod) + static_cast<char>(typed >= 'a' ? typed - 'a' + 'A' : typed);
}

class LiveWindow final : public StepSource {
public:
    LiveWindow(std::vector<ScenarioLine> script, std::ostream& errors)
        : Script(std::move(script)), Errors(errors), Number(Script.empty() ? 0 : Script.back().Number) {}
    ~LiveWindow() override {
        if (Texture) SDL_DestroyTexture(Texture);
        if (Renderer) SDL_DestroyRenderer(Renderer);
        if (Window) SDL_DestroyWindow(Window);
        if (Started) SDL_Quit();
    }
    LiveWindow(const LiveWindow&) = delete;
    LiveWindow& operator=(const LiveWindow&) = delete;

    bool Open() {
        Started = SDL_Init(SDL_INIT_VIDEO) == 0;
        if (Started)
            Window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kDefaultWidth,
                                      kDefaultHeight, 0);
        if (Window) Renderer = SDL_CreateRenderer(Window, -1, 0);
        if (!Renderer) {
            Errors << "pt-host: no window on this desktop: " << SDL_GetError() << '\n';
            return false;
        }
        SDL_StartTextInput();
        LastTick = std::chrono::steady_clock::now();
        return true;
    }

    // The scenario's lines first, then the person's.
    std::optional<ScenarioLine> NextStep() override {
        if (Next < Script.size()) return Script[Next++];
        while (const auto typed = WaitForPerson()) {
            std::vector<ScenarioLine> parsed = ParseScenario(*typed);
            if (parsed.empty()) continue;
            parsed.front().Number = ++Number;
            return parsed.front();
        }
        return std::nullopt;
    }

    void StepFailed(const ScenarioFailure& failure) override {
        Errors << "line " << failure.Line << ": " << failure.Message << '\n';
        AllRan = false;
    }

    bool EveryStepRan() const { return AllRan; }

private:
    // The next step's text, showing the screen meanwhile; nothing once the
    // window is closed.
    std::optional<std::string> WaitForPerson() {
        while (!Closed) {
            if (const auto changed = CatchUp()) return changed;
            Show();
            SDL_Event event{};
            if (!SDL_WaitEventTimeout(&event, kFrameMs)) continue;
            if (auto step = StepOf(event)) return step;
        }
        return std::nullopt;
    }

    std::optional<std::string> StepOf(const SDL_Event& event) {
        switch (event.type) {
        case SDL_QUIT:
            Closed = true;
            return std::nullopt;
        case SDL_KEYDOWN:
            return KeyStep(event.key.keysym);
        case SDL_TEXTINPUT: {
            const std::string text = event.text.text;
            // Blanks come as the key they are.
            if (text.find_first_not_of(' ') == std::string::npos) return std::nullopt;
            return "type " + text;
        }
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT && event.button.button != SDL_BUTTON_RIGHT)
                return std::nullopt;
            return "click " + std::to_string(event.button.x) + " " + std::to_string(event.button.y) +
                   (event.button.button == SDL_BUTTON_RIGHT ? " right" : "");
        default:
            return std::nullopt;
        }
    }

    // The screen's timers run with the time gone by. A window they close (a
    // question's countdown) is a moment the transcript shows, and the loop
    // that waited in it must see it closed: the windows left are the step.
    std::optional<std::string> CatchUp() {
        const auto now = std::chrono::steady_clock::now();
        const auto gone = std::chrono::duration_cast<std::chrono::milliseconds>(now - LastTick).count();
        LastTick = now;
        const KvScreenLink* screen = ModuleScreen();
        if (!screen || gone <= 0) return std::nullopt;
        const std::size_t before = ScreenWindows(*screen).size();
        screen->advance(screen->screen, gone);
        if (ModuleScreen() && ScreenWindows(*screen).size() != before) return "windows";
        return std::nullopt;
    }

    void Show() {
        const KvScreenLink* screen = ModuleScreen();
        SDL_SetRenderDrawColor(Renderer, 0x3A, 0x6E, 0xA5, 0xFF);
        SDL_RenderClear(Renderer);
        if (screen && screen->copyPicture && screen->screenSize) {
            std::int32_t width = 0, height = 0;
            screen->screenSize(screen->screen, &width, &height);
            if (width > 0 && height > 0 && Fit(width, height) &&
                screen->copyPicture(screen->screen, Pixels.data(), width, height)) {
                SDL_UpdateTexture(Texture, nullptr, Pixels.data(), width * 4);
                SDL_RenderCopy(Renderer, Texture, nullptr, nullptr);
            }
        }
        SDL_RenderPresent(Renderer);
    }

    // The window, its texture and the pixels' room at the screen's size.
    bool Fit(std::int32_t width, std::int32_t height) {
        if (Texture && width == Width && height == Height) return true;
        if (Texture) SDL_DestroyTexture(Texture);
        Texture =
            SDL_CreateTexture(Renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
        Width = width;
        Height = height;
        Pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        SDL_SetWindowSize(Window, width, height);
        return Texture != nullptr;
    }

    std::vector<ScenarioLine> Script;
    std::size_t Next = 0;
    std::ostream& Errors;
    int Number;
    bool AllRan = true;
    bool Started = false;
    bool Closed = false;
    SDL_Window* Window = nullptr;
    SDL_Renderer* Renderer = nullptr;
    SDL_Texture* Texture = nullptr;
    std::int32_t Width = 0, Height = 0;
    std::vector<std::uint32_t> Pixels;
    std::chrono::steady_clock::time_point LastTick;
};

} // namespace

bool RunLive(ScenarioRunner& runner, std::string_view script, std::ostream& errors) {
    std::vector<ScenarioLine> lines = ParseScenario(script.empty() ? kStart : script);
    for (const ScenarioLine& line : lines)
        if (const auto error = CheckStep(line)) {
            errors << "line " << line.Number << ": " << *error << '\n';
            return false;
        }
    LiveWindow live(std::move(lines), errors);
    if (!live.Open()) return false;
    runner.SetStepSource(&live);
    while (const auto step = live.NextStep())
        if (const auto failure = runner.Step(*step)) live.StepFailed(*failure);
    runner.Finish();
    runner.SetStepSource(nullptr);
    return live.EveryStepRan();
}

} // namespace kv::host
