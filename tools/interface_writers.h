// The two documents made from the interface's catalogues: the reference a host
// developer reads (markdown) and the header a host copies (C and C++).
#pragma once

#include <ostream>

namespace kv::tools {

void WriteReference(std::ostream& out);
void WriteHostHeader(std::ostream& out);

} // namespace kv::tools
