// Readable names of the host request codes, for transcripts.
#pragma once

#include <cstdint>
#include <string>

namespace kv::host {

// The catalogue name of a request code ("rqHostParam"), or the code in hex
// when the catalogue has no such code.
std::string RequestName(std::uint32_t code);

struct RecordedRequest;

// The key fields of a request as the module sent them and the host answered
// them ("param 1 -> 7"), or empty for a request shown by its name alone.
std::string RequestFields(const RecordedRequest& request);

} // namespace kv::host
