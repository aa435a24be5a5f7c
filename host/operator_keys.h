// Keys as a scenario names them: "Tab", "Enter", "F1", "PgUp", a letter or
// digit, with modifiers in front ("Shift+Tab", "Ctrl+PgDn", "Alt+Down").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv::host {

struct KeyChord {
    int Key = 0;        // the virtual-key code the forms speak of
    unsigned Shift = 0; // winsys shift bits
};

std::optional<KeyChord> ParseKeyChord(std::string_view text);

// The names of the keys that have one (not the letters and digits), and the
// modifiers that go in front of them.
std::vector<std::string> KeyNames();
std::vector<std::string> ModifierNames();

} // namespace kv::host
