// A picture as a PNG file's bytes: truecolour, eight bits a channel, the image
// data kept in stored (uncompressed) deflate blocks. pt-host takes pictures
// of the real screen with it, where the system offers no encoder the program
// could use without more libraries.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kv::host {

// `rows` holds `height` rows of `width` pixels, each 0x00RRGGBB.
std::vector<std::uint8_t> EncodePng(std::uint32_t width, std::uint32_t height,
                                    std::span<const std::uint32_t> rows);

// False when the file could not be written whole.
bool WritePngFile(const std::string& path, std::uint32_t width, std::uint32_t height,
                  std::span<const std::uint32_t> rows);

} // namespace kv::host
