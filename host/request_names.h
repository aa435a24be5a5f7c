// Readable names of the host request codes, for transcripts.
#pragma once

#include <cstdint>
#include <string>

namespace kv::host {

// The catalogue name of a request code ("rqHostParam"), or the code in hex
// when the catalogue has no such code.
std::string RequestName(std::uint32_t code);

} // namespace kv::host
