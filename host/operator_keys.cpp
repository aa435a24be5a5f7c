#include "host/operator_keys.h"

#include "winsys/keys.h"

#include <charconv>

namespace kv::host {
namespace {

struct NamedKey {
    std::string_view Name;
    int Key;
};

constexpr NamedKey kNamedKeys[] = {
    {"Back", winsys::keys::kBack},
    {"Tab", winsys::keys::kTab},
    {"Enter", winsys::keys::kEnter},
    {"Esc", winsys::keys::kEscape},
    {"Space", winsys::keys::kSpace},
    {"PgUp", winsys::keys::kPageUp},
    {"PgDn", winsys::keys::kPageDown},
    {"End", winsys::keys::kEnd},
    {"Home", winsys::keys::kHome},
    {"Left", winsys::keys::kLeft},
    {"Up", winsys::keys::kUp},
    {"Right", winsys::keys::kRight},
    {"Down", winsys::keys::kDown},
    {"Ins", winsys::keys::kInsert},
    {"Del", winsys::keys::kDel},
    {"Pause", 0x13},
    {"Apps", 0x5D},
};

constexpr int kFunctionKeys = 24;

constexpr NamedKey kModifiers[] = {
    {"Shift", static_cast<int>(winsys::shift::kShift)},
    {"Ctrl", static_cast<int>(winsys::shift::kCtrl)},
    {"Alt", static_cast<int>(winsys::shift::kAlt)},
};

std::optional<int> FunctionKey(std::string_view name) {
    if (name.size() < 2 || name.front() != 'F') return std::nullopt;
    int n = 0;
    const auto [end, error] = std::from_chars(name.data() + 1, name.data() + name.size(), n);
    if (error != std::errc() || end != name.data() + name.size() || n < 1 || n > kFunctionKeys)
        return std::nullopt;
    return winsys::keys::kF1 + n - 1;
}

std::optional<int> KeyByName(std::string_view name) {
    for (const NamedKey& named : kNamedKeys)
        if (named.Name == name) return named.Key;
    // A lone "F" is too short for FunctionKey and falls through to the letters below.
    if (auto f = FunctionKey(name)) return f;
    // Letters and digits are their upper-case ASCII codes.
    if (name.size() == 1) {
        const char c = name.front();
        if (c >= '0' && c <= '9') return c;
        if (c >= 'A' && c <= 'Z') return c;
        if (c >= 'a' && c <= 'z') return c - 'a' + 'A';
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> KeyNames() {
    std::vector<std::string> names;
    for (const NamedKey& named : kNamedKeys)
        names.emplace_back(named.Name);
    for (int n = 1; n <= kFunctionKeys; ++n)
        names.push_back("F" + std::to_string(n));
    return names;
}

std::vector<std::string> ModifierNames() {
    std::vector<std::string> names;
    for (const NamedKey& named : kModifiers)
        names.emplace_back(named.Name);
    return names;
}

std::optional<KeyChord> ParseKeyChord(std::string_view text) {
    KeyChord chord;
    for (;;) {
        // "Shift+Tab" splits at 5, leaving "Tab" for the next pass. An empty modifier, as in
        // "+Tab", matches nothing and is refused.
        const std::size_t plus = text.find('+');
        // A chord ending in "+" names the key "+" itself, which has no name here.
        if (plus == std::string_view::npos || plus + 1 == text.size()) break;
        const std::string_view modifier = text.substr(0, plus);
        bool known = false;
        for (const NamedKey& named : kModifiers)
            if (named.Name == modifier) {
                // Bits are OR-ed in, so order and repeats of modifiers make no difference.
                chord.Shift |= static_cast<unsigned>(named.Key);
                known = true;
            }
        if (!known) return std::nullopt;
        text.remove_prefix(plus + 1);
    }
    const auto key = KeyByName(text);
    if (!key) return std::nullopt;
    chord.Key = *key;
    return chord;
}

} // namespace kv::host
