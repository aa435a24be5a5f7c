// The `raw` step: a message sent as the bytes a recording holds, and the
// reply it got then, which the module's reply must match byte for byte.
//   raw KEY CODE BYTES|- [-> true|false RESULT|- BYTES|-]
// KEY and CODE in hex (0x...) or decimal, BYTES two hex digits a byte, `-`
// none (no buffer; no result to check). Bytes left out after the last one
// given are zeros up to the buffer's size field, as the recorder writes them.
#pragma once

#include "host/scenario.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kv::host {

struct RawReply {
    bool Success = false;
    std::optional<std::int32_t> Result;
    std::optional<std::vector<std::uint8_t>> Bytes;
};

struct RawMessage {
    std::uint32_t Key = 0;
    std::uint32_t Code = 0;
    std::optional<std::vector<std::uint8_t>> Bytes;
    std::optional<RawReply> Recorded;
};

// Nothing when the line is no raw step, with the reason in `whyNot`. A
// buffer holds at least its size field, and at most 16 MiB.
std::optional<RawMessage> ParseRawMessage(const ScenarioLine& line, std::string& whyNot);

// How the reply differs from the recorded one, or nothing.
std::optional<std::string> CompareReply(const RawReply& recorded, const RawReply& got);

// Two hex digits a byte up to the last one not zero (the size field at
// least), "-" for none.
std::string HexBytes(const std::optional<std::vector<std::uint8_t>>& bytes);

} // namespace kv::host
