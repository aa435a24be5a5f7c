// Operator input: what a person does at the module's window, played on the
// screen the module hands pt-host where the system has none.
#include "host/module_screen.h"
#include "host/operator_keys.h"
#include "host/scenario_runner.h"
#include "host/scenario_steps.h"
#include "rtl/cp1251.h"

#include <algorithm>

namespace kv::host {

namespace {
constexpr std::string_view kNoScreen = "the module shows no windows on this screen";
constexpr std::int32_t kMouseDown = 0;
constexpr std::int32_t kMouseUp = 1;
} // namespace

// Does nothing without a screen or while Clock is empty, so the module's own time stands until a
// step has set the host's clock.
void ScenarioRunner::SyncScreenClock() {
    const KvScreenLink* screen = ModuleScreen();
    if (screen && Clock) screen->setTime(screen->screen, *Clock);
}

// Windows and picture only look at the screen and return early. The other commands queue input and
// fall through to the single deliver call at the end.
std::optional<std::string> ScenarioRunner::OperatorStep(const ScenarioLine& line) {
    const KvScreenLink* screen = ModuleScreen();
    if (!screen) return std::string(kNoScreen);
    const std::string& command = line.Command();
    if (command == "windows") return ShowWindows();
    if (command == "picture") {
        if (!screen->savePicture(screen->screen, line.Words[1].c_str()))
            return "the picture could not be written to " + line.Words[1];
        Out << "  picture " << line.Words[1] << '\n';
        return std::nullopt;
    }
    if (command == "press") {
        for (std::size_t i = 1; i <= line.ArgCount(); ++i) {
            // Dereferenced without a test: the word must be known to parse, and Step runs
            // CheckStep before Execute gets here.
            const KeyChord chord = *ParseKeyChord(line.Words[i]);
            screen->pressKey(screen->screen, chord.Key, chord.Shift);
        }
    } else if (command == "type") {
        const std::string text = cp1251::fromUtf8(line.RestAfter(1));
        screen->type(screen->screen, text.data(), static_cast<std::uint32_t>(text.size()));
    } else if (command == "alt") {
        // Windows-1251 has one byte per character, so front() is the whole first character; the
        // rest of the word is ignored.
        screen->typeAlt(screen->screen, cp1251::fromUtf8(line.Words[1]).front());
    } else {
        const std::int32_t x = *ParseInt(line.Words[1]);
        const std::int32_t y = *ParseInt(line.Words[2]);
        // The presence of a third argument selects button 1, whatever the word says.
        const std::int32_t button = line.ArgCount() == 3 ? 1 : 0;
        screen->mouse(screen->screen, kMouseDown, x, y, button);
        screen->mouse(screen->screen, kMouseUp, x, y, button);
    }
    // Called once per step, after the last key or click, so several chords on one press line are
    // delivered together.
    screen->deliver(screen->screen);
    return std::nullopt;
}

std::optional<std::string> ScenarioRunner::ShowWindows() {
    // The dereference is covered by OperatorStep, which has already returned when there is no
    // screen.
    const std::vector<ScreenWindow> windows = ScreenWindows(*ModuleScreen());
    if (windows.empty()) Out << "  no window shown\n";
    for (const ScreenWindow& window : windows)
        Out << "  window \"" << cp1251::toUtf8(window.Caption) << "\" at (" << window.Left << ", "
            << window.Top << ")-(" << window.Right << ", " << window.Bottom << ")\n";
    return std::nullopt;
}

namespace {

std::string CaptionsText(const std::vector<ScreenWindow>& windows) {
    if (windows.empty()) return "no window";
    std::string text;
    for (const ScreenWindow& window : windows)
        text += (text.empty() ? "\"" : ", \"") + cp1251::toUtf8(window.Caption) + "\"";
    return text;
}

} // namespace

// `expect window CAPTION`: one of the module's windows with that caption
// shows; `expect window none [CAPTION]`: none does (none at all).
std::optional<std::string> ScenarioRunner::ExpectWindow(const ScenarioLine& line) {
    const KvScreenLink* screen = ModuleScreen();
    const std::vector<ScreenWindow> windows = screen ? ScreenWindows(*screen) : std::vector<ScreenWindow>{};
    const bool none = line.Words[2] == "none";
    const std::string_view wanted = line.RestAfter(none ? 3 : 2);
    const std::string caption = cp1251::fromUtf8(wanted);
    const bool shows = std::any_of(windows.begin(), windows.end(), [&](const ScreenWindow& window) {
        return wanted.empty() || window.Caption == caption;
    });
    if (none && shows)
        return "window: expected " +
               std::string(wanted.empty() ? "none" : "no \"" + std::string(wanted) + "\"") + ", got " +
               CaptionsText(windows);
    if (!none && !shows)
        return "window: expected \"" + std::string(wanted) + "\", got " + CaptionsText(windows);
    Out << "  windows: " << CaptionsText(windows) << '\n';
    return std::nullopt;
}

// `expect focus NAME`: the control with the focus in the module's active window.
std::optional<std::string> ScenarioRunner::ExpectFocus(const ScenarioLine& line) {
    const KvScreenLink* screen = ModuleScreen();
    const std::optional<std::string> focused = screen ? FocusName(*screen) : std::nullopt;
    const std::string shown = !focused           ? "(no window of the module active)"
                              : focused->empty() ? "(nothing)"
                                                 : cp1251::toUtf8(*focused);
    if (!focused || cp1251::toUtf8(*focused) != line.Words[2])
        return "focus: expected \"" + line.Words[2] + "\", got \"" + shown + "\"";
    Out << "  focus " << shown << '\n';
    return std::nullopt;
}

} // namespace kv::host
