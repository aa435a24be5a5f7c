// interface-reference reference|header [FILE]: writes the interface reference
// (markdown) or the host's header, from the catalogues the module is compiled
// from, to FILE or standard output. The build's `interface_files` target
// writes both into the tree; a test compares what is committed with what this
// writes.
#include "catalogue_queries.h"
#include "interface_writers.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string_view>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> problems = kv::tools::CatalogueProblems();
    for (const std::string& problem : problems)
        std::cerr << "interface-reference: " << problem << '\n';
    if (!problems.empty()) return 1;
    const std::string_view what = argc >= 2 ? argv[1] : "";
    std::ostringstream text;
    if (what == "reference" && argc <= 3) {
        kv::tools::WriteReference(text);
    } else if (what == "header" && argc <= 3) {
        kv::tools::WriteHostHeader(text);
    } else {
        std::cerr << "usage: interface-reference reference|header [FILE]\n";
        return 2;
    }
    if (argc == 2) return std::cout << text.str() << std::flush ? 0 : 1;
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    if (file << text.str() << std::flush) return 0;
    std::cerr << "interface-reference: cannot write " << argv[2] << '\n';
    return 1;
}
