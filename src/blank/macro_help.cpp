/*
 * Appends help lines in two columns; breaks go only between lines, and the inner minimum keeps the
 * unsigned padding from wrapping for long names.
 */
#include "blank/macro_help.h"

#include "rtl/text.h"

#include <algorithm>

namespace kv::blank {

void AppendMacroHelp(std::string& help, std::span<const tMacroHelpLine> lines, std::size_t nameWidth) {
    for (const tMacroHelpLine& line : lines) {
        if (!help.empty()) help += kLineBreak;
        help += line.Macro;
        help.append(nameWidth - std::min(nameWidth, line.Macro.size()), ' ');
        help += line.Description;
    }
}

} // namespace kv::blank
