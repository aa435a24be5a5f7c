// The help a blank class gives the host about its print macros: a line for
// each macro, its name in a column of its own, then what it shows.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace kv::blank {

struct tMacroHelpLine {
    std::string_view Macro; // with its percent sign: "%NORDER"
    std::string_view Description;
};

// Adds the lines after what `help` holds already, each on a line of its own,
// the macro padded with blanks to `nameWidth` characters (a longer one is
// followed by its description straight away).
void AppendMacroHelp(std::string& help, std::span<const tMacroHelpLine> lines, std::size_t nameWidth);

} // namespace kv::blank
