// Screen metrics: one place decides between the override, the OS and the
// environment, so every caller sees the same screen.
#include "platform/os.h"
#include "platform/platform.h"

#include <charconv>
#include <cstdlib>

namespace kv::platform {
namespace {

constexpr int kMaxScreenNumber = 65535;
constexpr int kStandardDotsPerInch = 96;

// Function-local, so it is ready even for a call made during another file's static initialisation.
std::optional<ScreenMetrics>& screenOverride() {
    static std::optional<ScreenMetrics> metrics;
    return metrics;
}

// from_chars takes no leading space or plus sign, and the check on stop refuses trailing text, so
// "96dpi" gives nothing. Overflow shows up as an error, and a negative number falls below 1.
std::optional<int> screenNumber(std::string_view text) {
    int value = 0;
    const char* last = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), last, value);
    if (error != std::errc() || stop != last || value < 1 || value > kMaxScreenNumber) return std::nullopt;
    return value;
}

} // namespace

std::optional<ScreenMetrics> parseScreenMetrics(std::string_view text) {
    const std::size_t times = text.find('x');
    if (times == std::string_view::npos) return std::nullopt;
    // In "1920x1080@120" times is 4 and at is 9, so the height is the 4 characters from 5 and the
    // DPI starts at 10. Searching from the x leaves an earlier '@' in the width, which
    // screenNumber refuses.
    const std::size_t at = text.find('@', times);
    const std::optional<int> width = screenNumber(text.substr(0, times));
    const std::optional<int> height =
        screenNumber(text.substr(times + 1, at == std::string_view::npos ? at : at - times - 1));
    const std::optional<int> dotsPerInch =
        at == std::string_view::npos ? kStandardDotsPerInch : screenNumber(text.substr(at + 1));
    if (!width || !height || !dotsPerInch) return std::nullopt;
    return ScreenMetrics{*width, *height, *dotsPerInch};
}

ScreenMetrics screenMetrics() {
    if (const std::optional<ScreenMetrics>& metrics = screenOverride()) return *metrics;
    if (const std::optional<ScreenMetrics> metrics = os::systemScreenMetrics()) return *metrics;
    if (const char* described = std::getenv(kScreenVariable)) {
        // Text that does not parse leads to the defaults, as an unset variable does.
        if (const std::optional<ScreenMetrics> metrics = parseScreenMetrics(described)) return *metrics;
    }
    return ScreenMetrics{};
}

void overrideScreenMetrics(std::optional<ScreenMetrics> metrics) { screenOverride() = metrics; }

} // namespace kv::platform
