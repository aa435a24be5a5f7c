// What the interactive host offers to complete the word being typed: step
// names first, then a blank message's name after "send NAME", key names
// (with modifiers in front) after "press", and the interactive host's own
// words.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kv::host {

// The words the interactive host understands besides the steps.
inline constexpr std::string_view kReplWords[] = {"help", "quit"};

// The completions of `word`, the word ending at the cursor, given the line
// before it (`before`: everything typed ahead of the word).
std::vector<std::string> CompletionCandidates(std::string_view before, std::string_view word);

} // namespace kv::host
